#!/usr/bin/env python3
"""The page's stage sets, its replays' ends and refusals, and its place in
the browser's window, in a real browser: headless Chromium through
chromedriver, the page on a web server of the test's own on a free loopback
port (browser_test.py's).

    sets_test.py CASE --page DIR --reference EXE --korrandel EXE
                 --maps DIR --sets DIR --replay FILE --fixtures DIR --sources DIR

The server's /fixture/ is a scratch folder of the test's own, holding the
golden replay FILE and whatever files a case makes there.

CASE is one of:
  sets-menu       the menu 面 lists the shipped stages and the game's own sets,
                  the one played checked; a set chosen on the title plays its
                  first stage as the desktop draws it, is kept in the browser's
                  storage and played again after a reload; a set chosen in
                  play brings the title and the panel, and the field behind
                  them shows that set's first stage as the desktop's does;
                  the replay of the game so left ends with the box that says
                  only its points
  set-file-en,    a stage set's file as the editor exports it, opened on 面,
  set-file-ja     is listed, checked and played as the desktop draws its
                  maps; a set whose map does not load and files that are no
                  set are each refused with the desktop's words (the loader's
                  as --check-maps says them, the editor's), and the game goes
                  on with the set it had, to its miss; the replay of that game
                  plays to its end on the set's three maps
  tampered-url,   a replay that goes out of step, or a file that is no replay,
  tampered-file-ja, opened through ?replay= or "Open a replay…", is refused
  not-a-replay    with the desktop's words (--verify's, or their Japanese from
                  the window's translations), and the title follows to play
  replay-end      the golden replay through ?replay=: 面 is greyed while it
                  plays; at its end a box says it has ended with its points,
                  all three stages cleared; closed, the title is back to play
  replay-end-missed  a game played on heart to its miss, which enters the
                  score table under heart's name, opened through "Open a
                  replay…", ends with the box of its miss, its points and its
                  stage, in Japanese
  centred         the window and its menu bar are centred at whole pixels in
                  two sizes of the browser's window, the field enlarged by the
                  largest whole number that fits

Waits are for what the page says, with generous limits.
"""

import argparse
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser_test import (LOAD_LIMIT, REPLAY_LIMIT, Failure, Server, browser, check, open_page,
                          press, wait_for)

FRAMES = 30  # presents compared with the desktop's
MAPS = ("men1.map", "men2.map", "men3.map")


def close_table(driver):
    """The table that shows after a game enters it, with its row, closed as
    the player closes it."""
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT,
             "the table with the game's row")
    driver.find_element(By.CSS_SELECTOR, "#scores form button").click()
    wait_for(driver, "return !document.getElementById('scores').open", LOAD_LIMIT,
             "the table to close")


def set_file(name, maps):
    """The editor's file of a set: its name and its maps' bytes."""
    data = b"korrandel stage set 1\nname " + name.encode() + b"\n"
    for map_name, content in zip(MAPS, maps):
        data += b"%s %d\n" % (map_name.encode(), len(content)) + content + b"\n"
    return data


def read_maps(folder):
    result = []
    for name in MAPS:
        with open(os.path.join(folder, name), "rb") as file:
            result.append(file.read())
    return result


def reference(args, *arguments):
    return subprocess.run([args.reference, *arguments], check=True, capture_output=True,
                          text=True).stdout.split()


def desktop_start(driver, args, folder):
    """The desktop's first presents of a game started on the maps in `folder`."""
    background = driver.execute_script("return KorrandelPage.background")
    return [int(word) for word in reference(args, "start", "%06x" % background, folder,
                                            str(FRAMES))]


def start_from_menu(driver):
    """"start" on the menu メニュー, as a click of the page's own that moves no
    pointer over the field; returns the presents before it."""
    before = driver.execute_script("return KorrandelPage.pictures.length")
    driver.execute_script("document.getElementById('ゲーム開始').click()")
    return before


def check_played(driver, after, desktop, what):
    """The page's presents after `after` run as the desktop's `desktop` do,
    from the first that equals its first."""
    script = ("const shown = KorrandelPage.pictures.slice(%d); const at = shown.indexOf(%d);"
              "return at >= 0 && shown.length >= at + %d ? shown.slice(at, at + %d) : null"
              % (after, desktop[0], len(desktop), len(desktop)))
    shown = wait_for(driver, script, LOAD_LIMIT, "the field of %s" % what)
    check(shown == desktop, "the field of %s differs from the desktop's: %r, %r" % (
        what, shown, desktop))


def sets_offered(driver):
    """The items of 面 as the page shows them: (text, checked, enabled)."""
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#set-list button'), (b) =>"
        " [b.textContent, b.getAttribute('aria-checked') === 'true', !b.disabled])")


def choose_set(driver, index):
    driver.find_element(By.ID, "menu-sets").click()
    driver.find_element(By.CSS_SELECTOR, "#set-list [data-set='%d']" % index).click()
    wait_for(driver, "return KorrandelSets.played === %d" % index, LOAD_LIMIT,
             "the set %d to be played" % index)


def case_sets_menu(driver, server, args):
    open_page(driver, server.url + "?trace&lang=en")
    offered = sets_offered(driver)
    check(offered == [["The shipped stages", True, True], ["heart", False, True],
                      ["sea", False, True], ["Open a set from a file…", False, True]],
          "面 offers %r" % offered)
    heart = desktop_start(driver, args, os.path.join(args.sets, "heart"))
    shipped = desktop_start(driver, args, args.maps)
    check(heart[0] != shipped[0], "the desktop draws heart's first stage as the shipped one")
    # Chosen on the title: the next start plays it.
    choose_set(driver, 1)
    check([item[1] for item in sets_offered(driver)] == [False, True, False, False],
          "面 checks %r" % sets_offered(driver))
    check_played(driver, start_from_menu(driver), heart, "heart's first stage")
    kept = driver.execute_script("return localStorage.getItem('korrandel-set')")
    check(kept == "heart", "the storage keeps %r" % kept)
    # Kept for the next visit, in Japanese this time.
    open_page(driver, server.url + "?trace&lang=ja")
    offered = sets_offered(driver)
    check(offered[0] == ["はじめからある面", False, True] and offered[1] == ["heart", True, True]
          and offered[3] == ["ファイルからセットを開く…", False, True],
          "面 offers %r after a reload" % offered)
    check_played(driver, start_from_menu(driver), heart, "heart's first stage after a reload")
    # Chosen in play: "option" first, then the set, whose first stage the
    # field shows behind the title.
    choose_set(driver, 2)
    wait_for(driver, "return !document.getElementById('Picture2').hidden && "
             "!document.getElementById('Frame1').hidden", LOAD_LIMIT, "the title and the panel")
    background = driver.execute_script("return KorrandelPage.background")
    switched = [int(word) for word in reference(
        args, "switch", "%06x" % background, os.path.join(args.sets, "heart"),
        os.path.join(args.sets, "sea"), str(FRAMES))]
    check(len(set(switched)) == 1, "the desktop's field moves behind the title: %r" % switched)
    at = driver.execute_script("return KorrandelPage.pictures.length")
    wait_for(driver, "return KorrandelPage.pictures.length > %d" % (at + 2), LOAD_LIMIT,
             "the field behind the title")
    last = driver.execute_script("return KorrandelPage.pictures[KorrandelPage.pictures.length - 1]")
    check(last == switched[-1], "behind the title the field is %d, the desktop's %d" % (
        last, switched[-1]))
    kept = driver.execute_script("return localStorage.getItem('korrandel-set')")
    check(kept == "sea", "the storage keeps %r" % kept)
    # The game left for the title is kept as a replay, whose end says only
    # its points, as the desktop's box does for a game that neither missed
    # nor won.
    replay = wait_for(driver, "const bytes = KorrandelPage.replays[1]; if (!bytes) return null;"
                      "let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
                      "return btoa(text)", LOAD_LIMIT, "the replay of the game left")
    path = os.path.join(args.scratch, "left.replay")
    with open(path, "wb") as file:
        file.write(base64.b64decode(replay))
    verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", path],
                              check=True, capture_output=True, text=True).stdout.strip()
    points = int(re.fullmatch(r"points (\d+), frames \d+", verified).group(1))
    open_file(driver, "replay-file", path)
    message = wait_for(driver, "return KorrandelPage.messages.find((m) => m.error || "
                       "m.title === 'リプレイ')", REPLAY_LIMIT, "the box at the replay's end")
    expected = "リプレイが {:,} 点で終わりました。".format(points)
    check(message["text"] == expected, "the box says %r, not %r" % (message["text"], expected))


def open_file(driver, chooser, path):
    """Gives the file at `path` to the page's hidden file chooser `chooser`."""
    element = driver.find_element(By.ID, chooser)
    driver.execute_script("arguments[0].hidden = false", element)
    element.send_keys(path)
    driver.execute_script("arguments[0].hidden = true", element)


def close_box(driver):
    driver.find_element(By.CSS_SELECTOR, "#message button").click()
    wait_for(driver, "return !document.getElementById('message').open", LOAD_LIMIT,
             "the box to close")


def check_map_words(args, maps, scratch):
    """What --check-maps says of the map that does not load among `maps`."""
    folder = os.path.join(scratch, "checked")
    os.makedirs(folder, exist_ok=True)
    for name, content in zip(MAPS, maps):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(content)
    said = subprocess.run([args.korrandel, "--check-maps", folder], capture_output=True,
                          text=True).stdout.splitlines()
    refused = [line for line in said if not re.match(r"men\d\.map: \d+ bricks", line)]
    check(len(refused) == 1, "--check-maps says %r" % said)
    return refused[0]


# The files that are no set the page can play. Columns: the file's name; its
# bytes, from the good set's file and maps, or the maps of a set when it is
# a set whose map does not load; what the box says in each language, None
# for the loader's words as --check-maps says them of those maps.
LINE_TOO_LONG = b"000000000\r\n"
BAD_SET_FILES = [
    ("broken.korrandel", lambda good, maps: [maps[0], LINE_TOO_LONG + maps[1], maps[2]], None),
    ("notes.txt", lambda good, maps: b"a shopping list\r\n",
     {"en": "Cannot import notes.txt: it is not a stage set exported by the editor",
      "ja": "notes.txt を読み込めません: エディタが書き出したステージセットではありません"}),
    ("cut.korrandel", lambda good, maps: good[:-5],
     {"en": "Cannot import cut.korrandel: it ends inside men3.map",
      "ja": "cut.korrandel を読み込めません: men3.map の途中で終わっています"}),
]


def case_set_file(driver, server, args, language):
    open_page(driver, server.url + "?trace&lang=" + language)
    folder = os.path.join(args.fixtures, "maps", "a-blue-brick")
    maps = read_maps(folder)
    good = set_file("gift", maps)
    gift = desktop_start(driver, args, folder)
    scratch = args.scratch
    path = os.path.join(scratch, "gift.korrandel")
    with open(path, "wb") as file:
        file.write(good)
    open_file(driver, "set-file", path)
    wait_for(driver, "return KorrandelSets.played === 3", LOAD_LIMIT, "the set opened")
    offered = sets_offered(driver)
    check(offered[3] == ["gift", True, True], "面 offers %r" % offered)
    for name, make, words in BAD_SET_FILES:
        bad = make(good, maps)
        if words is None:
            expected = check_map_words(args, bad, scratch)
            bad = set_file("gift", bad)
        else:
            expected = words[language]
        path = os.path.join(scratch, name)
        with open(path, "wb") as file:
            file.write(bad)
        boxes = driver.execute_script("return KorrandelPage.messages.length")
        open_file(driver, "set-file", path)
        message = wait_for(driver, "return KorrandelPage.messages[%d]" % boxes, LOAD_LIMIT,
                           "the refusal of %s" % name)
        check(message["text"] == expected and message["error"],
              "%s: the box says %r, not %r" % (name, message["text"], expected))
        close_box(driver)
        check(sets_offered(driver) == offered, "%s changed 面: %r" % (
            name, sets_offered(driver)))
    # The game goes on with the set it had, to its miss.
    check_played(driver, start_from_menu(driver), gift, "the set opened")
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    kept = wait_for(driver, "const bytes = KorrandelPage.replays[1]; if (!bytes) return null;"
                    "let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
                    "return btoa(text)", LOAD_LIMIT, "the game's replay")
    scored = driver.execute_script("return KorrandelPage.points")
    close_box(driver)
    # A game that scored asks its player's name for the table, once its box
    # has closed.
    if scored > 0:
        wait_for(driver, "return document.getElementById('name').open", LOAD_LIMIT,
                 "the name for the table")
        driver.find_element(By.CSS_SELECTOR, "#name button").click()
        close_table(driver)
    # Its replay is one of the set's three maps as the file holds them: the
    # desktop plays it on those maps, and so does the page, where it put them.
    path = os.path.join(scratch, "gift.replay")
    with open(path, "wb") as file:
        file.write(base64.b64decode(kept))
    verified = subprocess.run([args.korrandel, "--maps", folder, "--verify", path],
                              capture_output=True, text=True)
    check(verified.returncode == 0, "--verify refused the set's replay: %s" % verified.stderr)
    boxes = driver.execute_script("return KorrandelPage.messages.length")
    open_file(driver, "replay-file", path)
    message = wait_for(driver, "return KorrandelPage.messages.slice(%d).find("
                       "(m) => m.error || m.title === '%s')"
                       % (boxes, "リプレイ" if language == "ja" else "Replay"),
                       REPLAY_LIMIT, "the end of the set's replay")
    check(not message["error"], "the set's replay is refused: %r" % message["text"])


def tampered(args, scratch):
    path = os.path.join(scratch, "tampered.replay")
    subprocess.run([args.reference, "tamper", args.replay, "400", path], check=True)
    return path


def not_a_replay(args, scratch):
    path = os.path.join(scratch, "notes.replay")
    with open(path, "wb") as file:
        file.write(b"a shopping list\n")
    return path


# Columns: how the replay reaches the page ("url", "file"); the page's
# language; what makes the replay's file in the scratch folder.
REFUSED_REPLAYS = {
    "tampered-url": ("url", "en", tampered),
    "tampered-file-ja": ("file", "ja", tampered),
    "not-a-replay": ("file", "en", not_a_replay),
}


def translated(english, language, args):
    """The window's words for the records' `english` in `language`, from its
    translations: the text whose markers take what stands there."""
    if language == "en":
        return english
    texts = os.path.join(args.sources, "window", "translations", "korrandel_%s.ts" % language)
    for context in ElementTree.parse(texts).getroot().iter("context"):
        if context.findtext("name") != "Replay":
            continue
        for message in context.iter("message"):
            source = message.findtext("source")
            pattern = re.escape(source)
            pattern = re.sub(r"%(\d)", r"(?P<a\1>.+?)", pattern)
            found = re.fullmatch(pattern, english)
            if found:
                said = message.findtext("translation")
                for marker, value in found.groupdict().items():
                    said = said.replace("%" + marker[1:], value)
                return said
    raise Failure("no translation of %r" % english)


def check_title_plays(driver):
    wait_for(driver, "return !document.getElementById('Picture2').hidden && "
             "!document.getElementById('menu-sets').disabled", LOAD_LIMIT,
             "the title, 面 no longer greyed")
    # The presents counted so far are the replay's window's: the game's own
    # count from 1, and a game may end in its miss before long.
    before, boxes = driver.execute_script(
        "return [KorrandelPage.presents, KorrandelPage.messages.length]")
    press(driver, Keys.ENTER)
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "(KorrandelPage.presents !== %d || KorrandelPage.messages.length > %d)"
             % (before, boxes), LOAD_LIMIT, "a game to start on Enter")


def case_refused_replay(driver, server, args, how, language, make):
    path = make(args, args.scratch)
    name = os.path.basename(path)
    # --verify names the file as it is given: here by its name alone.
    verified = subprocess.run([args.korrandel, "--maps", os.path.abspath(args.maps),
                               "--verify", name], cwd=args.scratch, capture_output=True, text=True)
    check(verified.returncode != 0, "--verify played %s" % name)
    english = verified.stderr.strip()
    check(english.startswith("korrandel: "), "--verify said %r" % english)
    english = english[len("korrandel: "):]
    if how == "url":
        address = "fixture/" + name
        open_page(driver, server.url + "?lang=%s&replay=%s" % (language, address))
        expected = translated(english.replace(name, address), language, args)
    else:
        open_page(driver, server.url + "?lang=" + language)
        open_file(driver, "replay-file", path)
        expected = translated(english, language, args)
    message = wait_for(driver, "return KorrandelPage.messages.find((m) => m.error)",
                       REPLAY_LIMIT, "the replay's refusal")
    check(message["text"] == expected, "the box says %r, not %r" % (message["text"], expected))
    close_box(driver)
    check_title_plays(driver)


def case_replay_end(driver, server, args):
    verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", args.replay],
                              check=True, capture_output=True, text=True).stdout.strip()
    points = int(re.fullmatch(r"points (\d+), frames \d+", verified).group(1))
    open_page(driver, server.url + "?lang=en&replay=fixture/" + os.path.basename(args.replay))
    wait_for(driver, "return KorrandelSets.enabled === false && "
             "document.getElementById('menu-sets').disabled", LOAD_LIMIT, "面 greyed")
    message = wait_for(driver, "return KorrandelPage.messages.find((m) => m.title === 'Replay')",
                       REPLAY_LIMIT, "the box at the replay's end")
    expected = ("The replay has ended: the game was won with {:,} points, all three stages "
                "cleared.".format(points))
    check(message["text"] == expected, "the box says %r, not %r" % (message["text"], expected))
    check(not driver.execute_script("return document.getElementById('window').hidden"),
          "the page has ended under the box")
    close_box(driver)
    check_title_plays(driver)


def case_replay_end_missed(driver, server, args):
    open_page(driver, server.url + "?lang=ja")
    # On one of the game's own sets, which its replay finds here again.
    choose_set(driver, 1)
    press(driver, Keys.ENTER)
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    kept = wait_for(driver, "const bytes = KorrandelPage.replays[1]; if (!bytes) return null;"
                    "let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
                    "return btoa(text)", LOAD_LIMIT, "the game's replay")
    game_points = driver.execute_script("return KorrandelPage.points")
    close_box(driver)
    # Played without a key, the game breaks a few bricks before its miss, as
    # every time: it asks its player's name, and enters the table under its
    # set's name.
    check(game_points > 0, "the game scored nothing")
    wait_for(driver, "return document.getElementById('name').open", LOAD_LIMIT,
             "the name for the table")
    driver.find_element(By.CSS_SELECTOR, "#name button").click()
    wait_for(driver, "return KorrandelPage.scoresSaved", LOAD_LIMIT, "the table to be saved")
    close_table(driver)
    saved = driver.execute_script("return localStorage.getItem('korrandel-scores')")
    rows = [line.split("\t") for line in saved.split("\n") if line.startswith("row\t")]
    check(len(rows) == 1 and rows[0][2] == str(game_points) and rows[0][9] == "heart",
          "the table saved is %r" % saved)
    path = os.path.join(args.scratch, "missed.replay")
    with open(path, "wb") as file:
        file.write(base64.b64decode(kept))
    verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", path],
                              check=True, capture_output=True, text=True).stdout.strip()
    points = int(re.fullmatch(r"points (\d+), frames \d+", verified).group(1))
    boxes = driver.execute_script("return KorrandelPage.messages.length")
    open_file(driver, "replay-file", path)
    message = wait_for(driver, "return KorrandelPage.messages.slice(%d).find("
                       "(m) => m.title === 'リプレイ')" % boxes, REPLAY_LIMIT,
                       "the box at the replay's end")
    expected = "リプレイが終わりました: 1 面で {:,} 点のゲームオーバーです。".format(points)
    check(message["text"] == expected, "the box says %r, not %r" % (message["text"], expected))
    close_box(driver)
    check_title_plays(driver)


# Columns: the browser window's size; the zoom the field takes there.
WINDOW_SIZES = [((1200, 1200), 2), ((900, 800), 1)]


def case_centred(driver, server, args):
    open_page(driver, server.url)
    for (width, height), zoom in WINDOW_SIZES:
        driver.set_window_size(width, height)
        placed = wait_for(
            driver,
            "const view = document.documentElement;"
            "const box = document.getElementById('window').getBoundingClientRect();"
            "const client = document.getElementById('client').getBoundingClientRect();"
            "const zoom = client.width / 512;"
            "const left = Math.floor((view.clientWidth - box.width) / 2);"
            "const top = Math.floor((view.clientHeight - box.height) / 2);"
            "return zoom === %d && box.left === left && box.top === top ?"
            " {left, top, zoom, right: view.clientWidth - box.right,"
            "  bottom: view.clientHeight - box.bottom, clientLeft: client.left} : null" % zoom,
            LOAD_LIMIT, "the window centred at zoom %d in %dx%d" % (zoom, width, height))
        check(abs(placed["right"] - placed["left"]) <= 1 and
              abs(placed["bottom"] - placed["top"]) <= 1 and placed["top"] > 0,
              "the window is not centred: %r" % placed)
        check(placed["clientLeft"] == int(placed["clientLeft"]),
              "the field stands between two pixels: %r" % placed)
        rendering = driver.execute_script(
            "return getComputedStyle(document.getElementById('field')).imageRendering")
        check(rendering == "pixelated", "the field is drawn %r" % rendering)


CASES = {
    "sets-menu": case_sets_menu,
    "set-file-en": lambda d, s, a: case_set_file(d, s, a, "en"),
    "set-file-ja": lambda d, s, a: case_set_file(d, s, a, "ja"),
    "replay-end": case_replay_end,
    "replay-end-missed": case_replay_end_missed,
    "centred": case_centred,
}
for refused, (how, language, make) in REFUSED_REPLAYS.items():
    CASES[refused] = (lambda how, language, make: lambda d, s, a: case_refused_replay(
        d, s, a, how, language, make))(how, language, make)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("page", "reference", "korrandel", "maps", "sets", "replay", "fixtures",
                   "sources"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        args.scratch = scratch
        shutil.copy(args.replay, scratch)
        server = Server(args.page, scratch)
        driver = browser()
        try:
            CASES[args.case](driver, server, args)
        except Failure as failure:
            print("FAILED: %s" % failure, file=sys.stderr)
            return 1
        finally:
            driver.quit()
            server.close()
    print("passed: %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
