#!/usr/bin/env python3
"""The game's page in a real browser: headless Chromium driven through
chromedriver, on a web server of the test's own on a free loopback port.

    browser_test.py CASE --page DIR --reference EXE --korrandel EXE
                    --maps DIR --sets DIR --replay FILE

CASE is one of:
  title      the title picture the page shows equals the desktop's, pixel for pixel
  keys       Enter starts a game; Right and Left move the bar; its sounds are
             heard through Web Audio; the game, kept
             as a replay for download as it ends, is one the desktop's
             --verify plays to the same end
  pointer    a click on the title starts a game; the bar follows the pointer
             over the field to either side
  pad        a gamepad (the Gamepad API's, played by the test): Start on the
             title starts a game, the D-pad moves the bar, Start pauses
  help       F1 shows the help band and pauses a game in play, F1 again
             plays on; M turns the sound off; F10 opens the menu, whose
             "option" the arrow keys and Enter choose
  scores     the score table in the browser's storage, in the desktop's
             text, shows on the menu スコア; a game that scores enters it
  bad-input  a speed box that is no number gives the desktop's message, titled
             as the desktop titles it; "exit" then leaves the page on the
             screen that says the game has ended
  replay     the golden replay played in the page (?replay=) ends with the
             desktop's summary, and every field picture on the way equals the
             desktop's

Waits are for what the page says (KorrandelPage), with generous limits.
"""

import argparse
import base64
import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# Outer limits only: the machine may be loaded by other builds.
LOAD_LIMIT = 600  # seconds: an outer limit only, for a loaded machine
REPLAY_LIMIT = 1200  # seconds: the golden replay is over two minutes of play


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Server:
    """The page's folder on 127.0.0.1 at a free port; /fixture/ serves one
    more folder (the replay's)."""

    def __init__(self, page, fixtures):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                if path.startswith("/fixture/"):
                    name = os.path.basename(path.split("?")[0])
                    return os.path.join(fixtures, name)
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=page)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("KORRANDEL_CHROMIUM", "/usr/bin/chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1200,1200",
                     "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding",
                     "--disable-backgrounding-occluded-windows",
                     "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(argument)
    service = Service(os.environ.get("KORRANDEL_CHROMEDRIVER", "/usr/bin/chromedriver"))
    return webdriver.Chrome(service=service, options=options)


def wait_for(driver, script, limit, what):
    """Polls `script` until it returns something true; returns that."""
    try:
        return WebDriverWait(driver, limit, poll_frequency=0.1).until(
            lambda d: d.execute_script(script))
    except Exception as error:
        errors = [entry["message"] for entry in driver.get_log("browser")
                  if entry["level"] == "SEVERE"]
        raise Failure("waited in vain for %s%s (%s)" % (
            what, "; the page said: " + "; ".join(errors) if errors else "", error))


def open_page(driver, url):
    driver.get(url)
    # The program has loaded and its window has opened on the title.
    wait_for(driver, "return window.KorrandelPage && KorrandelPage.background !== undefined",
             LOAD_LIMIT, "the game to start")


def press(driver, key):
    ActionChains(driver).key_down(key).pause(0.05).key_up(key).perform()


def case_title(driver, server, args):
    open_page(driver, server.url)
    background = wait_for(driver, "return KorrandelPage.background", LOAD_LIMIT, "the background")
    page = base64.b64decode(driver.execute_script("return KorrandelPage.picture()"))
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "title.rgba")
        subprocess.run([args.reference, "title", "%06x" % background, out], check=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        with open(out, "rb") as file:
            desktop = file.read()
    check(len(page) == len(desktop) == 512 * 512 * 4,
          "pictures of %d and %d bytes" % (len(page), len(desktop)))
    if page != desktop:
        first = next(i for i in range(len(page)) if page[i] != desktop[i]) // 4
        differing = sum(1 for i in range(0, len(page), 4) if page[i:i + 4] != desktop[i:i + 4])
        raise Failure("the title differs in %d pixels, first at (%d, %d): page %s, desktop %s" % (
            differing, first % 512, first // 512, page[first * 4:first * 4 + 4].hex(),
            desktop[first * 4:first * 4 + 4].hex()))


def case_keys(driver, server, args):
    open_page(driver, server.url)
    body = driver.find_element(By.TAG_NAME, "body")
    body.click()
    press(driver, Keys.ENTER)
    # The title has gone and the frames run.
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on Enter")
    start = driver.execute_script("return KorrandelPage.barX")
    actions = ActionChains(driver)
    actions.key_down(Keys.ARROW_RIGHT).perform()
    wait_for(driver, "return KorrandelPage.barX > %d" % start, LOAD_LIMIT,
             "the bar to move right from %d" % start)
    ActionChains(driver).key_up(Keys.ARROW_RIGHT).perform()
    right = driver.execute_script("return KorrandelPage.barX")
    ActionChains(driver).key_down(Keys.ARROW_LEFT).perform()
    wait_for(driver, "return KorrandelPage.barX < %d" % right, LOAD_LIMIT,
             "the bar to move left from %d" % right)
    ActionChains(driver).key_up(Keys.ARROW_LEFT).perform()
    # The ball is missed in the end; the game is kept as its box opens.
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    wait_for(driver, "return KorrandelPage.loudest > 0", LOAD_LIMIT, "a sound of the game")
    kept = wait_for(driver, "const bytes = KorrandelPage.replays[1]; if (!bytes) return null;"
                    "let text = ''; for (const b of bytes) text += String.fromCharCode(b);"
                    "return btoa(text)", LOAD_LIMIT, "the game's replay")
    with tempfile.TemporaryDirectory() as scratch:
        replay = os.path.join(scratch, "korrandel-game-1.replay")
        with open(replay, "wb") as file:
            file.write(base64.b64decode(kept))
        verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", replay],
                                  capture_output=True, text=True)
    check(verified.returncode == 0, "--verify refused the page's replay: %s" % verified.stderr)
    check(re.fullmatch(r"points \d+, frames \d+", verified.stdout.strip()) is not None,
          "--verify said %r" % verified.stdout)


def pointer_at(driver, field_x, field_y):
    """Moves the mouse to the field's pixel (field_x, field_y)."""
    left, top, zoom = driver.execute_script(
        "const r = document.getElementById('client').getBoundingClientRect();"
        "return [r.left, r.top, r.width / 512];")
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(int(left + (field_x + 0.5) * zoom),
                                            int(top + (field_y + 0.5) * zoom))
    actions.perform()
    return actions


def case_pointer(driver, server, args):
    open_page(driver, server.url)
    # A click on the title is the Enter that starts a game.
    actions = pointer_at(driver, 300, 300)
    actions.pointer_action.click()
    actions.perform()
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on a click")
    start = driver.execute_script("return KorrandelPage.barX")
    pointer_at(driver, 480, 400)
    wait_for(driver, "return KorrandelPage.barX > %d" % start, LOAD_LIMIT,
             "the bar to follow the pointer right from %d" % start)
    pointer_at(driver, 40, 400)
    wait_for(driver, "return KorrandelPage.barX < %d" % start, LOAD_LIMIT,
             "the bar to follow the pointer left")


def case_touch(driver, server, args):
    """A finger, as a phone's: a tap on the title starts a game, and a finger
    laid on the field and drawn across it leads the bar as the mouse does."""
    open_page(driver, server.url)
    left, top, zoom = driver.execute_script(
        "const r = document.getElementById('client').getBoundingClientRect();"
        "return [r.left, r.top, r.width / 512];")

    def at(field_x, field_y):
        return int(left + (field_x + 0.5) * zoom), int(top + (field_y + 0.5) * zoom)

    def finger():
        return ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))

    tap = finger()
    tap.pointer_action.move_to_location(*at(300, 300))
    tap.pointer_action.pointer_down()
    tap.pointer_action.pointer_up()
    tap.perform()
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on a tap")
    start = driver.execute_script("return KorrandelPage.barX")
    for towards, compare, said in ((480, ">", "right"), (40, "<", "left")):
        drag = finger()
        drag.pointer_action.move_to_location(*at(256, 400))
        drag.pointer_action.pointer_down()
        drag.pointer_action.move_to_location(*at(towards, 400))
        drag.perform()
        wait_for(driver, "return KorrandelPage.barX %s %d" % (compare, start), LOAD_LIMIT,
                 "the bar to follow the finger %s from %d" % (said, start))
        lift = finger()
        lift.pointer_action.pointer_up()
        lift.perform()


def case_pad(driver, server, args):
    open_page(driver, server.url)
    driver.execute_script(
        "window.testPad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],"
        "  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};"
        "Object.defineProperty(navigator, 'getGamepads', {value: () => [window.testPad]});")

    def button(index, down):
        driver.execute_script("testPad.buttons[%d].pressed = %s" % (index, "true" if down else "false"))

    start, right = 9, 15
    button(start, True)
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on the pad's Start")
    button(start, False)
    begun = driver.execute_script("return KorrandelPage.barX")
    button(right, True)
    wait_for(driver, "return KorrandelPage.barX > %d" % begun, LOAD_LIMIT,
             "the bar to move right on the D-pad")
    button(right, False)
    button(start, True)
    wait_for(driver, "return !document.getElementById('pause').hidden", LOAD_LIMIT,
             "Start to pause the game")
    button(start, False)


def case_help(driver, server, args):
    open_page(driver, server.url)
    press(driver, Keys.ENTER)
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", LOAD_LIMIT, "a game to start on Enter")
    press(driver, Keys.F1)
    wait_for(driver, "return !document.getElementById('help').hidden && KorrandelPage.isPaused",
             LOAD_LIMIT, "the help, pausing the game")
    held = driver.execute_script("return KorrandelPage.presents")
    press(driver, Keys.F1)
    wait_for(driver, "return document.getElementById('help').hidden && !KorrandelPage.isPaused "
             "&& KorrandelPage.presents > %d" % held, LOAD_LIMIT, "the game to play on")
    press(driver, "m")
    wait_for(driver, "return KorrandelPage.muted === true", LOAD_LIMIT, "the sound to go off")
    # The menu from the keyboard: "option" brings the title and the panel back.
    press(driver, Keys.F10)
    press(driver, Keys.ARROW_DOWN)
    focused = driver.execute_script("return document.activeElement.id")
    check(focused == "設定変更", "Down in the open menu went to %r" % focused)
    press(driver, Keys.ENTER)
    wait_for(driver, "return !document.getElementById('Picture2').hidden && "
             "!document.getElementById('Frame1').hidden", LOAD_LIMIT, "\"option\" from the keys")


def case_scores(driver, server, args):
    open_page(driver, server.url + "?lang=ja")
    table = ("korrandel scores 3\nplayer\tテスト\n"
             "row\tfirst\t1230\t4\t4\t2\t5000\t1799000000\t\t\tテスト\nend\t1\n")
    driver.execute_script("localStorage.setItem('korrandel-scores', arguments[0])", table)
    open_page(driver, server.url + "?lang=ja")
    driver.find_element(By.ID, "menu-scores").click()
    driver.find_element(By.ID, "scoreTable").click()
    wait_for(driver, "return document.getElementById('scores').open", LOAD_LIMIT, "the best games")
    cells = [cell.text for cell in driver.find_elements(By.CSS_SELECTOR, "#scores tbody td")]
    check(cells[:6] == ["1", "テスト", "1230", "2", "1:23", "4 / 4"], "the table shows %r" % cells)
    driver.find_element(By.CSS_SELECTOR, "#scores form button").click()
    # A game to its miss; once its box has closed, a game that scored is in the table.
    press(driver, Keys.ENTER)
    wait_for(driver, "return KorrandelPage.messages.some((m) => m.text === 'Game Over')",
             LOAD_LIMIT, "the game to end")
    points = driver.execute_script("return KorrandelPage.points")
    driver.find_element(By.CSS_SELECTOR, "#message button").click()
    if points > 0:
        wait_for(driver, "return KorrandelPage.scoresSaved", LOAD_LIMIT, "the table to be saved")
        saved = driver.execute_script("return localStorage.getItem('korrandel-scores')")
        rows = [line.split("\t") for line in saved.split("\n") if line.startswith("row\t")]
        check(len(rows) == 2 and any(row[2] == str(points) and row[-1] == "テスト" for row in rows),
              "the table saved is %r" % saved)


def case_bad_input(driver, server, args):
    open_page(driver, server.url + "?lang=ja")
    # "option" on the menu, as the player does, then a bar speed that is no number.
    driver.find_element(By.ID, "menu-main").click()
    driver.find_element(By.ID, "設定変更").click()
    wait_for(driver, "return !document.getElementById('Frame1').hidden", LOAD_LIMIT,
             "the settings panel")
    box = driver.find_element(By.ID, "Text1")
    box.clear()
    box.send_keys("abc")
    driver.find_element(By.ID, "Command1").click()
    wait_for(driver, "return document.getElementById('Frame1').hidden", LOAD_LIMIT,
             "the settings panel to close")
    driver.find_element(By.ID, "menu-main").click()
    driver.find_element(By.ID, "ゲーム開始").click()
    message = wait_for(driver, "return KorrandelPage.messages[0]", LOAD_LIMIT,
                       "the start's refusal")
    check(message["title"] == "Korrandel", "the box's title is %r" % message["title"])
    expected = "バー速度: 「abc」は -32768 から 32767 までの数ではありません"
    check(message["text"] == expected, "the box says %r, not %r" % (message["text"], expected))
    shown = driver.find_element(By.CSS_SELECTOR, "#message .box-text").text
    check(shown == expected, "the dialog shows %r" % shown)
    # Dismissed, the title is back and a good speed starts the game.
    driver.find_element(By.CSS_SELECTOR, "#message button").click()
    check(not driver.execute_script("return document.getElementById('Picture2').hidden"),
          "the title picture is gone after the refusal")
    driver.find_element(By.ID, "menu-main").click()
    driver.find_element(By.ID, "終了").click()
    wait_for(driver, "return !document.getElementById('ended').hidden && "
             "document.getElementById('window').hidden", LOAD_LIMIT, "the end of the game")
    said = driver.find_element(By.ID, "ended").text
    check(said == "ゲームは終わりました。", "the page ends with %r" % said)


def case_replay(driver, server, args):
    verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", args.replay],
                              check=True, capture_output=True, text=True).stdout.strip()
    match = re.fullmatch(r"points (\d+), frames (\d+)", verified)
    check(match is not None, "--verify said %r" % verified)
    points, frames = int(match.group(1)), int(match.group(2))
    open_page(driver, server.url + "?trace&replay=fixture/" + os.path.basename(args.replay))
    # Its end, or the box of an error that stops it.
    end = wait_for(driver, "return KorrandelPage.replayEnd || "
                   "KorrandelPage.messages.find((m) => m.error)", REPLAY_LIMIT, "the replay's end")
    check("finished" in end, "the replay stopped: %r" % end)
    check(end["finished"], "the replay did not play out: %r, boxes %r" % (
        end, driver.execute_script("return KorrandelPage.messages")))
    check((end["points"], end["frames"]) == (points, frames),
          "the page ended with points %d, frames %d; the desktop with points %d, frames %d" % (
              end["points"], end["frames"], points, frames))
    background = driver.execute_script("return KorrandelPage.background")
    pictures = driver.execute_script("return KorrandelPage.pictures")
    reference = subprocess.run([args.reference, "replay", "%06x" % background, args.maps,
                                args.sets, args.replay],
                               check=True, capture_output=True, text=True).stdout.split("\n")
    summary = [line for line in reference if line.startswith("points")]
    check(summary == [verified], "the reference ended with %r" % summary)
    desktop = [int(line) for line in reference if line and not line.startswith("points")]
    check(len(pictures) == len(desktop),
          "%d pictures in the page, %d on the desktop" % (len(pictures), len(desktop)))
    for index, (mine, theirs) in enumerate(zip(pictures, desktop)):
        check(mine == theirs, "present %d differs from the desktop's" % index)


CASES = {"title": case_title, "keys": case_keys, "pointer": case_pointer, "touch": case_touch,
         "pad": case_pad,
         "help": case_help, "scores": case_scores, "bad-input": case_bad_input,
         "replay": case_replay}


def run(cases, options, fixtures):
    """Runs the case of `cases` named on the command line, which gives each of
    `options`; the server's /fixture/ serves the folder `fixtures(args)`."""
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    for option in options:
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    server = Server(args.page, fixtures(args))
    driver = browser()
    try:
        cases[args.case](driver, server, args)
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        driver.quit()
        server.close()
    print("passed: %s" % args.case)
    return 0


def main():
    return run(CASES, ("page", "reference", "korrandel", "maps", "sets", "replay"),
               lambda args: os.path.dirname(os.path.abspath(args.replay)))


if __name__ == "__main__":
    sys.exit(main())
