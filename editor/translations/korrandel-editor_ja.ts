<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>korrandel::editor::Autosave</name>
    <message>
        <source>a new set</source>
        <translation>新しいセット</translation>
    </message>
    <message>
        <source>The editor ended without saving its changes to %1, at %2. Open them again? (Discard keeps them aside as %3.)</source>
        <translation>エディタは %1 への変更を保存せずに終了しました (%2)。もう一度開きますか? (破棄すると %3 として残します。)</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::CommandLine</name>
    <message>
        <source>Show the editor&apos;s texts in LANGUAGE: %1. Without it the setting lang= under [window] in ~/.config/korrandel/korrandel.conf chooses, as it does for the game, else the locale: Japanese shows Japanese texts, any other English.</source>
        <translation>エディタの表示を言語 LANGUAGE (%1) にします。指定がなければ、ゲームと同じく ~/.config/korrandel/korrandel.conf の [window] の lang= で決まり、それもなければロケールで決まります。日本語のロケールなら日本語、ほかは英語です。</translation>
    </message>
    <message>
        <source>Draw the stages of a Korrandel set and see at once whether people can win them.</source>
        <translation>Korrandel の面のセットを描き、人がクリアできるかをすぐに確かめます。</translation>
    </message>
    <message>
        <source>The set&apos;s folder of map files.</source>
        <translation>セットの面ファイルのフォルダ。</translation>
    </message>
    <message>
        <source>--lang takes one of %1, not &apos;%2&apos;.</source>
        <translation>--lang に指定できるのは %1 のどれかです。「%2」は指定できません。</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::EditorWindow</name>
    <message>
        <source>Korrandel stage editor</source>
        <translation>Korrandel 面エディタ</translation>
    </message>
    <message>
        <source>Code %1: solid, never breaks</source>
        <translation>コード %1: 固いブロック、壊れない</translation>
    </message>
    <message>
        <source>Code 0: empty</source>
        <translation>コード 0: 空き</translation>
    </message>
    <message>
        <source>Code %1: a brick</source>
        <translation>コード %1: ブロック</translation>
    </message>
    <message>
        <source>&amp;Cell</source>
        <translation>1 マス(&amp;C)</translation>
    </message>
    <message>
        <source>Whole &amp;row</source>
        <translation>横一列(&amp;R)</translation>
    </message>
    <message>
        <source>Whole co&amp;lumn</source>
        <translation>縦一列(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Mirror</source>
        <translation>左右対称(&amp;M)</translation>
    </message>
    <message>
        <source>Draw each cell&apos;s mirror image across the field&apos;s middle too</source>
        <translation>フィールドの中央をはさんだ反対側にも同じマスを描きます</translation>
    </message>
    <message>
        <source>Stage %1</source>
        <translation>%1 面</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open set…</source>
        <translation>セットを開く(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>名前を付けて保存(&amp;A)…</translation>
    </message>
    <message>
        <source>Save as a s&amp;et to play…</source>
        <translation>遊ぶセットとして保存(&amp;E)…</translation>
    </message>
    <message>
        <source>Open a s&amp;et to play</source>
        <translation>遊ぶセットを開く(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直す(&amp;R)</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 を開きました</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <translation>%1 に保存しました</translation>
    </message>
    <message>
        <source>Open a set of stages</source>
        <translation>面のセットを開く</translation>
    </message>
    <message>
        <source>Save the set into</source>
        <translation>セットの保存先</translation>
    </message>
    <message>
        <source>A set&apos;s name has no / and does not begin with a dot</source>
        <translation>セットの名前には / を入れられず、ドットで始めることもできません</translation>
    </message>
    <message>
        <source>Saved as the set %1: play it with korrandel --set %1</source>
        <translation>セット %1 として保存しました。korrandel --set %1 で遊べます</translation>
    </message>
    <message>
        <source>Save as a set to play</source>
        <translation>遊ぶセットとして保存</translation>
    </message>
    <message>
        <source>The set&apos;s name:</source>
        <translation>セットの名前:</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Mend</source>
        <translation>自動で直す</translation>
    </message>
    <message>
        <source>&amp;New set</source>
        <translation>新しいセット(&amp;N)</translation>
    </message>
    <message>
        <source>Line ends to &amp;CR LF</source>
        <translation>行末を CR LF に(&amp;C)</translation>
    </message>
    <message numerus="yes">
        <source>%1 in %2 is too large to be a map (%n bytes); the set is not opened.</source>
        <translation>
            <numerusform>%2 の %1 はマップにしては大きすぎます (%n バイト)。セットは開きません。</numerusform>
        </translation>
    </message>
    <message>
        <source>A new set</source>
        <translation>新しいセット</translation>
    </message>
    <message>
        <source>The new set</source>
        <translation>新しいセット</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 には保存していない変更があります。保存しますか?</translation>
    </message>
    <message>
        <source>The game cannot read this set: %1</source>
        <translation>このセットはゲームが読めません: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n games are lost on this set: people may not win it.</source>
        <translation>
            <numerusform>このセットでは %n ゲーム中 %1 ゲームが負けです: 人には勝てないかもしれません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Save it anyway?</source>
        <translation>それでも保存しますか?</translation>
    </message>
    <message>
        <source>Cannot save the set in %1: %2</source>
        <translation>%1 にセットを保存できません: %2</translation>
    </message>
    <message>
        <source>no folder</source>
        <translation>フォルダがありません</translation>
    </message>
    <message>
        <source>There is a set named %1 already. Replace its maps with these?</source>
        <translation>%1 という名前のセットがすでにあります。そのマップをこれで置き換えますか?</translation>
    </message>
    <message>
        <source>Cannot autosave: %1</source>
        <translation>自動保存できません: %1</translation>
    </message>
    <message>
        <source>The unsaved changes are back</source>
        <translation>保存していなかった変更を戻しました</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>入力</translation>
    </message>
    <message>
        <source>Line ends to CR LF</source>
        <translation>行末を CR LF に</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::MapTextSide</name>
    <message>
        <source>The map&apos;s text: ←↓ marks a line end CR LF, ↓ a line feed the game reads as a character of the line; Enter ends a line with CR LF</source>
        <translation>マップのテキスト: ←↓ は行末の CR LF、↓ はゲームが行の文字として読む LF です。Enter で CR LF の行末になります</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::MendPanel</name>
    <message numerus="yes">
        <source>Mending: %1 games judged; trying %2 changed cells (%3 of %4 layouts); the best so far wins %5 of the %6 groups of lost games, with %n cells changed.</source>
        <translation>
            <numerusform>直しています: %1 回のゲームを判定、%2 マスの変更を試しています (%4 案のうち %3 案)。これまでの最良は負けたゲームの %6 組のうち %5 組に勝ち、%n マスを変えます。</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to mend: every game passes.</source>
        <translation>直すところはありません: すべてのゲームが合格です。</translation>
    </message>
    <message numerus="yes">
        <source>Mended with %n changed cells: every game passes (%1 games judged).</source>
        <translation>
            <numerusform>%n マスを変えて直しました: すべてのゲームが合格です (%1 回のゲームを判定)。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The mend gave up: no set within %1 changed cells passes every game. The best it found wins %2 of the %3 groups of lost games, with %n cells changed (%4 games judged).</source>
        <translation>
            <numerusform>直せませんでした: %1 マス以内の変更ではすべてのゲームに合格するセットはありません。見つかった最良は負けたゲームの %3 組のうち %2 組に勝ち、%n マスを変えます (%4 回のゲームを判定)。</numerusform>
        </translation>
    </message>
    <message>
        <source>The mend was cancelled (%1 games judged).</source>
        <translation>直すのを取り消しました (%1 回のゲームを判定)。</translation>
    </message>
    <message>
        <source>&amp;Mend it for me</source>
        <translation>自動で直す(&amp;M)</translation>
    </message>
    <message>
        <source>Search for the fewest changed cells that make every game pass</source>
        <translation>すべてのゲームがクリアできるように、変えるマスがいちばん少ない直し方を探します</translation>
    </message>
    <message>
        <source>&amp;Take it</source>
        <translation>採用する(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Leave it</source>
        <translation>やめる(&amp;L)</translation>
    </message>
    <message>
        <source>Cannot make a folder to mend the set in</source>
        <translation>セットを直すためのフォルダを作れません</translation>
    </message>
    <message>
        <source>&amp;Cancel the mend</source>
        <translation>直すのを取り消す(&amp;C)</translation>
    </message>
    <message>
        <source>Mending: the games of the set are being played</source>
        <translation>直しています: セットのゲームを試しています</translation>
    </message>
    <message>
        <source>Mending: cancelling</source>
        <translation>直しています: 取り消し中</translation>
    </message>
    <message numerus="yes">
        <source>The best so far changes %n cells, outlined in green.</source>
        <translation>
            <numerusform>これまでの最良は %n マスを変えます (緑の枠)。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The best set found changes %n cells, outlined in green; it does not pass every game.</source>
        <translation>
            <numerusform>見つかった最良のセットは %n マスを変えます (緑の枠)。すべてのゲームには合格しません。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The mend changes %n cells, outlined in green.</source>
        <translation>
            <numerusform>直すと %n マスが変わります (緑の枠)。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korrandel::editor::OwnSets</name>
    <message>
        <source>the folder %1 may not be written to</source>
        <translation>フォルダ %1 には書き込めません</translation>
    </message>
    <message>
        <source>&amp;Duplicate set…</source>
        <translation>セットを複製(&amp;D)…</translation>
    </message>
    <message>
        <source>&amp;Rename set…</source>
        <translation>セットの名前を変更(&amp;R)…</translation>
    </message>
    <message>
        <source>De&amp;lete set</source>
        <translation>セットを削除(&amp;L)</translation>
    </message>
    <message>
        <source>E&amp;xport set…</source>
        <translation>セットを書き出す(&amp;X)…</translation>
    </message>
    <message>
        <source>&amp;Import set…</source>
        <translation>セットを読み込む(&amp;I)…</translation>
    </message>
    <message>
        <source>The set open is not one of your sets to play</source>
        <translation>開いているセットは遊ぶ用の自分のセットではありません</translation>
    </message>
    <message>
        <source>Your sets cannot change: %1</source>
        <translation>自分のセットは変更できません: %1</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be copied; save it as a set to play first</source>
        <translation>複製できるのは自分のセットフォルダのセットだけです。先に遊ぶセットとして保存してください</translation>
    </message>
    <message>
        <source>A set&apos;s name has no / and does not begin with a dot</source>
        <translation>セットの名前には / を入れられず、ドットで始めることもできません</translation>
    </message>
    <message>
        <source>There is a set named %1 already</source>
        <translation>%1 という名前のセットがすでにあります</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>フォルダ %1 を作れません</translation>
    </message>
    <message>
        <source>Cannot copy the set %1 to %2: %3</source>
        <translation>セット %1 を %2 に複製できません: %3</translation>
    </message>
    <message>
        <source>The set %1 is copied to %2</source>
        <translation>セット %1 を %2 に複製しました</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be renamed</source>
        <translation>名前を変えられるのは自分のセットフォルダのセットだけです</translation>
    </message>
    <message>
        <source>there is a set named %1 already</source>
        <translation>%1 という名前のセットがすでにあります</translation>
    </message>
    <message>
        <source>the folder %1 cannot be renamed</source>
        <translation>フォルダ %1 の名前を変えられません</translation>
    </message>
    <message>
        <source>Cannot rename the set %1: %2</source>
        <translation>セット %1 の名前を変えられません: %2</translation>
    </message>
    <message>
        <source>The set %1 is now named %2</source>
        <translation>セット %1 の名前を %2 に変えました</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be deleted</source>
        <translation>削除できるのは自分のセットフォルダのセットだけです</translation>
    </message>
    <message>
        <source>Delete the set %1? It is kept in %2, from where it can be taken back.</source>
        <translation>セット %1 を削除しますか? %2 に残るので、そこから戻せます。</translation>
    </message>
    <message>
        <source>the folder %1 cannot be moved</source>
        <translation>フォルダ %1 を移動できません</translation>
    </message>
    <message>
        <source>Cannot delete the set %1: %2</source>
        <translation>セット %1 を削除できません: %2</translation>
    </message>
    <message>
        <source>The set %1 is deleted; it is kept in %2</source>
        <translation>セット %1 を削除しました。%2 に残っています</translation>
    </message>
    <message>
        <source>set</source>
        <translation>セット</translation>
    </message>
    <message>
        <source>Cannot export the set to %1: %2</source>
        <translation>セットを %1 に書き出せません: %2</translation>
    </message>
    <message>
        <source>The set %1 is exported to %2</source>
        <translation>セット %1 を %2 に書き出しました</translation>
    </message>
    <message>
        <source>it is not a stage set exported by the editor</source>
        <translation>エディタが書き出したステージセットではありません</translation>
    </message>
    <message>
        <source>it is a stage set of a newer editor</source>
        <translation>新しいエディタのステージセットです</translation>
    </message>
    <message>
        <source>its second line does not name the set</source>
        <translation>2 行目にセットの名前がありません</translation>
    </message>
    <message>
        <source>the line that begins %1 is missing</source>
        <translation>%1 を始める行がありません</translation>
    </message>
    <message>
        <source>the length given for %1 is wrong</source>
        <translation>%1 の長さが違います</translation>
    </message>
    <message>
        <source>it ends inside %1</source>
        <translation>%1 の途中で終わっています</translation>
    </message>
    <message>
        <source>it goes on after its last map</source>
        <translation>最後のマップの後にも続いています</translation>
    </message>
    <message>
        <source>it is far too large for a stage set</source>
        <translation>ステージセットにしては大きすぎます</translation>
    </message>
    <message>
        <source>Cannot import %1: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>Imported as the set %1</source>
        <translation>セット %1 として読み込みました</translation>
    </message>
    <message>
        <source>Copy the set</source>
        <translation>セットの複製</translation>
    </message>
    <message>
        <source>The copy&apos;s name:</source>
        <translation>複製の名前:</translation>
    </message>
    <message>
        <source>Rename the set</source>
        <translation>セットの名前の変更</translation>
    </message>
    <message>
        <source>The set&apos;s new name:</source>
        <translation>セットの新しい名前:</translation>
    </message>
    <message>
        <source>Export the set</source>
        <translation>セットの書き出し</translation>
    </message>
    <message>
        <source>Korrandel stage sets (*.korrandel);;All files (*)</source>
        <translation>Korrandel ステージセット (*.korrandel);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Import a set</source>
        <translation>セットの読み込み</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::PlayItNow</name>
    <message>
        <source>&amp;Play it now</source>
        <translation>今すぐ遊ぶ(&amp;P)</translation>
    </message>
    <message>
        <source>Start the game on this set (F5)</source>
        <translation>このセットでゲームを始めます (F5)</translation>
    </message>
    <message>
        <source>at stage </source>
        <translation>開始面 </translation>
    </message>
    <message>
        <source>The stage the game starts at</source>
        <translation>ゲームを始める面</translation>
    </message>
    <message>
        <source>Cannot write the set to play</source>
        <translation>遊ぶセットを書き込めません</translation>
    </message>
    <message>
        <source>Cannot start %1</source>
        <translation>%1 を起動できません</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::VerdictList</name>
    <message>
        <source>left and up</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>left and down</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>right and up</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>right and down</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1〜%2</translation>
    </message>
    <message>
        <source>the brick of line %1, character %2</source>
        <translation>%1 行目 %2 文字目のブロック</translation>
    </message>
    <message>
        <source>the left wall</source>
        <translation>左の壁</translation>
    </message>
    <message>
        <source>the right wall</source>
        <translation>右の壁</translation>
    </message>
    <message>
        <source>the top</source>
        <translation>天井</translation>
    </message>
    <message>
        <source>the stage&apos;s start</source>
        <translation>面の始まり</translation>
    </message>
    <message>
        <source>ball caught, ball %1</source>
        <translation>玉を受けたまま、玉速度 %1</translation>
    </message>
    <message numerus="yes">
        <source>bar %1, ball %2, %n frames late</source>
        <translation>
            <numerusform>バー速度 %1、玉速度 %2、%n フレーム遅れ</numerusform>
        </translation>
    </message>
    <message>
        <source>stage %1 begins with the ball going %2 at ball %3, as stage %4 leaves it; going %5, it would end</source>
        <translation>玉速度 %3 では %1 面は %4 面の終わりのまま玉が%2へ向かって始まる。%5へ向かえば終わる</translation>
    </message>
    <message>
        <source>won in %1</source>
        <translation>%1 でクリア</translation>
    </message>
    <message>
        <source>won too slowly</source>
        <translation>クリアが遅すぎる</translation>
    </message>
    <message>
        <source>won with too little for the slow bar</source>
        <translation>クリアしたが、遅いバーには余裕が足りない</translation>
    </message>
    <message>
        <source>lost at stage %1, frame %2</source>
        <translation>%1 面のフレーム %2 でゲームオーバー</translation>
    </message>
    <message>
        <source>stage %1 runs for ever</source>
        <translation>%1 面がいつまでも終わらない</translation>
    </message>
    <message>
        <source>stage %1 does not end</source>
        <translation>%1 面が時間内に終わらない</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A game&apos;s result, then the tie that makes it so.</extracomment>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>stage %1, ball caught, ball %2</source>
        <translation>%1 面、ボールを受け続けて、ボール %2</translation>
    </message>
    <message>
        <source>stage %1, bar %2, ball %3</source>
        <translation>%1 面、バー %2、ボール %3</translation>
    </message>
    <message>
        <source>stage %1 holds %2 bricks and needs %3</source>
        <translation>%1 面のブロックは %2 個で、%3 個必要です</translation>
    </message>
    <message>
        <source>%1, reacting %2 frames late</source>
        <extracomment>A result, then the reaction times of the games lost so.</extracomment>
        <translation>%1 (反応の遅れ %2 フレーム)</translation>
    </message>
    <message>
        <source>Stage %1, frame %2: the ball got past the bar at character %3; %4 sent it there.</source>
        <translation>%1 面、%2 フレーム目: ボールは %3 文字目でバーを抜けました。そこへ送ったのは%4です。</translation>
    </message>
    <message>
        <source>Stage %1, frame %2: the ball crossed the bar&apos;s line at character %3; %4 frames late, the bar could catch it at characters %5 to %6. It was sent there by %7, %8 frames before.</source>
        <translation>%1 面、%2 フレーム目: ボールは %3 文字目でバーの線を越えました。%4 フレーム遅れでは、バーが受けられたのは %5〜%6 文字目です。その %8 フレーム前に%7がそこへ送りました。</translation>
    </message>
    <message>
        <source>Stage %1 holds %2 bricks to remove and needs %3: it cannot end. The ball&apos;s loop is drawn.</source>
        <translation>%1 面の消せるブロックは %2 個で、%3 個必要です: この面は終わりません。ボールの周回を描いています。</translation>
    </message>
    <message>
        <source>Stage %1 does not end: the ball runs a loop of %2 frames, drawn, that reaches none of the %3 bricks left.</source>
        <translation>%1 面は終わりません: ボールは %2 フレームの周回 (描いています) を回り、残りの %3 個のブロックに届きません。</translation>
    </message>
    <message>
        <source>Stage %1 does not end in time: %2 bricks are left.</source>
        <translation>%1 面は時間内に終わりません: ブロックが %2 個残っています。</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>ゲーム</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message numerus="yes">
        <source>Playing %n games…</source>
        <translation>
            <numerusform>%n 回のゲームを試しています…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n games won</source>
        <translation>
            <numerusform>%n 回のゲームに勝ち</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>All %n games won: people can win this set.</source>
        <translation>
            <numerusform>%n 回のゲームすべてクリア: このセットは人がクリアできます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n games lost, in %2 groups.</source>
        <translation>
            <numerusform>%n 回のゲームのうち %1 回に負け、%2 組に分かれます。</numerusform>
        </translation>
    </message>
    <message>
        <source>The set is judged once its three maps load.</source>
        <translation>三つのマップが読み込めると、セットが判定されます。</translation>
    </message>
</context>
</TS>
