#!/usr/bin/env python3
"""The score board as a player meets it in a browser, from end to end.

    board_browser_test.py --board EXE --korrandel EXE --maps DIR --page DIR
                          --golden FILE --make-tampered EXE

The real korrandel-board, started by the test on a free loopback port with a
SQLite database in a scratch folder and the game's page (built by emscripten)
under /play/, is sent a game won on the desktop (the golden replay) and the
same game tampered. Once their receipts say so, the first is verified and
the second refused as out of step. Headless Chromium, driven through
chromedriver, then reads the board's page at /: the winner's row shows its
name and the points the desktop's --verify gives; the tampered game is
nowhere. The row's replay link downloads a file that --verify accepts with
those points; its play link opens the page, which plays the replay to its
end with the same points and frames, under the board's own security policy
and with the program served as application/wasm.

Waits are for what the board and the page say, with generous outer limits.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

# Outer limits only: the machine may be loaded by other builds.
START_LIMIT = 300  # seconds for the board to listen
SETTLE_LIMIT = 600  # seconds for a receipt to stop saying "waiting"
LOAD_LIMIT = 600  # seconds for a page to load
REPLAY_LIMIT = 1200  # seconds: the golden replay is over two minutes of play

WINNER = "Desktop <winner> & co"


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def verify(args, replay):
    """The desktop's --verify of `replay`: (points, frames)."""
    verified = subprocess.run([args.korrandel, "--maps", args.maps, "--verify", replay],
                              capture_output=True, text=True)
    check(verified.returncode == 0, "--verify refused %s: %s" % (replay, verified.stderr))
    match = re.fullmatch(r"points (\d+), frames (\d+)", verified.stdout.strip())
    check(match is not None, "--verify said %r" % verified.stdout)
    return int(match.group(1)), int(match.group(2))


class Board:
    """korrandel-board on 127.0.0.1 at a free port, its data in `folder`."""

    def __init__(self, args, folder):
        # The limiter of requests an address makes is the board's own test's;
        # here it would only hold the page's loading back.
        self.process = subprocess.Popen(
            [args.board, "--data", os.path.join(folder, "data"), "--listen", "127.0.0.1:0",
             "--page", args.page, "--requests-per-minute", "1000000"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, cwd=folder)
        line = self.process.stdout.readline()
        match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if match is None:
            self.close()
            raise Failure("the board did not listen: %r %r" % (line, self.process.stderr.read()))
        self.url = "http://127.0.0.1:%s" % match.group(1)

    def request(self, path, body=None):
        """(status, body) of a GET, or of a POST of `body`."""
        request = urllib.request.Request(self.url + path, data=body,
                                         method="GET" if body is None else "POST")
        try:
            with urllib.request.urlopen(request, timeout=START_LIMIT) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def send(self, bytes_, name):
        """Sends a replay as `name`'s; its receipt's path."""
        status, body = self.request("/replays?name=" + urllib.parse.quote(name), bytes_)
        check(status == 202, "the board answered %d to a replay: %r" % (status, body))
        return json.loads(body)["receipt"]

    def settled(self, receipt):
        """The receipt once it no longer says "waiting"."""
        until = time.monotonic() + SETTLE_LIMIT
        while True:
            status, body = self.request(receipt)
            said = json.loads(body)
            if said.get("state") != "waiting" or time.monotonic() > until:
                return said
            # The next look at the receipt, not a wait for it to change.
            time.sleep(0.1)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=START_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def browser(downloads):
    options = webdriver.ChromeOptions()
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.binary_location = os.environ.get("KORRANDEL_CHROMIUM", "/usr/bin/chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1200,1200",
                     "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding",
                     "--disable-backgrounding-occluded-windows",
                     "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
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


def row_of(driver, name):
    """The cells of the first row of the board's page whose name is `name`."""
    for row in driver.find_elements(By.CSS_SELECTOR, "tr"):
        cells = row.find_elements(By.TAG_NAME, "td")
        if len(cells) > 1 and cells[1].text == name:
            return cells
    raise Failure("no row of %r on the board's page: %r" % (
        name, driver.find_element(By.TAG_NAME, "body").text))


def downloaded_file(folder):
    """The one file downloaded into `folder`, once the browser has finished it."""
    until = time.monotonic() + LOAD_LIMIT
    while True:
        # Chromium writes into a hidden file, then into NAME.crdownload, and
        # renames that to NAME once the whole file is there.
        names = os.listdir(folder)
        done = [name for name in names
                if not name.startswith(".") and not name.endswith(".crdownload")]
        if done:
            check(len(done) == 1, "more than one file downloaded: %r" % done)
            return os.path.join(folder, done[0])
        check(time.monotonic() < until, "no download finished, only %r" % names)
        # The next look at the folder, not a wait for it to change.
        time.sleep(0.1)


def fetched(driver, url):
    """The status and type of what the browser fetches at `url`, as the page it is on."""
    driver.set_script_timeout(LOAD_LIMIT)
    said = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "fetch(arguments[0]).then(async (answer) => {"
        "  await answer.arrayBuffer();"
        "  done({status: answer.status, type: answer.headers.get('Content-Type')});"
        "}).catch((error) => done({error: String(error)}));", url)
    check("error" not in said, "the browser could not fetch %s: %s" % (url, said.get("error")))
    return said


def run(args, scratch):
    points, frames = verify(args, args.golden)
    golden = open(args.golden, "rb").read()
    tampered_file = os.path.join(scratch, "tampered.replay")
    subprocess.run([args.make_tampered, args.golden, tampered_file], check=True)
    tampered = open(tampered_file, "rb").read()

    board = Board(args, scratch)
    driver = None
    try:
        won = board.send(golden, WINNER)
        cheat = board.send(tampered, "mallory")
        said = board.settled(won)
        check(said["state"] == "verified", "the won game's receipt says %r" % said)
        said = board.settled(cheat)
        check(said["state"] == "refused" and "out of step at frame 1000" in said["reason"],
              "the tampered game's receipt says %r" % said)

        downloads = os.path.join(scratch, "downloads")
        os.mkdir(downloads)
        driver = browser(downloads)
        driver.set_page_load_timeout(LOAD_LIMIT)
        driver.get(board.url + "/")
        body = driver.find_element(By.TAG_NAME, "body").text
        check("mallory" not in body, "the tampered game is on the page: %r" % body)
        cells = row_of(driver, WINNER)
        check(cells[2].text == str(points),
              "the row shows %s points, --verify %d" % (cells[2].text, points))
        check(cells[3].text == "3", "the row shows %s stages cleared" % cells[3].text)

        # Its replay, as the browser downloads it, is the game as won.
        link = cells[-1].find_element(By.CSS_SELECTOR, "a[download]")
        check(link.text == "replay", "the replay's link says %r" % link.text)
        link.click()
        downloaded = downloaded_file(downloads)
        check(os.path.basename(downloaded) == "korrandel-board-1.replay",
              "the replay downloads as %s" % os.path.basename(downloaded))
        check(verify(args, downloaded) == (points, frames),
              "--verify of the replay downloaded differs from the golden's")

        # Its play link opens the page on it, which plays it to its end.
        play = cells[-1].find_element(By.LINK_TEXT, "play")
        href = play.get_attribute("href")
        check(href == board.url + "/play/?replay=/replays/1", "the play link is %r" % href)
        driver.get_log("browser")
        play.click()
        wait_for(driver, "return window.KorrandelPage !== undefined", LOAD_LIMIT, "the page")
        end = wait_for(driver, "return KorrandelPage.replayEnd || "
                       "KorrandelPage.messages.find((m) => m.error)", REPLAY_LIMIT,
                       "the replay's end")
        check("finished" in end, "the replay stopped: %r" % end)
        check(end["finished"], "the replay did not play out: %r" % end)
        check((end["points"], end["frames"]) == (points, frames),
              "the page ended with points %d, frames %d; the desktop with points %d, frames %d"
              % (end["points"], end["frames"], points, frames))
        # Nothing of the page was refused by the board's policy, and the
        # program compiled as it streamed in.
        said = [entry["message"] for entry in driver.get_log("browser")]
        refused = [m for m in said if "Content Security Policy" in m or "wasm" in m.lower()]
        check(not refused, "the browser said: %r" % refused)
        program = fetched(driver, "/play/korrandel.wasm")
        check(program["status"] == 200 and program["type"] == "application/wasm",
              "the program is served with %r as %r" % (program["status"], program["type"]))
    finally:
        if driver is not None:
            driver.quit()
        board.close()


def main():
    parser = argparse.ArgumentParser()
    for option in ("board", "korrandel", "maps", "page", "golden", "make-tampered"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="korrandel-board-browser-") as scratch:
        try:
            run(args, scratch)
        except Failure as failure:
            print("FAILED: %s" % failure, file=sys.stderr)
            return 1
    print("passed: the board in a browser")
    return 0


if __name__ == "__main__":
    sys.exit(main())
