#!/usr/bin/env python3
"""The game's page measured, its figures side by side in one table:

  frame     one frame mid-stage (korrandel_frame_cost, the frame of
            korrandel_bench's BM_Frame), native and in WebAssembly under node
  key       key to canvas in headless Chromium: the game's page (ball speed 0,
            so that only the bar moves) beside a bare canvas painted in the
            key's own handler (the browser's own limit) and a bare 60 Hz
            requestAnimationFrame loop; p50 and p99 over many presses
  CPU       the renderer's CPU time (from /proc) per frame over a fixed count
            of frames: the bare rAF loop, the game at its title, the game in
            play (the golden replay played in the page)
  bytes     what the page loads, raw, gzip -9 and brotli -q 11 (when the
            brotli command is there), the font apart
  load      from navigation start to the title picture on screen, and to the
            game waiting on its title, on a loopback server, cache off

    web_bench.py --page DIR --native-frame EXE --wasm-frame JS --maps DIR
                 --replay FILE [--quick]

--quick measures with tiny counts, only to see that everything runs (the
smoke test). Goals are printed beside the figures; nothing here asserts them.

Key to canvas is measured in the page with performance.now(): from the key
event (a listener on the window, in its capture phase, set before the page's
own) to the first animation frame after the one that painted the change: a
change made while a frame's callbacks run is painted in that frame, one made
between frames in the next, and the figure is taken at the start of the
frame after that, the same rule for all three pages.
"""

import argparse
import functools
import gzip
import http.server
import json
import os
import random
import shutil
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

LIMIT = 600  # seconds: an outer limit for any one wait, for a loaded machine
HERE = os.path.dirname(os.path.abspath(__file__))

FULL = {"frames": 20000, "presses": 120, "cpu_frames": 600, "loads": 10}
QUICK = {"frames": 200, "presses": 3, "cpu_frames": 10, "loads": 1}

GOAL_BYTES = 1000000  # compressed, the font aside
GOAL_LOAD_MS = 300.0

# Set before any script of the page: a frame counter whose callback is the
# first of every frame, the frame phase it marks, the key's time, the change's,
# and the title's moment.
PROBE = r"""
(() => {
  const probe = window.benchProbe = {frames: 0, samples: [], pending: null, inFrame: false,
                                     titleSeen: null, titleShown: null};
  const later = new MessageChannel();
  later.port1.onmessage = () => { probe.inFrame = false; };
  function frame() {
    requestAnimationFrame(frame);
    probe.inFrame = true;
    later.port2.postMessage(0);
    ++probe.frames;
    const now = performance.now();
    const pending = probe.pending;
    if (pending && pending.changedAt !== undefined) {
      if (pending.paintedBefore) {
        probe.samples.push(now - pending.keyAt);
        probe.pending = null;
      } else {
        pending.paintedBefore = true;  // painted in this frame: taken at the next
      }
    }
    const page = window.KorrandelPage;
    if (probe.titleShown === null) {
      const picture = document.querySelector("#Picture2 img");
      if (probe.titleSeen !== null) {
        probe.titleShown = now;
      } else if (picture && picture.complete && picture.naturalWidth > 0 &&
                 !document.getElementById("Picture2").hidden) {
        probe.titleSeen = now;
      }
    }
    if (page && page.background !== undefined && probe.gameSeen === undefined) {
      probe.gameSeen = now;
    } else if (probe.gameSeen !== undefined && probe.gameShown === undefined) {
      probe.gameShown = now;
    }
  }
  requestAnimationFrame(frame);
  addEventListener("keydown", () => {
    if (probe.pending === null) {
      probe.pending = {keyAt: performance.now(),
                       barX: window.KorrandelPage ? window.KorrandelPage.barX : undefined};
    }
  }, true);
  window.benchChanged = () => {
    const pending = probe.pending;
    if (pending && pending.changedAt === undefined) {
      pending.changedAt = performance.now();
      pending.paintedBefore = probe.inFrame;
    }
  };
})();
"""

# The game's page tells of a change through its presents: the bar moved.
GAME_HOOK = """
const page = KorrandelPage;
const presented = page.presented;
page.presented = function (count, barX, points) {
  presented.call(this, count, barX, points);
  const pending = benchProbe.pending;
  if (pending && pending.barX !== undefined && barX !== pending.barX) benchChanged();
};
"""


class Server:
    """The page's folder on 127.0.0.1 at a free port; /bench/ serves the bare
    pages beside this script, /fixture/ the replay's folder."""

    def __init__(self, page, fixtures):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                name = os.path.basename(path.split("?")[0])
                if path.startswith("/bench/"):
                    return os.path.join(HERE, name)
                if path.startswith("/fixture/"):
                    return os.path.join(fixtures, name)
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=page)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("KORRANDEL_CHROMIUM", "/usr/bin/chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=800,700",
                     "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding",
                     "--disable-backgrounding-occluded-windows",
                     "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(argument)
    service = Service(os.environ.get("KORRANDEL_CHROMEDRIVER", "/usr/bin/chromedriver"))
    driver = webdriver.Chrome(service=service, options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    return driver


def wait_for(driver, script, what, limit=LIMIT):
    try:
        return WebDriverWait(driver, limit, poll_frequency=0.05).until(
            lambda d: d.execute_script(script))
    except Exception as error:
        raise SystemExit("web_bench: waited in vain for %s (%s)" % (what, error))


def counted(count, thing):
    return "%d %s" % (count, thing if count == 1 else thing + ("es" if thing.endswith("s") else "s"))


def percentile(values, share):
    ordered = sorted(values)
    return ordered[int(share * (len(ordered) - 1))]


# -- the frame, native and in WebAssembly


def frame_rows(args, counts):
    rows = []
    for where, command in (("native", [args.native_frame]),
                           ("WebAssembly, node", [args.node, args.wasm_frame])):
        said = subprocess.run(command + [args.maps, str(counts["frames"])], check=True,
                              capture_output=True, text=True, timeout=LIMIT)
        rows.append((where, json.loads(said.stdout.strip().splitlines()[-1])))
    native = rows[0][1]["mean_us"]
    table = []
    for where, figures in rows:
        table.append(("frame, %s" % where,
                      "mean %.1f us, p50 %.1f, p99 %.1f; memcpy floor %.1f us" % (
                          figures["mean_us"], figures["p50_us"], figures["p99_us"],
                          figures["floor_us"]),
                      "x%.2f the native frame" % (figures["mean_us"] / native)))
    return table


# -- key to canvas


def start_still_game(driver, url):
    """The game's page on its title, then a game with the ball speed at 0."""
    driver.get(url)
    wait_for(driver, "return window.KorrandelPage && KorrandelPage.background !== undefined",
             "the game to start")
    driver.execute_script("document.getElementById('Text2').value = '0';")
    driver.find_element("tag name", "body").click()
    ActionChains(driver).key_down(Keys.ENTER).pause(0.05).key_up(Keys.ENTER).perform()
    wait_for(driver, "return document.getElementById('Picture2').hidden && "
             "KorrandelPage.presents > 2", "a game to start on Enter")
    driver.execute_script(GAME_HOOK)


def key_samples(driver, presses, rng):
    """Presses Left and Right in turns at random moments; each press's time
    from its key event to the frame after its change was painted, in ms."""
    driver.execute_script("benchProbe.samples = []; benchProbe.pending = null;")
    for press in range(presses):
        key = Keys.ARROW_RIGHT if press % 2 == 0 else Keys.ARROW_LEFT
        ActionChains(driver).key_down(key).perform()
        wait_for(driver, "return benchProbe.samples.length > %d" % press,
                 "press %d to reach the canvas" % press)
        ActionChains(driver).key_up(key).perform()
        time.sleep(rng.uniform(0.12, 0.32))
    return driver.execute_script("return benchProbe.samples")


def key_rows(driver, server, counts):
    rng = random.Random(1)
    subjects = [("game's page", lambda: start_still_game(driver, server.url)),
                ("bare canvas, painted on the key", lambda: driver.get(server.url + "bench/bare_canvas.html")),
                ("bare 60 Hz rAF loop", lambda: driver.get(server.url + "bench/bare_raf.html"))]
    table = []
    for name, open_subject in subjects:
        open_subject()
        wait_for(driver, "return window.benchProbe && benchProbe.frames > 10", "frames of " + name)
        samples = key_samples(driver, counts["presses"], rng)
        table.append(("key to canvas, %s" % name,
                      "p50 %.1f ms, p99 %.1f ms over %s" % (
                          percentile(samples, 0.5), percentile(samples, 0.99),
                          counted(len(samples), "press")),
                      ""))
    return table


# -- CPU


def process_tree(root):
    """Every process under `root` (its pid): {pid: command line}."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as file:
                fields = file.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    found, todo = {}, [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            try:
                with open("/proc/%d/cmdline" % child, "rb") as file:
                    found[child] = file.read().replace(b"\0", b" ").decode(errors="replace")
            except OSError:
                continue
            todo.append(child)
    return found


def cpu_seconds(pids):
    total = 0.0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as file:
                fields = file.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            continue
    return total


def cpu_per_frame(driver, frames):
    """The renderers' CPU and the whole browser's over `frames` frames of the
    page shown: ms a frame of each, and the renderers' share of one core."""
    tree = process_tree(driver.service.process.pid)
    renderers = [pid for pid, line in tree.items() if "--type=renderer" in line]
    start = driver.execute_script("return benchProbe.frames")
    renderer_before, whole_before, wall_before = cpu_seconds(renderers), cpu_seconds(tree), time.monotonic()
    deadline = time.monotonic() + LIMIT
    while driver.execute_script("return benchProbe.frames") < start + frames:
        if time.monotonic() > deadline:
            raise SystemExit("web_bench: the page drew no %d frames" % frames)
        time.sleep(0.25)
    counted = driver.execute_script("return benchProbe.frames") - start
    wall = time.monotonic() - wall_before
    renderer = cpu_seconds(renderers) - renderer_before
    whole = cpu_seconds(tree) - whole_before
    return renderer * 1000 / counted, whole * 1000 / counted, renderer / wall * 100


def cpu_rows(driver, server, args, counts):
    replay = "fixture/" + os.path.basename(args.replay)
    subjects = [
        ("bare 60 Hz rAF loop", server.url + "bench/bare_raf.html", "return benchProbe.frames > 30"),
        ("game at its title", server.url,
         "return window.KorrandelPage && KorrandelPage.background !== undefined && benchProbe.frames > 30"),
        ("game in play (the golden replay)", server.url + "?replay=" + replay,
         "return window.KorrandelPage && KorrandelPage.presents > 60"),
    ]
    table = []
    bare = None
    for name, url, ready in subjects:
        driver.get(url)
        wait_for(driver, ready, name + " to run")
        renderer, whole, share = cpu_per_frame(driver, counts["cpu_frames"])
        bare = renderer if bare is None else bare
        table.append(("CPU, %s" % name,
                      "renderer %.2f ms a frame (%.0f%% of a core), whole browser %.2f ms" % (
                          renderer, share, whole),
                      "x%.1f the bare loop's renderer" % (renderer / bare) if bare > 0 else ""))
    return table


# -- bytes and load


def compressed_sizes(path):
    with open(path, "rb") as file:
        data = file.read()
    brotli = None
    if shutil.which("brotli"):
        brotli = len(subprocess.run(["brotli", "-c", "-q", "11", path], check=True,
                                    capture_output=True).stdout)
    return len(data), len(gzip.compress(data, 9)), brotli


def loaded_files(driver, server, page):
    """The files the page loads on its way to the title, by name."""
    driver.get(server.url)
    wait_for(driver, "return window.KorrandelPage && KorrandelPage.background !== undefined",
             "the game to start")
    urls = driver.execute_script(
        "return [location.href].concat(performance.getEntriesByType('resource').map((e) => e.name))")
    names = []
    for url in urls:
        path = url.split("?")[0][len(server.url):] or "index.html"
        if os.path.isfile(os.path.join(page, path)) and path not in names:
            names.append(path)
    return names


def byte_rows(driver, server, args):
    names = loaded_files(driver, server, args.page)
    table = []
    raw = gz = br = 0
    has_brotli = True
    font = None
    for name in names:
        sizes = compressed_sizes(os.path.join(args.page, name))
        if name.endswith(".ttf"):
            font = (name, sizes)
            continue
        raw += sizes[0]
        gz += sizes[1]
        if sizes[2] is None:
            has_brotli = False
        else:
            br += sizes[2]
    what = "%d files, raw %d, gzip %d" % (len(names) - (1 if font else 0), raw, gz)
    best = gz
    if has_brotli:
        what += ", brotli %d" % br
        best = min(gz, br)
    table.append(("bytes of the page, the font aside", what + " bytes",
                  "goal under %d compressed: %s" % (GOAL_BYTES, "met" if best < GOAL_BYTES else "missed")))
    if font:
        name, sizes = font
        table.append(("bytes of the font (%s)" % name, "raw %d, gzip %d%s bytes" % (
            sizes[0], sizes[1], ", brotli %d" % sizes[2] if sizes[2] is not None else ""), ""))
    return table


def load_rows(driver, server, counts):
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    pictures, games = [], []
    for _ in range(counts["loads"]):
        driver.get("about:blank")
        driver.get(server.url)
        wait_for(driver, "return benchProbe.titleShown !== null && benchProbe.gameShown !== undefined",
                 "the game on its title")
        picture, game = driver.execute_script("return [benchProbe.titleShown, benchProbe.gameShown]")
        pictures.append(picture)
        games.append(game)
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
    rows = []
    for what, times in (("load to the title picture on screen", pictures),
                        ("load to the game on its title", games)):
        p50 = percentile(times, 0.5)
        rows.append((what, "p50 %.0f ms, most %.0f ms over %s" % (
            p50, max(times), counted(len(times), "load")),
            "goal under %.0f ms: %s" % (GOAL_LOAD_MS, "met" if p50 < GOAL_LOAD_MS else "missed")))
    return rows


def print_table(rows):
    width = max(len(row[0]) for row in rows)
    figure_width = max(len(row[1]) for row in rows)
    print("%-*s  %-*s  %s" % (width, "what", figure_width, "figure", "beside"))
    for what, figure, beside in rows:
        print("%-*s  %-*s  %s" % (width, what, figure_width, figure, beside))


def main():
    parser = argparse.ArgumentParser()
    for option in ("page", "native-frame", "wasm-frame", "maps", "replay"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--node", default=shutil.which("node") or "/usr/bin/node")
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    counts = QUICK if args.quick else FULL

    rows = frame_rows(args, counts)
    server = Server(args.page, os.path.dirname(os.path.abspath(args.replay)))
    driver = browser()
    try:
        rows += key_rows(driver, server, counts)
        rows += cpu_rows(driver, server, args, counts)
        rows += byte_rows(driver, server, args)
        rows += load_rows(driver, server, counts)
    finally:
        driver.quit()
        server.close()
    print("== The page's benchmarks (%d cores%s)" % (os.cpu_count(), ", quick" if args.quick else ""))
    print_table(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
