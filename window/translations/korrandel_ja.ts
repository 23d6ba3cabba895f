<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>points %1, frames %2</source>
        <translation>得点 %1、フレーム %2</translation>
    </message>
    <message>
        <source> (the game ended in its error: %1)</source>
        <translation> (ゲームはエラーで終了: %1)</translation>
    </message>
    <message>
        <source>Start a game at once at stage N, 1 to %1, as choosing &quot;start&quot; N times on the menu does: each start goes one stage on.</source>
        <translation>N 面 (1 から %1) からすぐにゲームを始めます。メニューで「start」を N 回選ぶのと同じで、始めるたびに 1 面進みます。</translation>
    </message>
    <message>
        <source>Play the replay FILE without a window, on the stage sets it was played on, found as for --replay, print its points and frames, and exit: 0 when it played as it was made, 1 otherwise, saying why.</source>
        <translation>リプレイ FILE をウィンドウなしで、--replay と同じように見つけた遊んだときのステージセットで再生し、得点とフレーム数を表示して終了します。記録どおりに再生できれば 0、できなければ理由を表示して 1。</translation>
    </message>
    <message>
        <source>Play the game kept in the replay FILE again in the window: P pauses, F plays it four times faster, Escape leaves. The last 20 games are kept in the replays folder of the game&apos;s data folder (~/.local/share/korrandel/replays). The stage sets it was played on are found from any folder: by their names, in the folders it names, among the maps given to play and the game&apos;s own, each by its maps.</source>
        <translation>リプレイ FILE のゲームをウィンドウで再生します。P で一時停止、F で４倍速、Escape で終了。最近の20ゲームはデータフォルダの replays フォルダ (~/.local/share/korrandel/replays) に残ります。遊んだステージセットはどのフォルダからでも見つけます: 名前で、リプレイにあるフォルダで、遊ぶよう指定された面とゲーム付属の面の中で、それぞれ面の中身で照合します。</translation>
    </message>
</context>
<context>
    <name>DataFolderMove</name>
    <message>
        <source>the folder %1 cannot be made; %2 stays where it is</source>
        <translation>フォルダ %1 を作れません。%2 はそのままにします</translation>
    </message>
    <message>
        <source>%1 could not be moved into %2</source>
        <translation>%1 を %2 に移せませんでした</translation>
    </message>
    <message>
        <source>%1 is kept as %2: the new folder has a file of its name</source>
        <translation>%1 を %2 として残しました: 新しいフォルダに同じ名前のファイルがあります</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>フォルダ %1 を作れません</translation>
    </message>
    <message>
        <source>another game kept it locked</source>
        <translation>ほかのゲームがロックしたままです</translation>
    </message>
    <message>
        <source>the folder %1 may not be written to</source>
        <translation>フォルダ %1 に書き込めません</translation>
    </message>
    <message>
        <source>its lock file %1 could not be made</source>
        <translation>ロックファイル %1 を作れませんでした</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>cannot make the replays folder %1; the game is not kept</source>
        <translation>リプレイのフォルダ %1 を作れません。このゲームは残りません</translation>
    </message>
    <message>
        <source>cannot write the replay %1; the game is not kept</source>
        <translation>リプレイ %1 を書き込めません。このゲームは残りません</translation>
    </message>
    <message>
        <source>cannot write the replays&apos; keep list in %1</source>
        <translation>%1 にリプレイの保存リストを書き込めません</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 は壊れています: %2</translation>
    </message>
    <message>
        <source>a number is too long</source>
        <translation>数値が長すぎます</translation>
    </message>
    <message>
        <source>%1 is cut short: it ends in the middle of the replay</source>
        <translation>%1 は途中で切れています: リプレイの途中で終わっています</translation>
    </message>
    <message>
        <source>an unknown handler</source>
        <translation>不明なハンドラ</translation>
    </message>
    <message>
        <source>a key poll of no key</source>
        <translation>どのキーでもないキーの問い合わせ</translation>
    </message>
    <message>
        <source>an answer out of range</source>
        <translation>範囲外の応答</translation>
    </message>
    <message>
        <source>a refusal without its text</source>
        <translation>文のない拒否</translation>
    </message>
    <message>
        <source>an unknown kind of answer</source>
        <translation>不明な種類の応答</translation>
    </message>
    <message>
        <source>a handler no replay knows</source>
        <translation>リプレイにないハンドラ</translation>
    </message>
    <message>
        <source>%1 is too large to be a replay (%2 bytes; a replay has at most %3)</source>
        <translation>%1 はリプレイにしては大きすぎます (%2 バイト。リプレイは最大 %3 バイト)</translation>
    </message>
    <message>
        <source>%1 is not a replay of Korrandel</source>
        <translation>%1 は Korrandel のリプレイではありません</translation>
    </message>
    <message>
        <source>its format is out of range</source>
        <translation>形式が範囲外です</translation>
    </message>
    <message>
        <source>%1 is a replay in format %2, which this Korrandel (%3) does not read; it reads format %4</source>
        <translation>%1 は形式 %2 のリプレイで、この Korrandel (%3) では読めません。読めるのは形式 %4 です</translation>
    </message>
    <message>
        <source>its version is too long</source>
        <translation>バージョンが長すぎます</translation>
    </message>
    <message>
        <source>its rules are out of range</source>
        <translation>ルールが範囲外です</translation>
    </message>
    <message>
        <source>a map is neither there nor missing</source>
        <translation>面の有無が不明です</translation>
    </message>
    <message>
        <source>a speed out of range</source>
        <translation>範囲外の速度</translation>
    </message>
    <message>
        <source>too many frames</source>
        <translation>フレームが多すぎます</translation>
    </message>
    <message>
        <source>its points are out of range</source>
        <translation>得点が範囲外です</translation>
    </message>
    <message>
        <source>a text is too long</source>
        <translation>文が長すぎます</translation>
    </message>
    <message>
        <source>a piece is too long</source>
        <translation>断片が長すぎます</translation>
    </message>
    <message>
        <source>an empty piece</source>
        <translation>空の断片</translation>
    </message>
    <message>
        <source>a run of no piece</source>
        <translation>断片のない繰り返し</translation>
    </message>
    <message>
        <source>a run is too long</source>
        <translation>繰り返しが長すぎます</translation>
    </message>
    <message>
        <source>an empty run</source>
        <translation>空の繰り返し</translation>
    </message>
    <message>
        <source>more frames than it says</source>
        <translation>書かれた数より多いフレーム</translation>
    </message>
    <message>
        <source>a digest past its end</source>
        <translation>終わりを越えたダイジェスト</translation>
    </message>
    <message>
        <source>bytes after its end</source>
        <translation>終わりの後のバイト</translation>
    </message>
    <message>
        <source>%1: cannot read the replay (%2)</source>
        <translation>%1: リプレイを読めません (%2)</translation>
    </message>
    <message>
        <source>This replay was made by Korrandel %1, which plays by other rules (%2) than this Korrandel %3 (%4): it would not play the same game</source>
        <translation>このリプレイは Korrandel %1 で作られました。そのルール (%2) はこの Korrandel %3 のルール (%4) と違うので、同じゲームになりません</translation>
    </message>
    <message>
        <source>a poll of Enter</source>
        <translation>Enter の問い合わせ</translation>
    </message>
    <message>
        <source>a poll of Left</source>
        <translation>← の問い合わせ</translation>
    </message>
    <message>
        <source>a poll of Right</source>
        <translation>→ の問い合わせ</translation>
    </message>
    <message>
        <source>nothing more</source>
        <translation>終わり</translation>
    </message>
    <message>
        <source>a handler</source>
        <translation>ハンドラ</translation>
    </message>
    <message>
        <source>a speed box</source>
        <translation>速度の入力</translation>
    </message>
    <message>
        <source>the end of a frame</source>
        <translation>フレームの終わり</translation>
    </message>
    <message>
        <source>a message box closing</source>
        <translation>メッセージを閉じる操作</translation>
    </message>
    <message>
        <source>The replay goes out of step at frame %1: the game asks for %2 where the replay holds %3</source>
        <translation>リプレイがフレーム %1 でずれました: ゲームは %2 を求めていますが、リプレイにあるのは %3 です</translation>
    </message>
    <message>
        <source>The replay goes out of step at frame %1: the game is not as it was when the replay was made (it was still in step at frame %2)</source>
        <translation>リプレイがフレーム %1 でずれました: ゲームがリプレイを作ったときと違います (フレーム %2 までは合っていました)</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>読み込みエラー</translation>
    </message>
    <message>
        <source>%1 (missing when it was made)</source>
        <translation>%1 (記録したときにはなかった)</translation>
    </message>
    <message>
        <source>%1 (missing here)</source>
        <translation>%1 (ここにはない)</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>a change to a set it does not name</source>
        <translation>リプレイにないステージセットへの切り替え</translation>
    </message>
    <message>
        <source>no stage set</source>
        <translation>ステージセットがない</translation>
    </message>
    <message>
        <source>a set&apos;s name is too long</source>
        <translation>ステージセットの名前が長すぎる</translation>
    </message>
    <message>
        <source>a set&apos;s folder is too long</source>
        <translation>ステージセットのフォルダ名が長すぎる</translation>
    </message>
    <message>
        <source>its game&apos;s set is none of its sets</source>
        <translation>ゲームのステージセットがどのセットでもない</translation>
    </message>
    <message>
        <source>This replay was made on the set %2, whose maps are not here: looked in %3; in %4, %1 differ from the maps it was made on</source>
        <translation>このリプレイはステージセット %2 で作られましたが、その面がここにはありません: %3 を探しました。%4 では %1 が作ったときの面と違います</translation>
    </message>
    <message>
        <source>This replay was made on the maps of %2, which are not here: looked in %3; in %4, %1 differ from the maps it was made on</source>
        <translation>このリプレイは %2 の面で作られましたが、その面がここにはありません: %3 を探しました。%4 では %1 が作ったときの面と違います</translation>
    </message>
    <message>
        <source>This replay was made on other maps, which are not here: looked in %2; in %3, %1 differ from the maps it was made on</source>
        <translation>このリプレイは別の面で作られましたが、その面がここにはありません: %2 を探しました。%3 では %1 が作ったときの面と違います</translation>
    </message>
    <message>
        <source>a change of stage set</source>
        <translation>ステージセットの切り替え</translation>
    </message>
    <message>
        <source>the game ends with %1 points, the replay with %2</source>
        <translation>ゲームは %1 点で終わり、リプレイは %2 点で終わります</translation>
    </message>
    <message>
        <source>the game ends after %1 frames, the replay after %2</source>
        <translation>ゲームは %1 フレームで終わり、リプレイは %2 フレームで終わります</translation>
    </message>
    <message>
        <source>the game is not as it was when the replay was made: its digest at the end is %1, the replay&apos;s %2</source>
        <translation>ゲームがリプレイを作ったときと違います: 終わりのダイジェストはゲームが %1、リプレイが %2 です</translation>
    </message>
    <message>
        <source>The replay goes out of step by its end at frame %2: %1</source>
        <translation>リプレイが終わりのフレーム %2 でずれました: %1</translation>
    </message>
</context>
<context>
    <name>ScoreFile</name>
    <message>
        <source>the score table %1 could not be saved: %2</source>
        <translation>スコア表 %1 を保存できませんでした: %2</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>%1 バイトより大きいです</translation>
    </message>
    <message>
        <source>the score table %1 could not be read (%2); it is kept as %3 and a new table begins</source>
        <translation>スコア表 %1 を読めませんでした (%2)。%3 として残し、新しい表を始めます</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2) nor set aside (%3); the rows that could be read are shown</source>
        <translation>スコア表 %1 の一部を読めず (%2)、よけておくこともできませんでした (%3)。読めた行を表示します</translation>
    </message>
    <message>
        <source>The score table could not be read whole, nor its file set aside (%1): the rows that could be read are shown, and the file is left as it is.</source>
        <translation>スコア表の一部を読めず、ファイルをよけておくこともできませんでした (%1)。読めた行を表示し、ファイルはそのままにします。</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2) nor set aside as %3; the rows that could be read are shown</source>
        <translation>スコア表 %1 の一部を読めず (%2)、%3 としてよけておくこともできませんでした。読めた行を表示します</translation>
    </message>
    <message>
        <source>The score table could not be read whole, nor its file set aside: the rows that could be read are shown, and the file is left as it is.</source>
        <translation>スコア表の一部を読めず、ファイルをよけておくこともできませんでした。読めた行を表示し、ファイルはそのままにします。</translation>
    </message>
    <message>
        <source>its damaged file could not be set aside</source>
        <translation>壊れたファイルをよけておけませんでした</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2); it is kept as %3 and the rows that could be read stay in the table</source>
        <translation>スコア表 %1 の一部を読めませんでした (%2)。%3 として残し、読めた行は表に残します</translation>
    </message>
    <message>
        <source>The score table could not be read: a new table begins, and the file as it was is kept as %1.</source>
        <translation>スコア表を読めませんでした。新しい表を始めます。元のファイルは %1 として残してあります。</translation>
    </message>
    <message>
        <source>The score table could not be read whole: the rows that could be read are kept, and the file as it was is kept as %1.</source>
        <translation>スコア表の一部を読めませんでした。読めた行は残し、元のファイルは %1 として残してあります。</translation>
    </message>
</context>
<context>
    <name>StageSet</name>
    <message>
        <source>The shipped stages</source>
        <translation>はじめからある面</translation>
    </message>
    <message>
        <source>The maps of %1</source>
        <translation>%1 の面</translation>
    </message>
    <message>
        <source>The set %1</source>
        <translation>セット %1</translation>
    </message>
</context>
<context>
    <name>korrandel</name>
    <message>
        <source>no display to open the window on: no X server answers at DISPLAY, and no Wayland desktop is reachable through Qt&apos;s Wayland plugin (the package qt6-wayland)</source>
        <translation>ウィンドウを開くディスプレイがありません: DISPLAY の X サーバーが応答せず、Qt の Wayland プラグイン (パッケージ qt6-wayland) からも Wayland のデスクトップにつながりません</translation>
    </message>
</context>
<context>
    <name>korrandel::BoardSender</name>
    <message>
        <source>Send games to the score board</source>
        <translation>スコアボードにゲームを送る</translation>
    </message>
    <message>
        <source>Name the board as [board] url= in the settings file</source>
        <translation>設定ファイルにボードのアドレスがありません</translation>
    </message>
    <message>
        <source>1 game waiting to be sent</source>
        <translation>送信待ちのゲーム: 1件</translation>
    </message>
    <message>
        <source>%1 games waiting to be sent</source>
        <translation>送信待ちのゲーム: %1件</translation>
    </message>
    <message>
        <source>The board refused a game: %1</source>
        <translation>スコアボードがゲームを受け付けませんでした: %1</translation>
    </message>
    <message>
        <source>the board answered %1</source>
        <translation>スコアボードの応答 %1</translation>
    </message>
</context>
<context>
    <name>korrandel::Form1</name>
    <message>
        <source>Korrandel</source>
        <translation>Korrandel</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>start</source>
        <translation>start</translation>
    </message>
    <message>
        <source>option</source>
        <translation>option</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>exit</translation>
    </message>
</context>
<context>
    <name>korrandel::Game</name>
    <message>
        <source>確認</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Game Over</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <source>２面</source>
        <translation>２面</translation>
    </message>
    <message>
        <source>３面</source>
        <translation>３面</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Korrandel</source>
        <translation>Korrandel</translation>
    </message>
</context>
<context>
    <name>korrandel::GameTape</name>
    <message>
        <source>Korrandel: replay played out, %1 points</source>
        <translation>Korrandel: リプレイ終了 %1 点</translation>
    </message>
    <message>
        <source>REPLAY</source>
        <translation>リプレイ</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 点</translation>
    </message>
    <message>
        <source>The replay has ended: the game was won with %1 points, all three stages cleared.</source>
        <translation>リプレイが終わりました: %1 点で 3 面すべてをクリアしたゲームです。</translation>
    </message>
    <message>
        <source>The replay has ended: game over with %1 points in stage %2.</source>
        <translation>リプレイが終わりました: %2 面で %1 点のゲームオーバーです。</translation>
    </message>
    <message>
        <source>The replay has ended with %1 points.</source>
        <translation>リプレイが %1 点で終わりました。</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>リプレイ</translation>
    </message>
</context>
<context>
    <name>korrandel::Help</name>
    <message>
        <source>Keyboard</source>
        <translation>キーボード</translation>
    </message>
    <message>
        <source>move the bar</source>
        <translation>バーを動かす</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>←, →</translation>
    </message>
    <message>
        <source>start a game, at the title</source>
        <translation>タイトルでゲーム開始</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>pause, and play on</source>
        <translation>一時停止、再開</translation>
    </message>
    <message>
        <source>P, Pause</source>
        <translation>P, Pause</translation>
    </message>
    <message>
        <source>the menu</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>F10, Alt</source>
        <translation>F10, Alt</translation>
    </message>
    <message>
        <source>this help</source>
        <translation>このヘルプ</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>sound on or off</source>
        <translation>音を出す、消す</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>fullscreen, and back</source>
        <translation>全画面、元に戻す</translation>
    </message>
    <message>
        <source>F11, Alt+Return</source>
        <translation>F11, Alt+Return</translation>
    </message>
    <message>
        <source>zoom in, zoom out</source>
        <translation>拡大、縮小</translation>
    </message>
    <message>
        <source>Ctrl+Plus, Ctrl+Minus</source>
        <translation>Ctrl + +, Ctrl + -</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>マウス</translation>
    </message>
    <message>
        <source>steer the bar</source>
        <translation>バーを動かす</translation>
    </message>
    <message>
        <source>moving over the field</source>
        <translation>フィールドの上で動かす</translation>
    </message>
    <message>
        <source>a click on the title</source>
        <translation>タイトルをクリック</translation>
    </message>
    <message>
        <source>Gamepad</source>
        <translation>ゲームパッド</translation>
    </message>
    <message>
        <source>D-pad, left stick</source>
        <translation>十字キー、左スティック</translation>
    </message>
    <message>
        <source>A, Start</source>
        <translation>A, Start</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Back, Guide, Y</source>
        <translation>Back, Guide, Y</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>a replay: pause, 4× faster, leave</source>
        <translation>リプレイ: 一時停止、4 倍速、終了</translation>
    </message>
    <message>
        <source>P, F, Escape</source>
        <translation>P, F, Escape</translation>
    </message>
    <message>
        <source>a replay: pause, leave</source>
        <translation>リプレイ: 一時停止、終了</translation>
    </message>
    <message>
        <source>Start; B, Back</source>
        <translation>Start; B, Back</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>settings, boxes: move, change</source>
        <translation>設定・ボックス: 移動、変更</translation>
    </message>
    <message>
        <source>D-pad</source>
        <translation>十字キー</translation>
    </message>
    <message>
        <source>settings, boxes: press, close</source>
        <translation>設定・ボックス: 決定、閉じる</translation>
    </message>
    <message>
        <source>A, B</source>
        <translation>A, B</translation>
    </message>
    <message>
        <source>a box: empty its name</source>
        <translation>ボックス: 名前を消す</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>操作方法</translation>
    </message>
    <message>
        <source>Any key, a click or a gamepad button closes this help</source>
        <translation>キー、クリックかゲームパッドのボタンで閉じます</translation>
    </message>
</context>
<context>
    <name>korrandel::Pause</name>
    <message>
        <source>PAUSE</source>
        <translation>ポーズ</translation>
    </message>
    <message>
        <source>P or Pause, or Start on a gamepad: play on</source>
        <translation>P・Pause、ゲームパッドは Start: 再開</translation>
    </message>
</context>
<context>
    <name>korrandel::ReplayViewer</name>
    <message>
        <source>Best games</source>
        <translation>ベスト10</translation>
    </message>
    <message>
        <source>This game has no replay to watch: it was played before the game kept the replays of the games in the table.</source>
        <translation>このゲームには見られるリプレイがありません: 表のゲームのリプレイを残すようになる前に遊ばれたゲームです。</translation>
    </message>
</context>
<context>
    <name>korrandel::RunKorrandel</name>
    <message>
        <source>Built-in pictures are missing: %1</source>
        <translation>組み込みの画像がありません: %1</translation>
    </message>
    <message>
        <source>Korrandel</source>
        <translation>Korrandel</translation>
    </message>
    <message>
        <source>no installed font draws the window&apos;s Japanese texts (the menu, the settings panel, the messages), so the window shows them in English; install the package %1 for Japanese</source>
        <translation>ウィンドウの日本語の文字 (メニュー、設定パネル、メッセージ) を表示できるフォントがないため、英語で表示します。日本語で表示するにはパッケージ %1 をインストールしてください</translation>
    </message>
</context>
<context>
    <name>korrandel::ScoreBoard</name>
    <message>
        <source>Scores</source>
        <translation>スコア</translation>
    </message>
    <message>
        <source>Best games</source>
        <translation>ベスト10</translation>
    </message>
    <message>
        <source>Final score: %1 points</source>
        <translation>最終得点 %1 点</translation>
    </message>
    <message>
        <source>Final score: %1 points, a new row in the table</source>
        <translation>最終得点 %1 点。記録に入りました</translation>
    </message>
    <message>
        <source>Game over with %1 points: a new row in the table</source>
        <translation>%1 点でゲームオーバー。記録に入りました</translation>
    </message>
    <message>
        <source>The best games</source>
        <translation>ベスト10</translation>
    </message>
    <message>
        <source>Your name in the score table:</source>
        <translation>記録に残す名前:</translation>
    </message>
    <message>
        <source>Game over with %1 points</source>
        <translation>%1 点でゲームオーバー</translation>
    </message>
    <message>
        <source>This game could not be kept in the score table: %1.</source>
        <translation>このゲームはスコア表に残せませんでした: %1。</translation>
    </message>
</context>
<context>
    <name>korrandel::ScoreDialog</name>
    <message>
        <source>Best games</source>
        <translation>ベスト10</translation>
    </message>
    <message>
        <source>All speeds</source>
        <translation>すべての速度</translation>
    </message>
    <message>
        <source>Bar speed %1, ball speed %2</source>
        <translation>バー速度 %1、玉速度 %2</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>順位</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>得点</translation>
    </message>
    <message>
        <source>Stages</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>ボード</translation>
    </message>
    <message>
        <source>A tick: the shared score board played the game again and ranks it</source>
        <translation>✓: スコアボードがゲームを再生して確認し、順位に入れた</translation>
    </message>
    <message>
        <source>The score board played this game again and ranks it</source>
        <translation>スコアボードがこのゲームを再生して確認し、順位に入れました</translation>
    </message>
    <message>
        <source>The score board refused this game: %1</source>
        <translation>スコアボードがこのゲームを受け付けませんでした: %1</translation>
    </message>
</context>
<context>
    <name>korrandel::SetsMenu</name>
    <message>
        <source>面</source>
        <translation>面</translation>
    </message>
</context>
<context>
    <name>korrandel::SettingsPanel</name>
    <message>
        <source>設定</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>バー速度</source>
        <translation>バー速度</translation>
    </message>
    <message>
        <source>玉速度</source>
        <translation>玉速度</translation>
    </message>
    <message>
        <source>設定終了</source>
        <translation>設定終了</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number from -32768 to 32767</source>
        <translation>%1: 「%2」は -32768 から 32767 までの数ではありません</translation>
    </message>
</context>
<context>
    <name>korrandel::WindowZoom</name>
    <message>
        <source>×%1 is the largest zoom</source>
        <translation>×%1 が最大の拡大です</translation>
    </message>
    <message>
        <source>×%1 is the largest zoom for this screen</source>
        <translation>この画面では ×%1 が最大の拡大です</translation>
    </message>
</context>
</TS>
