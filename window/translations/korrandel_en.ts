<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja">
<context>
    <name>CommandLine</name>
    <message>
        <source>points %1, frames %2</source>
        <translation>points %1, frames %2</translation>
    </message>
    <message>
        <source> (the game ended in its error: %1)</source>
        <translation> (the game ended in its error: %1)</translation>
    </message>
    <message>
        <source>Start a game at once at stage N, 1 to %1, as choosing &quot;start&quot; N times on the menu does: each start goes one stage on.</source>
        <translation>Start a game at once at stage N, 1 to %1, as choosing &quot;start&quot; N times on the menu does: each start goes one stage on.</translation>
    </message>
    <message>
        <source>Play the replay FILE without a window, on the stage sets it was played on, found as for --replay, print its points and frames, and exit: 0 when it played as it was made, 1 otherwise, saying why.</source>
        <translation>Play the replay FILE without a window, on the stage sets it was played on, found as for --replay, print its points and frames, and exit: 0 when it played as it was made, 1 otherwise, saying why.</translation>
    </message>
    <message>
        <source>Play the game kept in the replay FILE again in the window: P pauses, F plays it four times faster, Escape leaves. The last 20 games are kept in the replays folder of the game&apos;s data folder (~/.local/share/korrandel/replays). The stage sets it was played on are found from any folder: by their names, in the folders it names, among the maps given to play and the game&apos;s own, each by its maps.</source>
        <translation>Play the game kept in the replay FILE again in the window: P pauses, F plays it four times faster, Escape leaves. The last 20 games are kept in the replays folder of the game&apos;s data folder (~/.local/share/korrandel/replays). The stage sets it was played on are found from any folder: by their names, in the folders it names, among the maps given to play and the game&apos;s own, each by its maps.</translation>
    </message>
</context>
<context>
    <name>DataFolderMove</name>
    <message>
        <source>the folder %1 cannot be made; %2 stays where it is</source>
        <translation>the folder %1 cannot be made; %2 stays where it is</translation>
    </message>
    <message>
        <source>%1 could not be moved into %2</source>
        <translation>%1 could not be moved into %2</translation>
    </message>
    <message>
        <source>%1 is kept as %2: the new folder has a file of its name</source>
        <translation>%1 is kept as %2: the new folder has a file of its name</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>the folder %1 cannot be made</translation>
    </message>
    <message>
        <source>another game kept it locked</source>
        <translation>another game kept it locked</translation>
    </message>
    <message>
        <source>the folder %1 may not be written to</source>
        <translation>the folder %1 may not be written to</translation>
    </message>
    <message>
        <source>its lock file %1 could not be made</source>
        <translation>its lock file %1 could not be made</translation>
    </message>
</context>
<context>
    <name>Replay</name>
    <message>
        <source>cannot make the replays folder %1; the game is not kept</source>
        <translation>cannot make the replays folder %1; the game is not kept</translation>
    </message>
    <message>
        <source>cannot write the replay %1; the game is not kept</source>
        <translation>cannot write the replay %1; the game is not kept</translation>
    </message>
    <message>
        <source>cannot write the replays&apos; keep list in %1</source>
        <translation>cannot write the replays&apos; keep list in %1</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 is damaged: %2</translation>
    </message>
    <message>
        <source>a number is too long</source>
        <translation>a number is too long</translation>
    </message>
    <message>
        <source>%1 is cut short: it ends in the middle of the replay</source>
        <translation>%1 is cut short: it ends in the middle of the replay</translation>
    </message>
    <message>
        <source>an unknown handler</source>
        <translation>an unknown handler</translation>
    </message>
    <message>
        <source>a key poll of no key</source>
        <translation>a key poll of no key</translation>
    </message>
    <message>
        <source>an answer out of range</source>
        <translation>an answer out of range</translation>
    </message>
    <message>
        <source>a refusal without its text</source>
        <translation>a refusal without its text</translation>
    </message>
    <message>
        <source>an unknown kind of answer</source>
        <translation>an unknown kind of answer</translation>
    </message>
    <message>
        <source>a handler no replay knows</source>
        <translation>a handler no replay knows</translation>
    </message>
    <message>
        <source>%1 is too large to be a replay (%2 bytes; a replay has at most %3)</source>
        <translation>%1 is too large to be a replay (%2 bytes; a replay has at most %3)</translation>
    </message>
    <message>
        <source>%1 is not a replay of Korrandel</source>
        <translation>%1 is not a replay of Korrandel</translation>
    </message>
    <message>
        <source>its format is out of range</source>
        <translation>its format is out of range</translation>
    </message>
    <message>
        <source>%1 is a replay in format %2, which this Korrandel (%3) does not read; it reads format %4</source>
        <translation>%1 is a replay in format %2, which this Korrandel (%3) does not read; it reads format %4</translation>
    </message>
    <message>
        <source>its version is too long</source>
        <translation>its version is too long</translation>
    </message>
    <message>
        <source>its rules are out of range</source>
        <translation>its rules are out of range</translation>
    </message>
    <message>
        <source>a map is neither there nor missing</source>
        <translation>a map is neither there nor missing</translation>
    </message>
    <message>
        <source>a speed out of range</source>
        <translation>a speed out of range</translation>
    </message>
    <message>
        <source>too many frames</source>
        <translation>too many frames</translation>
    </message>
    <message>
        <source>its points are out of range</source>
        <translation>its points are out of range</translation>
    </message>
    <message>
        <source>a text is too long</source>
        <translation>a text is too long</translation>
    </message>
    <message>
        <source>a piece is too long</source>
        <translation>a piece is too long</translation>
    </message>
    <message>
        <source>an empty piece</source>
        <translation>an empty piece</translation>
    </message>
    <message>
        <source>a run of no piece</source>
        <translation>a run of no piece</translation>
    </message>
    <message>
        <source>a run is too long</source>
        <translation>a run is too long</translation>
    </message>
    <message>
        <source>an empty run</source>
        <translation>an empty run</translation>
    </message>
    <message>
        <source>more frames than it says</source>
        <translation>more frames than it says</translation>
    </message>
    <message>
        <source>a digest past its end</source>
        <translation>a digest past its end</translation>
    </message>
    <message>
        <source>bytes after its end</source>
        <translation>bytes after its end</translation>
    </message>
    <message>
        <source>%1: cannot read the replay (%2)</source>
        <translation>%1: cannot read the replay (%2)</translation>
    </message>
    <message>
        <source>This replay was made by Korrandel %1, which plays by other rules (%2) than this Korrandel %3 (%4): it would not play the same game</source>
        <translation>This replay was made by Korrandel %1, which plays by other rules (%2) than this Korrandel %3 (%4): it would not play the same game</translation>
    </message>
    <message>
        <source>a poll of Enter</source>
        <translation>a poll of Enter</translation>
    </message>
    <message>
        <source>a poll of Left</source>
        <translation>a poll of Left</translation>
    </message>
    <message>
        <source>a poll of Right</source>
        <translation>a poll of Right</translation>
    </message>
    <message>
        <source>nothing more</source>
        <translation>nothing more</translation>
    </message>
    <message>
        <source>a handler</source>
        <translation>a handler</translation>
    </message>
    <message>
        <source>a speed box</source>
        <translation>a speed box</translation>
    </message>
    <message>
        <source>the end of a frame</source>
        <translation>the end of a frame</translation>
    </message>
    <message>
        <source>a message box closing</source>
        <translation>a message box closing</translation>
    </message>
    <message>
        <source>The replay goes out of step at frame %1: the game asks for %2 where the replay holds %3</source>
        <translation>The replay goes out of step at frame %1: the game asks for %2 where the replay holds %3</translation>
    </message>
    <message>
        <source>The replay goes out of step at frame %1: the game is not as it was when the replay was made (it was still in step at frame %2)</source>
        <translation>The replay goes out of step at frame %1: the game is not as it was when the replay was made (it was still in step at frame %2)</translation>
    </message>
    <message>
        <source>read error</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>%1 (missing when it was made)</source>
        <translation>%1 (missing when it was made)</translation>
    </message>
    <message>
        <source>%1 (missing here)</source>
        <translation>%1 (missing here)</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>a change to a set it does not name</source>
        <translation>a change to a set it does not name</translation>
    </message>
    <message>
        <source>no stage set</source>
        <translation>no stage set</translation>
    </message>
    <message>
        <source>a set&apos;s name is too long</source>
        <translation>a set&apos;s name is too long</translation>
    </message>
    <message>
        <source>a set&apos;s folder is too long</source>
        <translation>a set&apos;s folder is too long</translation>
    </message>
    <message>
        <source>its game&apos;s set is none of its sets</source>
        <translation>its game&apos;s set is none of its sets</translation>
    </message>
    <message>
        <source>This replay was made on the set %2, whose maps are not here: looked in %3; in %4, %1 differ from the maps it was made on</source>
        <translation>This replay was made on the set %2, whose maps are not here: looked in %3; in %4, %1 differ from the maps it was made on</translation>
    </message>
    <message>
        <source>This replay was made on the maps of %2, which are not here: looked in %3; in %4, %1 differ from the maps it was made on</source>
        <translation>This replay was made on the maps of %2, which are not here: looked in %3; in %4, %1 differ from the maps it was made on</translation>
    </message>
    <message>
        <source>This replay was made on other maps, which are not here: looked in %2; in %3, %1 differ from the maps it was made on</source>
        <translation>This replay was made on other maps, which are not here: looked in %2; in %3, %1 differ from the maps it was made on</translation>
    </message>
    <message>
        <source>a change of stage set</source>
        <translation>a change of stage set</translation>
    </message>
    <message>
        <source>the game ends with %1 points, the replay with %2</source>
        <translation>the game ends with %1 points, the replay with %2</translation>
    </message>
    <message>
        <source>the game ends after %1 frames, the replay after %2</source>
        <translation>the game ends after %1 frames, the replay after %2</translation>
    </message>
    <message>
        <source>the game is not as it was when the replay was made: its digest at the end is %1, the replay&apos;s %2</source>
        <translation>the game is not as it was when the replay was made: its digest at the end is %1, the replay&apos;s %2</translation>
    </message>
    <message>
        <source>The replay goes out of step by its end at frame %2: %1</source>
        <translation>The replay goes out of step by its end at frame %2: %1</translation>
    </message>
</context>
<context>
    <name>ScoreFile</name>
    <message>
        <source>the score table %1 could not be saved: %2</source>
        <translation>the score table %1 could not be saved: %2</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>it is larger than %1 bytes</translation>
    </message>
    <message>
        <source>the score table %1 could not be read (%2); it is kept as %3 and a new table begins</source>
        <translation>the score table %1 could not be read (%2); it is kept as %3 and a new table begins</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2) nor set aside (%3); the rows that could be read are shown</source>
        <translation>the score table %1 could not be read whole (%2) nor set aside (%3); the rows that could be read are shown</translation>
    </message>
    <message>
        <source>The score table could not be read whole, nor its file set aside (%1): the rows that could be read are shown, and the file is left as it is.</source>
        <translation>The score table could not be read whole, nor its file set aside (%1): the rows that could be read are shown, and the file is left as it is.</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2) nor set aside as %3; the rows that could be read are shown</source>
        <translation>the score table %1 could not be read whole (%2) nor set aside as %3; the rows that could be read are shown</translation>
    </message>
    <message>
        <source>The score table could not be read whole, nor its file set aside: the rows that could be read are shown, and the file is left as it is.</source>
        <translation>The score table could not be read whole, nor its file set aside: the rows that could be read are shown, and the file is left as it is.</translation>
    </message>
    <message>
        <source>its damaged file could not be set aside</source>
        <translation>its damaged file could not be set aside</translation>
    </message>
    <message>
        <source>the score table %1 could not be read whole (%2); it is kept as %3 and the rows that could be read stay in the table</source>
        <translation>the score table %1 could not be read whole (%2); it is kept as %3 and the rows that could be read stay in the table</translation>
    </message>
    <message>
        <source>The score table could not be read: a new table begins, and the file as it was is kept as %1.</source>
        <translation>The score table could not be read: a new table begins, and the file as it was is kept as %1.</translation>
    </message>
    <message>
        <source>The score table could not be read whole: the rows that could be read are kept, and the file as it was is kept as %1.</source>
        <translation>The score table could not be read whole: the rows that could be read are kept, and the file as it was is kept as %1.</translation>
    </message>
</context>
<context>
    <name>StageSet</name>
    <message>
        <source>The shipped stages</source>
        <translation>The shipped stages</translation>
    </message>
    <message>
        <source>The maps of %1</source>
        <translation>The maps of %1</translation>
    </message>
    <message>
        <source>The set %1</source>
        <translation>The set %1</translation>
    </message>
</context>
<context>
    <name>korrandel</name>
    <message>
        <source>no display to open the window on: no X server answers at DISPLAY, and no Wayland desktop is reachable through Qt&apos;s Wayland plugin (the package qt6-wayland)</source>
        <translation>no display to open the window on: no X server answers at DISPLAY, and no Wayland desktop is reachable through Qt&apos;s Wayland plugin (the package qt6-wayland)</translation>
    </message>
</context>
<context>
    <name>korrandel::BoardSender</name>
    <message>
        <source>Send games to the score board</source>
        <translation>Send games to the score board</translation>
    </message>
    <message>
        <source>Name the board as [board] url= in the settings file</source>
        <translation>Name the board as [board] url= in the settings file</translation>
    </message>
    <message>
        <source>1 game waiting to be sent</source>
        <translation>1 game waiting to be sent</translation>
    </message>
    <message>
        <source>%1 games waiting to be sent</source>
        <translation>%1 games waiting to be sent</translation>
    </message>
    <message>
        <source>The board refused a game: %1</source>
        <translation>The board refused a game: %1</translation>
    </message>
    <message>
        <source>the board answered %1</source>
        <translation>the board answered %1</translation>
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
        <translation>Menu</translation>
    </message>
    <message>
        <source>start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>option</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>korrandel::Game</name>
    <message>
        <source>確認</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>Game Over</source>
        <translation>Game Over</translation>
    </message>
    <message>
        <source>２面</source>
        <translation>Stage 2</translation>
    </message>
    <message>
        <source>３面</source>
        <translation>Stage 3</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>All clear!</translation>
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
        <translation>Korrandel: replay played out, %1 points</translation>
    </message>
    <message>
        <source>REPLAY</source>
        <translation>REPLAY</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>The replay has ended: the game was won with %1 points, all three stages cleared.</source>
        <translation>The replay has ended: the game was won with %1 points, all three stages cleared.</translation>
    </message>
    <message>
        <source>The replay has ended: game over with %1 points in stage %2.</source>
        <translation>The replay has ended: game over with %1 points in stage %2.</translation>
    </message>
    <message>
        <source>The replay has ended with %1 points.</source>
        <translation>The replay has ended with %1 points.</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Replay</translation>
    </message>
</context>
<context>
    <name>korrandel::Help</name>
    <message>
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>move the bar</source>
        <translation>move the bar</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Left, Right</translation>
    </message>
    <message>
        <source>start a game, at the title</source>
        <translation>start a game, at the title</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>pause, and play on</source>
        <translation>pause, and play on</translation>
    </message>
    <message>
        <source>P, Pause</source>
        <translation>P, Pause</translation>
    </message>
    <message>
        <source>the menu</source>
        <translation>the menu</translation>
    </message>
    <message>
        <source>F10, Alt</source>
        <translation>F10, Alt</translation>
    </message>
    <message>
        <source>this help</source>
        <translation>this help</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>sound on or off</source>
        <translation>sound on or off</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>fullscreen, and back</source>
        <translation>fullscreen, and back</translation>
    </message>
    <message>
        <source>F11, Alt+Return</source>
        <translation>F11, Alt+Return</translation>
    </message>
    <message>
        <source>zoom in, zoom out</source>
        <translation>zoom in, zoom out</translation>
    </message>
    <message>
        <source>Ctrl+Plus, Ctrl+Minus</source>
        <translation>Ctrl+Plus, Ctrl+Minus</translation>
    </message>
    <message>
        <source>Pointer</source>
        <translation>Pointer</translation>
    </message>
    <message>
        <source>steer the bar</source>
        <translation>steer the bar</translation>
    </message>
    <message>
        <source>moving over the field</source>
        <translation>moving over the field</translation>
    </message>
    <message>
        <source>a click on the title</source>
        <translation>a click on the title</translation>
    </message>
    <message>
        <source>Gamepad</source>
        <translation>Gamepad</translation>
    </message>
    <message>
        <source>D-pad, left stick</source>
        <translation>D-pad, left stick</translation>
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
        <translation>HELP</translation>
    </message>
    <message>
        <source>a replay: pause, 4× faster, leave</source>
        <translation>a replay: pause, 4× faster, leave</translation>
    </message>
    <message>
        <source>P, F, Escape</source>
        <translation>P, F, Escape</translation>
    </message>
    <message>
        <source>a replay: pause, leave</source>
        <translation>a replay: pause, leave</translation>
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
        <translation>settings, boxes: move, change</translation>
    </message>
    <message>
        <source>D-pad</source>
        <translation>D-pad</translation>
    </message>
    <message>
        <source>settings, boxes: press, close</source>
        <translation>settings, boxes: press, close</translation>
    </message>
    <message>
        <source>A, B</source>
        <translation>A, B</translation>
    </message>
    <message>
        <source>a box: empty its name</source>
        <translation>a box: empty its name</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Any key, a click or a gamepad button closes this help</source>
        <translation>Any key, a click or a gamepad button closes this help</translation>
    </message>
</context>
<context>
    <name>korrandel::Pause</name>
    <message>
        <source>PAUSE</source>
        <translation>PAUSE</translation>
    </message>
    <message>
        <source>P or Pause, or Start on a gamepad: play on</source>
        <translation>P or Pause, or Start on a gamepad: play on</translation>
    </message>
</context>
<context>
    <name>korrandel::ReplayViewer</name>
    <message>
        <source>Best games</source>
        <translation>Best games</translation>
    </message>
    <message>
        <source>This game has no replay to watch: it was played before the game kept the replays of the games in the table.</source>
        <translation>This game has no replay to watch: it was played before the game kept the replays of the games in the table.</translation>
    </message>
</context>
<context>
    <name>korrandel::RunKorrandel</name>
    <message>
        <source>Built-in pictures are missing: %1</source>
        <translation>Built-in pictures are missing: %1</translation>
    </message>
    <message>
        <source>Korrandel</source>
        <translation>Korrandel</translation>
    </message>
    <message>
        <source>no installed font draws the window&apos;s Japanese texts (the menu, the settings panel, the messages), so the window shows them in English; install the package %1 for Japanese</source>
        <translation>no installed font draws the window&apos;s Japanese texts (the menu, the settings panel, the messages), so the window shows them in English; install the package %1 for Japanese</translation>
    </message>
</context>
<context>
    <name>korrandel::ScoreBoard</name>
    <message>
        <source>Scores</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>Best games</source>
        <translation>Best games</translation>
    </message>
    <message>
        <source>Final score: %1 points</source>
        <translation>Final score: %1 points</translation>
    </message>
    <message>
        <source>Final score: %1 points, a new row in the table</source>
        <translation>Final score: %1 points, a new row in the table</translation>
    </message>
    <message>
        <source>Game over with %1 points: a new row in the table</source>
        <translation>Game over with %1 points: a new row in the table</translation>
    </message>
    <message>
        <source>The best games</source>
        <translation>The best games</translation>
    </message>
    <message>
        <source>Your name in the score table:</source>
        <translation>Your name in the score table:</translation>
    </message>
    <message>
        <source>Game over with %1 points</source>
        <translation>Game over with %1 points</translation>
    </message>
    <message>
        <source>This game could not be kept in the score table: %1.</source>
        <translation>This game could not be kept in the score table: %1.</translation>
    </message>
</context>
<context>
    <name>korrandel::ScoreDialog</name>
    <message>
        <source>Best games</source>
        <translation>Best games</translation>
    </message>
    <message>
        <source>All speeds</source>
        <translation>All speeds</translation>
    </message>
    <message>
        <source>Bar speed %1, ball speed %2</source>
        <translation>Bar speed %1, ball speed %2</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Stages</source>
        <translation>Stages</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Speeds</source>
        <translation>Speeds</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>A tick: the shared score board played the game again and ranks it</source>
        <translation>A tick: the shared score board played the game again and ranks it</translation>
    </message>
    <message>
        <source>The score board played this game again and ranks it</source>
        <translation>The score board played this game again and ranks it</translation>
    </message>
    <message>
        <source>The score board refused this game: %1</source>
        <translation>The score board refused this game: %1</translation>
    </message>
</context>
<context>
    <name>korrandel::SetsMenu</name>
    <message>
        <source>面</source>
        <translation>Stages</translation>
    </message>
</context>
<context>
    <name>korrandel::SettingsPanel</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>バー速度</source>
        <translation>Bar speed</translation>
    </message>
    <message>
        <source>玉速度</source>
        <translation>Ball speed</translation>
    </message>
    <message>
        <source>設定終了</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a number from -32768 to 32767</source>
        <translation>%1: &quot;%2&quot; is not a number from -32768 to 32767</translation>
    </message>
</context>
<context>
    <name>korrandel::WindowZoom</name>
    <message>
        <source>×%1 is the largest zoom</source>
        <translation>×%1 is the largest zoom</translation>
    </message>
    <message>
        <source>×%1 is the largest zoom for this screen</source>
        <translation>×%1 is the largest zoom for this screen</translation>
    </message>
</context>
</TS>
