#!/usr/bin/env python3
"""The page's score table, zoom keys, gamepad and sound in a real browser,
as browser_test.py drives it (headless Chromium through chromedriver, on a
web server of the test's own on a free loopback port).

    page_controls_test.py CASE --page DIR --korrandel EXE --maps DIR --replay FILE

CASE is one of:
  table         the table of the browser's storage shows, as the desktop's,
                the best ten over all speeds and the best of each pair of
                speeds chosen below, with the desktop's columns, in either
                language
  table-replay  a game that enters the table shows with its row marked; the
                row's replay watched in the page ends with the row's points,
                and downloaded it is one the desktop's --verify plays to them;
                a long one (FILE) is left by Escape or the pad's B
  table-keys    a key held as the table opens and let go while it shows is
                let go for the game too
  zoom          Ctrl+Minus, Ctrl+Plus and Ctrl+0 change the field's
                whole-pixel scale, never the browser's own zoom; Ctrl+Plus
                stops at the largest that fits and says so; a smaller window
                takes a smaller zoom
  pad-everywhere  a gamepad opens the menu and chooses in it, works the
                settings panel, the score table, a message box and the name
                question, as the desktop's mapping says
  sound         after the first key the worklet plays the mixer's blocks:
                it has played some, and a sound of the game among them

Waits are for what the page says, with generous limits.
"""

import base64
import os
import re
import subprocess
import sys
import tempfile
import time

# The shared helpers, imported without leaving compiled files in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as page  # noqa: E402
from browser_test import LOAD_LIMIT, check, open_page, press, wait_for  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402


def row(id, points, bar, ball, stages=1, frames=3600, date=1799000000, replay="", name="テスト"):
    return "row\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t\t%s\n" % (
        id, points, bar, ball, stages, frames, date, replay, name)


def table_text(rows, player="テスト"):
    return "korrandel scores 3\nplayer\t%s\n%send\t%d\n" % (player, "".join(rows), len(rows))


def seed(driver, server, text, language="ja"):
    """The table `text` in the page's storage, and the page opened anew."""
    open_page(driver, server.url + "?lang=" + language)
    driver.execute_script("localStorage.clear(); localStorage.setItem('korrandel-scores', arguments[0])",
                          text)
    open_page(driver, server.url + "?lang=" + language)


def open_table(driver):
    driver.find_element(By.ID, "menu-scores").click()
    driver.find_element(By.ID, "scoreTable").click()
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT, "the table")


def shown_rows(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#score-rows tbody tr')).map("
        "(tr) => Array.from(tr.children).slice(0, 7).map((td) => td.textContent))")


def choose_speeds(driver, text):
    options = [o.text for o in driver.find_elements(By.CSS_SELECTOR, "#score-speeds option")]
    check(text in options, "no speeds %r among %r" % (text, options))
    driver.execute_script(
        "const s = document.getElementById('score-speeds');"
        "s.selectedIndex = arguments[0]; s.dispatchEvent(new Event('change'))", options.index(text))


def case_table(driver, server, args):
    # Twelve games at 4 / 4, whose best ten lead the table over all, and two
    # at 3 / 5 of fewer points, which only their own speeds show.
    fours = [row("f%d" % i, 1000 + 100 * i, 4, 4, frames=60 * (61 + i)) for i in range(12)]
    others = [row("o1", 500, 3, 5, stages=2, name="Other"), row("o2", 700, 3, 5, name="Third")]
    # (language, headline, all speeds, a pair of speeds, the columns)
    for language, headline, all_speeds, pair, headers in (
            ("ja", "ベスト10", "すべての速度", "バー速度 3、玉速度 5",
             ["順位", "名前", "得点", "面", "時間", "速度", "日付"]),
            ("en", "The best games", "All speeds", "Bar speed 3, ball speed 5",
             ["Rank", "Name", "Points", "Stages", "Time", "Speeds", "Date"])):
        seed(driver, server, table_text(fours + others), language)
        open_table(driver)
        said = driver.find_element(By.CSS_SELECTOR, "#scores .score-headline").text
        check(said == headline, "the headline is %r" % said)
        shown_headers = driver.execute_script(
            "return Array.from(document.querySelectorAll('#score-rows th')).slice(0, 7)"
            ".map((th) => th.textContent)")
        check(shown_headers == headers, "the columns are %r" % shown_headers)
        # (speeds chosen, the points of the rows, in rank order)
        for speeds, points in ((all_speeds, [2100 - 100 * i for i in range(10)]),
                               ("バー速度 4、玉速度 4" if language == "ja"
                                else "Bar speed 4, ball speed 4",
                                [2100 - 100 * i for i in range(10)]),
                               (pair, [700, 500])):
            choose_speeds(driver, speeds)
            rows = shown_rows(driver)
            check([int(r[2]) for r in rows] == points,
                  "%s at %r shows points %r" % (language, speeds, [r[2] for r in rows]))
            check([r[0] for r in rows] == [str(i + 1) for i in range(len(points))],
                  "the ranks are %r" % [r[0] for r in rows])
        rows = shown_rows(driver)
        check(rows[1][1:6] == ["Other", "500", "2", "1:00", "3 / 5"], "the row shows %r" % rows[1])
        check(rows[1][6] != "", "the row shows no date")
        driver.find_element(By.CSS_SELECTOR, "#scores form button").click()


def play_to_the_miss(driver):
    """A game at the keyboard left to its miss; the box of it closed."""
    driver.find_element(By.TAG_NAME, "body").click()
    press(driver, Keys.ENTER)
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    points = driver.execute_script("return KorrandelPage.points")
    check(points > 0, "the game missed with no points, so it enters no table")
    return points


def case_table_replay(driver, server, args):
    seed(driver, server, table_text([row("old", 5, 4, 4, name="Old")], player="Me"))
    points = play_to_the_miss(driver)
    driver.find_element(By.CSS_SELECTOR, "#message button").click()
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT,
             "the table after the game")
    headline = driver.find_element(By.CSS_SELECTOR, "#scores .score-headline").text
    check(headline == "%d 点でゲームオーバー。記録に入りました" % points, "the headline is %r" % headline)
    marked = driver.execute_script(
        "const tr = document.querySelector('#score-rows tr.marked');"
        "return tr && Array.from(tr.children).slice(0, 3).map((td) => td.textContent)")
    check(marked == ["1", "Me", str(points)], "the marked row is %r" % marked)
    # Downloaded, the desktop plays it to the row's points.
    with tempfile.TemporaryDirectory() as folder:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": folder})
        driver.find_element(By.CSS_SELECTOR, "#score-rows tr.marked .score-download").click()
        deadline = time.monotonic() + LOAD_LIMIT
        files = []
        while time.monotonic() < deadline:
            files = [f for f in os.listdir(folder) if f.endswith(".replay")]
            if files:
                break
            time.sleep(0.1)
        check(len(files) == 1, "the download folder holds %r" % os.listdir(folder))
        verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify",
                                   os.path.join(folder, files[0])], capture_output=True, text=True)
    check(verified.returncode == 0, "--verify refused the row's replay: %s" % verified.stderr)
    match = re.fullmatch(r"points (\d+), frames (\d+)", verified.stdout.strip())
    check(match is not None and int(match.group(1)) == points,
          "--verify said %r of a row of %d points" % (verified.stdout, points))
    # Watched over the table, it ends with the same points; the table is back.
    driver.find_element(By.CSS_SELECTOR, "#score-rows tr.marked .score-watch").click()
    end = wait_for(driver, "return KorrandelTable.watched", page.REPLAY_LIMIT,
                   "the replay watched to end")
    check(end["finished"] and end["points"] == points,
          "the replay watched ended %r, the row has %d points" % (end, points))
    wait_for(driver, "return !document.getElementById('watch').open && "
             "document.getElementById('scores').open", LOAD_LIMIT, "the table back")
    # A row whose replay is not kept offers none.
    old = driver.execute_script(
        "const tr = Array.from(document.querySelectorAll('#score-rows tr'))"
        ".find((t) => t.dataset.id === 'old');"
        "return tr && tr.querySelector('.score-watch').disabled")
    check(old is True, "the row with no replay offers one: %r" % old)
    # A long replay (the golden one, minutes of play) is left before its end
    # by Escape, and by the pad's B, as on the desktop.
    with open(args.replay, "rb") as file:
        golden = base64.b64encode(file.read()).decode()
    seed(driver, server, table_text([row("golden", 5000, 4, 4, replay="golden.replay")]))
    driver.execute_script("localStorage.setItem('korrandel-replay:golden.replay', arguments[0])",
                          golden)
    for how in ("Escape", "B"):
        open_table(driver)
        driver.find_element(By.CSS_SELECTOR, "#score-rows tr .score-watch").click()
        driver.switch_to.frame(driver.find_element(By.CSS_SELECTOR, "#watch iframe"))
        wait_for(driver, "return window.KorrandelPage && KorrandelPage.presents > 2", LOAD_LIMIT,
                 "the golden replay to play")
        if how == "Escape":
            press(driver, Keys.ESCAPE)
        else:
            # The table under the replay has no pad meanwhile: Y opens no menu.
            driver.switch_to.default_content()
            driver.execute_script(PAD)
            tap(driver, Y)
            check(driver.execute_script("return document.querySelector('.menu.open')") is None,
                  "Y opened the menu under the replay watched")
            check(driver.execute_script("return document.getElementById('watch').open"),
                  "the replay ended before its B")
            driver.switch_to.frame(driver.find_element(By.CSS_SELECTOR, "#watch iframe"))
            # Held until the replay has gone with its frame.
            driver.execute_script(PAD + "testPad.buttons[%d].pressed = true" % B)
        driver.switch_to.default_content()
        wait_for(driver, "return !document.getElementById('watch').open && "
                 "document.getElementById('scores').open", LOAD_LIMIT, how + " to leave the replay")
        check(driver.execute_script("return KorrandelTable.watched") is None,
              "the replay left by %s said it ended" % how)
        driver.find_element(By.CSS_SELECTOR, "#scores form button").click()


def case_table_keys(driver, server, args):
    open_page(driver, server.url)
    driver.find_element(By.TAG_NAME, "body").click()
    press(driver, Keys.ENTER)
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on Enter")
    # Right held as the table opens and let go while it shows: the bar
    # stands still after it, as on the desktop.
    start = driver.execute_script("return KorrandelPage.barX")
    ActionChains(driver).key_down(Keys.ARROW_RIGHT).perform()
    wait_for(driver, "return KorrandelPage.barX > %d" % start, LOAD_LIMIT, "the bar to move right")
    driver.find_element(By.ID, "menu-scores").click()
    driver.find_element(By.ID, "scoreTable").click()
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT, "the table")
    ActionChains(driver).key_up(Keys.ARROW_RIGHT).perform()
    driver.find_element(By.CSS_SELECTOR, "#scores form button").click()
    wait_for(driver, "return !document.getElementById('scores').open", LOAD_LIMIT, "the table to close")
    presents = driver.execute_script("return KorrandelPage.presents")
    wait_for(driver, "return KorrandelPage.presents > %d" % (presents + 2), LOAD_LIMIT, "a frame")
    stood = driver.execute_script("return KorrandelPage.barX")
    wait_for(driver, "return KorrandelPage.presents > %d" % (presents + 40), LOAD_LIMIT, "frames")
    moved = driver.execute_script("return KorrandelPage.barX")
    check(moved == stood, "the bar went from %d to %d after the table, Right let go" % (stood, moved))


def client_width(driver):
    return driver.execute_script("return document.getElementById('client').getBoundingClientRect().width")


def ctrl(driver, key):
    ActionChains(driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()


def case_zoom(driver, server, args):
    open_page(driver, server.url + "?lang=ja")
    driver.execute_script("localStorage.clear()")
    driver.set_window_size(1200, 1200)
    open_page(driver, server.url + "?lang=ja")
    driver.execute_script(
        "window.zoomKeys = []; addEventListener('keydown', (e) => {"
        " if (e.ctrlKey && e.key !== 'Control') zoomKeys.push(e.defaultPrevented); }, true)")
    driver.find_element(By.TAG_NAME, "body").click()
    largest = driver.execute_script("return KorrandelZoom.largest()")
    check(largest >= 2, "a window of 1200 pixels fits only ×%d" % largest)
    check(client_width(driver) == 512 * largest, "the page starts at %r pixels" % client_width(driver))
    rendering = driver.execute_script("return getComputedStyle(document.getElementById('field')).imageRendering")
    check(rendering == "pixelated", "the field is drawn %r" % rendering)
    # (keys, the field's width after them)
    for keys, width in ((["-"], 512 * (largest - 1)), (["-"] * 5, 512), (["+"], 1024),
                        (["="] * 5, 512 * largest), (["0"], 512 * largest), (["-", "0"], 512 * largest)):
        for key in keys:
            ctrl(driver, key)
        wait_for(driver, "return document.getElementById('client').getBoundingClientRect().width"
                 " === %d" % width, LOAD_LIMIT, "the field %d wide after Ctrl+%s" % (width, keys))
    check(driver.execute_script("return KorrandelZoom.noticeShown()") is False,
          "the notice stays after Ctrl+0")
    ctrl(driver, "+")
    wait_for(driver, "return KorrandelZoom.noticeShown()", LOAD_LIMIT, "the notice of the largest")
    said = driver.execute_script("return KorrandelZoom.noticeText()")
    expected = ("この画面では ×%d が最大の拡大です" % largest if largest < 4
                else "×4 が最大の拡大です")
    check(said == expected, "the notice says %r" % said)
    check(client_width(driver) == 512 * largest, "Ctrl+Plus went beyond the largest")
    prevented = driver.execute_script("return zoomKeys")
    check(prevented and all(prevented), "the browser had the zoom keys: %r" % prevented)
    check(driver.execute_script("return window.devicePixelRatio") == 1,
          "the browser's own zoom changed")
    # A smaller window, a smaller zoom; the choice stays for a larger one.
    driver.set_window_size(700, 700)
    wait_for(driver, "return document.getElementById('client').getBoundingClientRect().width === 512",
             LOAD_LIMIT, "×1 in a small window")
    driver.set_window_size(1200, 1200)
    wait_for(driver, "return document.getElementById('client').getBoundingClientRect().width === %d"
             % (512 * largest), LOAD_LIMIT, "the zoom back in a larger window")


PAD = ("window.testPad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],"
       "  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};"
       "Object.defineProperty(navigator, 'getGamepads', {value: () => [window.testPad]});")
A, B, X, Y, START, UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3, 9, 12, 13, 14, 15


def tap(driver, button):
    """A press of `button`, held until the page has read it, then let go."""
    driver.execute_script("testPad.buttons[%d].pressed = true; window.padSeen = false;"
                          "requestAnimationFrame(() => requestAnimationFrame(() => "
                          "requestAnimationFrame(() => { padSeen = true; })))" % button)
    wait_for(driver, "return padSeen", LOAD_LIMIT, "the pad to be read")
    driver.execute_script("testPad.buttons[%d].pressed = false; window.padSeen = false;"
                          "requestAnimationFrame(() => requestAnimationFrame(() => "
                          "requestAnimationFrame(() => { padSeen = true; })))" % button)
    wait_for(driver, "return padSeen", LOAD_LIMIT, "the pad to be read")


def focused(driver):
    return driver.execute_script("return document.activeElement.id")


def case_pad_everywhere(driver, server, args):
    seed(driver, server, table_text([row("a", 900, 4, 4, name="A"), row("b", 800, 5, 3, name="B")],
                                    player=""))
    driver.execute_script(PAD)
    # Y opens メニュー with "start" chosen; Down goes to "option", A chooses it.
    tap(driver, Y)
    wait_for(driver, "return document.querySelector('.menu.open') !== null", LOAD_LIMIT, "the menu")
    check(focused(driver) == "ゲーム開始", "the menu opened on %r" % focused(driver))
    tap(driver, DOWN)
    check(focused(driver) == "設定変更", "Down went to %r" % focused(driver))
    tap(driver, A)
    wait_for(driver, "return !document.getElementById('Frame1').hidden", LOAD_LIMIT, "the panel")
    # The panel: the first press takes it; the D-pad steps the speeds.
    tap(driver, DOWN)
    check(focused(driver) == "Text1", "the panel's first press went to %r" % focused(driver))
    tap(driver, RIGHT)
    tap(driver, RIGHT)
    tap(driver, DOWN)
    tap(driver, LEFT)
    speeds = driver.execute_script("return [Text1.value, Text2.value]")
    check(speeds == ["6", "3"], "the D-pad left the speeds at %r" % speeds)
    tap(driver, DOWN)
    check(focused(driver) == "Command1", "Down went to %r" % focused(driver))
    tap(driver, DOWN)
    check(focused(driver) == "Text1", "Down from the button went to %r" % focused(driver))
    # B closes it as 設定終了 does.
    tap(driver, B)
    wait_for(driver, "return document.getElementById('Frame1').hidden", LOAD_LIMIT,
             "B to close the panel")
    # The menu beside: スコア's ベスト10, and the table worked from the pad.
    tap(driver, Y)
    tap(driver, RIGHT)
    check(focused(driver) == "scoreTable", "Right in the menu went to %r" % focused(driver))
    tap(driver, A)
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT, "the table")
    check(driver.execute_script("return document.querySelector('.menu.open')") is None,
          "the menu stayed open")
    tap(driver, UP)
    check(focused(driver) == "score-rows", "Up from the button went to %r" % focused(driver))
    tap(driver, UP)
    check(focused(driver) == "score-speeds", "Up from the rows went to %r" % focused(driver))
    tap(driver, RIGHT)
    rows = shown_rows(driver)
    check([r[2] for r in rows] == ["900"], "the next speeds show %r" % rows)
    tap(driver, B)
    wait_for(driver, "return !document.getElementById('scores').open", LOAD_LIMIT,
             "B to close the table")
    # A game at the speeds the pad set, to its miss: A closes its box, the
    # name question comes, and B cancels it: the row has no name.
    tap(driver, START)
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    tap(driver, A)
    wait_for(driver, "return document.getElementById('name').open", LOAD_LIMIT,
             "A to close the box, and the name question")
    driver.find_element(By.ID, "player").send_keys("Typed")
    tap(driver, B)
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT,
             "the table after the name question")
    saved = driver.execute_script("return localStorage.getItem('korrandel-scores')")
    check("Typed" not in saved and "player\t\n" in saved, "B kept a name: %r" % saved)
    tap(driver, A)
    wait_for(driver, "return !document.getElementById('scores').open", LOAD_LIMIT,
             "A to close the table")
    # Asked again at the next game, in which the stick full left moves the
    # bar: X empties it and A confirms the name typed.
    tap(driver, START)
    wait_for(driver, "return document.getElementById('Picture2').hidden", LOAD_LIMIT,
             "the next game")
    begun = driver.execute_script("return KorrandelPage.barX")
    driver.execute_script("testPad.axes[0] = -1")
    wait_for(driver, "return KorrandelPage.barX < %d" % begun, LOAD_LIMIT,
             "the stick full left to move the bar")
    driver.execute_script("testPad.axes[0] = 0")
    wait_for(driver, "return KorrandelPage.messages.filter((m) => m.text === 'Game Over')"
             ".length === 2", LOAD_LIMIT, "the next game to end")
    tap(driver, A)
    wait_for(driver, "return document.getElementById('name').open", LOAD_LIMIT,
             "the name question again")
    driver.find_element(By.ID, "player").send_keys("Typed")
    tap(driver, X)
    check(driver.execute_script("return player.value") == "", "X left the name")
    driver.find_element(By.ID, "player").send_keys("Pad")
    tap(driver, A)
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT,
             "the table after the name")
    saved = driver.execute_script("return localStorage.getItem('korrandel-scores')")
    rows = [line.split("\t") for line in saved.split("\n") if line.startswith("row\t")]
    check(any(r[-1] == "Pad" and (r[3], r[4]) == ("6", "3") for r in rows),
          "the table saved is %r" % saved)
    tap(driver, A)
    wait_for(driver, "return !document.getElementById('scores').open", LOAD_LIMIT,
             "A to close the table")


def case_sound(driver, server, args):
    open_page(driver, server.url)
    driver.find_element(By.TAG_NAME, "body").click()
    press(driver, Keys.ENTER)
    wait_for(driver, "return KorrandelPage.audio.state === 'running' && "
             "KorrandelPage.soundWay === 'worklet' && KorrandelPage.soundPlayed > 0",
             LOAD_LIMIT, "the worklet to play after the first key")
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    wait_for(driver, "return KorrandelPage.loudest > 0", LOAD_LIMIT,
             "a sound of the game in the blocks the worklet played")


CASES = {"table": case_table, "table-replay": case_table_replay, "table-keys": case_table_keys,
         "zoom": case_zoom,
         "pad-everywhere": case_pad_everywhere, "sound": case_sound}


def main():
    return page.run(CASES, ("page", "korrandel", "maps", "replay"), lambda args: args.page)


if __name__ == "__main__":
    sys.exit(main())
