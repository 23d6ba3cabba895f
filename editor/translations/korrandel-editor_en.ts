<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>korrandel::editor::Autosave</name>
    <message>
        <source>a new set</source>
        <translation>a new set</translation>
    </message>
    <message>
        <source>The editor ended without saving its changes to %1, at %2. Open them again? (Discard keeps them aside as %3.)</source>
        <translation>The editor ended without saving its changes to %1, at %2. Open them again? (Discard keeps them aside as %3.)</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::CommandLine</name>
    <message>
        <source>Show the editor&apos;s texts in LANGUAGE: %1. Without it the setting lang= under [window] in ~/.config/korrandel/korrandel.conf chooses, as it does for the game, else the locale: Japanese shows Japanese texts, any other English.</source>
        <translation>Show the editor&apos;s texts in LANGUAGE: %1. Without it the setting lang= under [window] in ~/.config/korrandel/korrandel.conf chooses, as it does for the game, else the locale: Japanese shows Japanese texts, any other English.</translation>
    </message>
    <message>
        <source>Draw the stages of a Korrandel set and see at once whether people can win them.</source>
        <translation>Draw the stages of a Korrandel set and see at once whether people can win them.</translation>
    </message>
    <message>
        <source>The set&apos;s folder of map files.</source>
        <translation>The set&apos;s folder of map files.</translation>
    </message>
    <message>
        <source>--lang takes one of %1, not &apos;%2&apos;.</source>
        <translation>--lang takes one of %1, not &apos;%2&apos;.</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::EditorWindow</name>
    <message>
        <source>Korrandel stage editor</source>
        <translation>Korrandel stage editor</translation>
    </message>
    <message>
        <source>Code %1: solid, never breaks</source>
        <translation>Code %1: solid, never breaks</translation>
    </message>
    <message>
        <source>Code 0: empty</source>
        <translation>Code 0: empty</translation>
    </message>
    <message>
        <source>Code %1: a brick</source>
        <translation>Code %1: a brick</translation>
    </message>
    <message>
        <source>&amp;Cell</source>
        <translation>&amp;Cell</translation>
    </message>
    <message>
        <source>Whole &amp;row</source>
        <translation>Whole &amp;row</translation>
    </message>
    <message>
        <source>Whole co&amp;lumn</source>
        <translation>Whole co&amp;lumn</translation>
    </message>
    <message>
        <source>&amp;Mirror</source>
        <translation>&amp;Mirror</translation>
    </message>
    <message>
        <source>Draw each cell&apos;s mirror image across the field&apos;s middle too</source>
        <translation>Draw each cell&apos;s mirror image across the field&apos;s middle too</translation>
    </message>
    <message>
        <source>Stage %1</source>
        <translation>Stage %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Open set…</source>
        <translation>&amp;Open set…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>Save &amp;as…</translation>
    </message>
    <message>
        <source>Save as a s&amp;et to play…</source>
        <translation>Save as a s&amp;et to play…</translation>
    </message>
    <message>
        <source>Open a s&amp;et to play</source>
        <translation>Open a s&amp;et to play</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>Opened %1</translation>
    </message>
    <message>
        <source>Saved in %1</source>
        <translation>Saved in %1</translation>
    </message>
    <message>
        <source>Open a set of stages</source>
        <translation>Open a set of stages</translation>
    </message>
    <message>
        <source>Save the set into</source>
        <translation>Save the set into</translation>
    </message>
    <message>
        <source>A set&apos;s name has no / and does not begin with a dot</source>
        <translation>A set&apos;s name has no / and does not begin with a dot</translation>
    </message>
    <message>
        <source>Saved as the set %1: play it with korrandel --set %1</source>
        <translation>Saved as the set %1: play it with korrandel --set %1</translation>
    </message>
    <message>
        <source>Save as a set to play</source>
        <translation>Save as a set to play</translation>
    </message>
    <message>
        <source>The set&apos;s name:</source>
        <translation>The set&apos;s name:</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Mend</source>
        <translation>Mend</translation>
    </message>
    <message>
        <source>&amp;New set</source>
        <translation>&amp;New set</translation>
    </message>
    <message>
        <source>Line ends to &amp;CR LF</source>
        <translation>Line ends to &amp;CR LF</translation>
    </message>
    <message numerus="yes">
        <source>%1 in %2 is too large to be a map (%n bytes); the set is not opened.</source>
        <translation>
            <numerusform>%1 in %2 is too large to be a map (%n byte); the set is not opened.</numerusform>
            <numerusform>%1 in %2 is too large to be a map (%n bytes); the set is not opened.</numerusform>
        </translation>
    </message>
    <message>
        <source>A new set</source>
        <translation>A new set</translation>
    </message>
    <message>
        <source>The new set</source>
        <translation>The new set</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 has changes that are not saved. Save them?</translation>
    </message>
    <message>
        <source>The game cannot read this set: %1</source>
        <translation>The game cannot read this set: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n games are lost on this set: people may not win it.</source>
        <translation>
            <numerusform>%1 of %n game is lost on this set: people may not win it.</numerusform>
            <numerusform>%1 of %n games are lost on this set: people may not win it.</numerusform>
        </translation>
    </message>
    <message>
        <source>Save it anyway?</source>
        <translation>Save it anyway?</translation>
    </message>
    <message>
        <source>Cannot save the set in %1: %2</source>
        <translation>Cannot save the set in %1: %2</translation>
    </message>
    <message>
        <source>no folder</source>
        <translation>no folder</translation>
    </message>
    <message>
        <source>There is a set named %1 already. Replace its maps with these?</source>
        <translation>There is a set named %1 already. Replace its maps with these?</translation>
    </message>
    <message>
        <source>Cannot autosave: %1</source>
        <translation>Cannot autosave: %1</translation>
    </message>
    <message>
        <source>The unsaved changes are back</source>
        <translation>The unsaved changes are back</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Line ends to CR LF</source>
        <translation>Line ends to CR LF</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::MapTextSide</name>
    <message>
        <source>The map&apos;s text: ←↓ marks a line end CR LF, ↓ a line feed the game reads as a character of the line; Enter ends a line with CR LF</source>
        <translation>The map&apos;s text: ←↓ marks a line end CR LF, ↓ a line feed the game reads as a character of the line; Enter ends a line with CR LF</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::MendPanel</name>
    <message numerus="yes">
        <source>Mending: %1 games judged; trying %2 changed cells (%3 of %4 layouts); the best so far wins %5 of the %6 groups of lost games, with %n cells changed.</source>
        <translation>
            <numerusform>Mending: %1 games judged; trying %2 changed cells (%3 of %4 layouts); the best so far wins %5 of the %6 groups of lost games, with %n cell changed.</numerusform>
            <numerusform>Mending: %1 games judged; trying %2 changed cells (%3 of %4 layouts); the best so far wins %5 of the %6 groups of lost games, with %n cells changed.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing to mend: every game passes.</source>
        <translation>Nothing to mend: every game passes.</translation>
    </message>
    <message numerus="yes">
        <source>Mended with %n changed cells: every game passes (%1 games judged).</source>
        <translation>
            <numerusform>Mended with %n changed cell: every game passes (%1 games judged).</numerusform>
            <numerusform>Mended with %n changed cells: every game passes (%1 games judged).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The mend gave up: no set within %1 changed cells passes every game. The best it found wins %2 of the %3 groups of lost games, with %n cells changed (%4 games judged).</source>
        <translation>
            <numerusform>The mend gave up: no set within %1 changed cells passes every game. The best it found wins %2 of the %3 groups of lost games, with %n cell changed (%4 games judged).</numerusform>
            <numerusform>The mend gave up: no set within %1 changed cells passes every game. The best it found wins %2 of the %3 groups of lost games, with %n cells changed (%4 games judged).</numerusform>
        </translation>
    </message>
    <message>
        <source>The mend was cancelled (%1 games judged).</source>
        <translation>The mend was cancelled (%1 games judged).</translation>
    </message>
    <message>
        <source>&amp;Mend it for me</source>
        <translation>&amp;Mend it for me</translation>
    </message>
    <message>
        <source>Search for the fewest changed cells that make every game pass</source>
        <translation>Search for the fewest changed cells that make every game pass</translation>
    </message>
    <message>
        <source>&amp;Take it</source>
        <translation>&amp;Take it</translation>
    </message>
    <message>
        <source>&amp;Leave it</source>
        <translation>&amp;Leave it</translation>
    </message>
    <message>
        <source>Cannot make a folder to mend the set in</source>
        <translation>Cannot make a folder to mend the set in</translation>
    </message>
    <message>
        <source>&amp;Cancel the mend</source>
        <translation>&amp;Cancel the mend</translation>
    </message>
    <message>
        <source>Mending: the games of the set are being played</source>
        <translation>Mending: the games of the set are being played</translation>
    </message>
    <message>
        <source>Mending: cancelling</source>
        <translation>Mending: cancelling</translation>
    </message>
    <message numerus="yes">
        <source>The best so far changes %n cells, outlined in green.</source>
        <translation>
            <numerusform>The best so far changes %n cell, outlined in green.</numerusform>
            <numerusform>The best so far changes %n cells, outlined in green.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The best set found changes %n cells, outlined in green; it does not pass every game.</source>
        <translation>
            <numerusform>The best set found changes %n cell, outlined in green; it does not pass every game.</numerusform>
            <numerusform>The best set found changes %n cells, outlined in green; it does not pass every game.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The mend changes %n cells, outlined in green.</source>
        <translation>
            <numerusform>The mend changes %n cell, outlined in green.</numerusform>
            <numerusform>The mend changes %n cells, outlined in green.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korrandel::editor::OwnSets</name>
    <message>
        <source>the folder %1 may not be written to</source>
        <translation>the folder %1 may not be written to</translation>
    </message>
    <message>
        <source>&amp;Duplicate set…</source>
        <translation>&amp;Duplicate set…</translation>
    </message>
    <message>
        <source>&amp;Rename set…</source>
        <translation>&amp;Rename set…</translation>
    </message>
    <message>
        <source>De&amp;lete set</source>
        <translation>De&amp;lete set</translation>
    </message>
    <message>
        <source>E&amp;xport set…</source>
        <translation>E&amp;xport set…</translation>
    </message>
    <message>
        <source>&amp;Import set…</source>
        <translation>&amp;Import set…</translation>
    </message>
    <message>
        <source>The set open is not one of your sets to play</source>
        <translation>The set open is not one of your sets to play</translation>
    </message>
    <message>
        <source>Your sets cannot change: %1</source>
        <translation>Your sets cannot change: %1</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be copied; save it as a set to play first</source>
        <translation>Only a set of your own sets folder can be copied; save it as a set to play first</translation>
    </message>
    <message>
        <source>A set&apos;s name has no / and does not begin with a dot</source>
        <translation>A set&apos;s name has no / and does not begin with a dot</translation>
    </message>
    <message>
        <source>There is a set named %1 already</source>
        <translation>There is a set named %1 already</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>the folder %1 cannot be made</translation>
    </message>
    <message>
        <source>Cannot copy the set %1 to %2: %3</source>
        <translation>Cannot copy the set %1 to %2: %3</translation>
    </message>
    <message>
        <source>The set %1 is copied to %2</source>
        <translation>The set %1 is copied to %2</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be renamed</source>
        <translation>Only a set of your own sets folder can be renamed</translation>
    </message>
    <message>
        <source>there is a set named %1 already</source>
        <translation>there is a set named %1 already</translation>
    </message>
    <message>
        <source>the folder %1 cannot be renamed</source>
        <translation>the folder %1 cannot be renamed</translation>
    </message>
    <message>
        <source>Cannot rename the set %1: %2</source>
        <translation>Cannot rename the set %1: %2</translation>
    </message>
    <message>
        <source>The set %1 is now named %2</source>
        <translation>The set %1 is now named %2</translation>
    </message>
    <message>
        <source>Only a set of your own sets folder can be deleted</source>
        <translation>Only a set of your own sets folder can be deleted</translation>
    </message>
    <message>
        <source>Delete the set %1? It is kept in %2, from where it can be taken back.</source>
        <translation>Delete the set %1? It is kept in %2, from where it can be taken back.</translation>
    </message>
    <message>
        <source>the folder %1 cannot be moved</source>
        <translation>the folder %1 cannot be moved</translation>
    </message>
    <message>
        <source>Cannot delete the set %1: %2</source>
        <translation>Cannot delete the set %1: %2</translation>
    </message>
    <message>
        <source>The set %1 is deleted; it is kept in %2</source>
        <translation>The set %1 is deleted; it is kept in %2</translation>
    </message>
    <message>
        <source>set</source>
        <translation>set</translation>
    </message>
    <message>
        <source>Cannot export the set to %1: %2</source>
        <translation>Cannot export the set to %1: %2</translation>
    </message>
    <message>
        <source>The set %1 is exported to %2</source>
        <translation>The set %1 is exported to %2</translation>
    </message>
    <message>
        <source>it is not a stage set exported by the editor</source>
        <translation>it is not a stage set exported by the editor</translation>
    </message>
    <message>
        <source>it is a stage set of a newer editor</source>
        <translation>it is a stage set of a newer editor</translation>
    </message>
    <message>
        <source>its second line does not name the set</source>
        <translation>its second line does not name the set</translation>
    </message>
    <message>
        <source>the line that begins %1 is missing</source>
        <translation>the line that begins %1 is missing</translation>
    </message>
    <message>
        <source>the length given for %1 is wrong</source>
        <translation>the length given for %1 is wrong</translation>
    </message>
    <message>
        <source>it ends inside %1</source>
        <translation>it ends inside %1</translation>
    </message>
    <message>
        <source>it goes on after its last map</source>
        <translation>it goes on after its last map</translation>
    </message>
    <message>
        <source>it is far too large for a stage set</source>
        <translation>it is far too large for a stage set</translation>
    </message>
    <message>
        <source>Cannot import %1: %2</source>
        <translation>Cannot import %1: %2</translation>
    </message>
    <message>
        <source>Imported as the set %1</source>
        <translation>Imported as the set %1</translation>
    </message>
    <message>
        <source>Copy the set</source>
        <translation>Copy the set</translation>
    </message>
    <message>
        <source>The copy&apos;s name:</source>
        <translation>The copy&apos;s name:</translation>
    </message>
    <message>
        <source>Rename the set</source>
        <translation>Rename the set</translation>
    </message>
    <message>
        <source>The set&apos;s new name:</source>
        <translation>The set&apos;s new name:</translation>
    </message>
    <message>
        <source>Export the set</source>
        <translation>Export the set</translation>
    </message>
    <message>
        <source>Korrandel stage sets (*.korrandel);;All files (*)</source>
        <translation>Korrandel stage sets (*.korrandel);;All files (*)</translation>
    </message>
    <message>
        <source>Import a set</source>
        <translation>Import a set</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::PlayItNow</name>
    <message>
        <source>&amp;Play it now</source>
        <translation>&amp;Play it now</translation>
    </message>
    <message>
        <source>Start the game on this set (F5)</source>
        <translation>Start the game on this set (F5)</translation>
    </message>
    <message>
        <source>at stage </source>
        <translation>at stage </translation>
    </message>
    <message>
        <source>The stage the game starts at</source>
        <translation>The stage the game starts at</translation>
    </message>
    <message>
        <source>Cannot write the set to play</source>
        <translation>Cannot write the set to play</translation>
    </message>
    <message>
        <source>Cannot start %1</source>
        <translation>Cannot start %1</translation>
    </message>
</context>
<context>
    <name>korrandel::editor::VerdictList</name>
    <message>
        <source>left and up</source>
        <translation>left and up</translation>
    </message>
    <message>
        <source>left and down</source>
        <translation>left and down</translation>
    </message>
    <message>
        <source>right and up</source>
        <translation>right and up</translation>
    </message>
    <message>
        <source>right and down</source>
        <translation>right and down</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>the brick of line %1, character %2</source>
        <translation>the brick of line %1, character %2</translation>
    </message>
    <message>
        <source>the left wall</source>
        <translation>the left wall</translation>
    </message>
    <message>
        <source>the right wall</source>
        <translation>the right wall</translation>
    </message>
    <message>
        <source>the top</source>
        <translation>the top</translation>
    </message>
    <message>
        <source>the stage&apos;s start</source>
        <translation>the stage&apos;s start</translation>
    </message>
    <message>
        <source>ball caught, ball %1</source>
        <translation>ball caught, ball %1</translation>
    </message>
    <message numerus="yes">
        <source>bar %1, ball %2, %n frames late</source>
        <translation>
            <numerusform>bar %1, ball %2, %n frame late</numerusform>
            <numerusform>bar %1, ball %2, %n frames late</numerusform>
        </translation>
    </message>
    <message>
        <source>stage %1 begins with the ball going %2 at ball %3, as stage %4 leaves it; going %5, it would end</source>
        <translation>stage %1 begins with the ball going %2 at ball %3, as stage %4 leaves it; going %5, it would end</translation>
    </message>
    <message>
        <source>won in %1</source>
        <translation>won in %1</translation>
    </message>
    <message>
        <source>won too slowly</source>
        <translation>won too slowly</translation>
    </message>
    <message>
        <source>won with too little for the slow bar</source>
        <translation>won with too little for the slow bar</translation>
    </message>
    <message>
        <source>lost at stage %1, frame %2</source>
        <translation>lost at stage %1, frame %2</translation>
    </message>
    <message>
        <source>stage %1 runs for ever</source>
        <translation>stage %1 runs for ever</translation>
    </message>
    <message>
        <source>stage %1 does not end</source>
        <translation>stage %1 does not end</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A game&apos;s result, then the tie that makes it so.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>stage %1, ball caught, ball %2</source>
        <translation>stage %1, ball caught, ball %2</translation>
    </message>
    <message>
        <source>stage %1, bar %2, ball %3</source>
        <translation>stage %1, bar %2, ball %3</translation>
    </message>
    <message>
        <source>stage %1 holds %2 bricks and needs %3</source>
        <translation>stage %1 holds %2 bricks and needs %3</translation>
    </message>
    <message>
        <source>%1, reacting %2 frames late</source>
        <extracomment>A result, then the reaction times of the games lost so.</extracomment>
        <translation>%1, reacting %2 frames late</translation>
    </message>
    <message>
        <source>Stage %1, frame %2: the ball got past the bar at character %3; %4 sent it there.</source>
        <translation>Stage %1, frame %2: the ball got past the bar at character %3; %4 sent it there.</translation>
    </message>
    <message>
        <source>Stage %1, frame %2: the ball crossed the bar&apos;s line at character %3; %4 frames late, the bar could catch it at characters %5 to %6. It was sent there by %7, %8 frames before.</source>
        <translation>Stage %1, frame %2: the ball crossed the bar&apos;s line at character %3; %4 frames late, the bar could catch it at characters %5 to %6. It was sent there by %7, %8 frames before.</translation>
    </message>
    <message>
        <source>Stage %1 holds %2 bricks to remove and needs %3: it cannot end. The ball&apos;s loop is drawn.</source>
        <translation>Stage %1 holds %2 bricks to remove and needs %3: it cannot end. The ball&apos;s loop is drawn.</translation>
    </message>
    <message>
        <source>Stage %1 does not end: the ball runs a loop of %2 frames, drawn, that reaches none of the %3 bricks left.</source>
        <translation>Stage %1 does not end: the ball runs a loop of %2 frames, drawn, that reaches none of the %3 bricks left.</translation>
    </message>
    <message>
        <source>Stage %1 does not end in time: %2 bricks are left.</source>
        <translation>Stage %1 does not end in time: %2 bricks are left.</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message numerus="yes">
        <source>Playing %n games…</source>
        <translation>
            <numerusform>Playing %n game…</numerusform>
            <numerusform>Playing %n games…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n games won</source>
        <translation>
            <numerusform>%n game won</numerusform>
            <numerusform>%n games won</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>All %n games won: people can win this set.</source>
        <translation>
            <numerusform>The %n game won: people can win this set.</numerusform>
            <numerusform>All %n games won: people can win this set.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n games lost, in %2 groups.</source>
        <translation>
            <numerusform>%1 of %n game lost, in %2 groups.</numerusform>
            <numerusform>%1 of %n games lost, in %2 groups.</numerusform>
        </translation>
    </message>
    <message>
        <source>The set is judged once its three maps load.</source>
        <translation>The set is judged once its three maps load.</translation>
    </message>
</context>
</TS>
