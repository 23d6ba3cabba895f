#!/usr/bin/env python3
"""The page's layout beside the desktop's, at x1: headless Chromium through
chromedriver shows the page on a web server of the test's own; desktop_layout
prints where the real window (Form1 under Qt's offscreen platform) has the same
things. Every rectangle is taken from the field's top-left corner: the page's
canvas, the desktop's client area.

    layout_test.py CASE --page DIR --desktop EXE --maps DIR

CASE is one of:
  panel    the settings panel Frame1 and its five controls, as "option" shows
           them, where the desktop places them
  menus    the menu bar's height, each of its titles that the desktop has too,
           and the items of the open メニュー
  message  the message box of a start refused for a bar speed that is no
           number, centred where the desktop centres it: on the window

Tolerances: the panel's controls have the game's fixed places, given to the
pixel on both sides, so they must agree within PLACED (1 px, for a half pixel
rounded either way). What is laid out around a text (the menu titles, whose
width is their text's, the items, the message box, whose size follows its
text) is drawn by two text engines, Qt's and Chromium's, with their own
rounding of the same font's advances and line heights and their own margins
around them: those agree within TEXT (4 px), a few pixels for the fonts and no
more, so that a title, an item or a box out of its place still fails.
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import LOAD_LIMIT, Failure, Server, browser, check, open_page, wait_for  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

PLACED = 1  # pixels: controls placed by the game to the pixel
TEXT = 4  # pixels: things laid out around a text by two text engines
# The browser's window: small enough that the page stays at x1.
WINDOW = (760, 700)

# The page's rectangles from the canvas's top-left corner, as [x, y, w, h].
RECT_SCRIPT = """
const base = document.getElementById('field').getBoundingClientRect();
const rect = (element) => {
  const r = element.getBoundingClientRect();
  return [r.left - base.left, r.top - base.top, r.width, r.height];
};
"""


def page_rects(driver, body):
    return driver.execute_script(RECT_SCRIPT + body)


def compare(name, desktop, page, tolerance, parts=("x", "y", "width", "height")):
    """The differences over `tolerance` of the named parts, as lines."""
    index = {"x": 0, "y": 1, "width": 2, "height": 3}
    wrong = []
    for part in parts:
        mine, theirs = page[index[part]], desktop[index[part]]
        if abs(mine - theirs) > tolerance:
            wrong.append("%s: %s %g on the page, %d on the desktop (tolerance %d px)" % (
                name, part, mine, theirs, tolerance))
    return wrong


def centre(rect):
    return [rect[0] + rect[2] / 2, rect[1] + rect[3] / 2, 0, 0]


def desktop_layout(args):
    said = subprocess.run([args.desktop, args.maps], capture_output=True, text=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), timeout=LOAD_LIMIT)
    check(said.returncode == 0, "desktop_layout failed: %s" % said.stderr)
    layout = json.loads(said.stdout)
    check(layout["field"] == [0, 0, 512, 512], "the desktop's field is %r, not at x1" % layout["field"])
    return layout


def open_at_one(driver, server):
    driver.set_window_size(*WINDOW)
    open_page(driver, server.url + "?lang=ja")
    width = driver.execute_script("return document.getElementById('field').getBoundingClientRect().width")
    check(width == 512, "the field is %g pixels wide, not 512: the page is not at x1" % width)


def choose(driver, menu, item):
    driver.find_element(By.ID, menu).click()
    driver.find_element(By.ID, item).click()


def case_panel(driver, server, desktop):
    open_at_one(driver, server)
    choose(driver, "menu-main", "設定変更")
    wait_for(driver, "return !document.getElementById('Frame1').hidden", LOAD_LIMIT,
             "the settings panel")
    names = ["Frame1", "Label1", "Text1", "Label2", "Text2", "Command1"]
    page = page_rects(
        driver, "return %s.map((id) => rect(document.getElementById(id)));" % json.dumps(names))
    wrong = []
    for name, rect in zip(names, page):
        wrong += compare(name, desktop["controls"][name], rect, PLACED)
    return wrong


def case_menus(driver, server, desktop):
    open_at_one(driver, server)
    wrong = compare("the menu bar", desktop["menubar"], page_rects(
        driver, "return rect(document.getElementById('menubar'));"), TEXT, ("y", "height"))
    titles = page_rects(driver, "return Array.from(document.querySelectorAll('.menu-title'))"
                        ".map((t) => [t.textContent, rect(t)]);")
    page_titles = {text: rect for text, rect in titles}
    shared = [menu for menu in desktop["menus"] if menu["title"] in page_titles]
    check(any(menu["title"] == "メニュー" for menu in shared),
          "メニュー is not among the page's titles %r" % list(page_titles))
    for menu in shared:
        wrong += compare("the title %s" % menu["title"], menu["rect"], page_titles[menu["title"]], TEXT)
    driver.find_element(By.ID, "menu-main").click()
    wait_for(driver, "return document.querySelector('.menu.open') !== null", LOAD_LIMIT,
             "メニュー to open")
    items = page_rects(driver, "return %s.map((id) => rect(document.getElementById(id)));"
                       % json.dumps(list(desktop["items"])))
    for (name, theirs), mine in zip(desktop["items"].items(), items):
        wrong += compare("the item %s" % name, theirs, mine, TEXT)
    return wrong


def case_message(driver, server, desktop):
    open_at_one(driver, server)
    choose(driver, "menu-main", "設定変更")
    wait_for(driver, "return !document.getElementById('Frame1').hidden", LOAD_LIMIT,
             "the settings panel")
    box = driver.find_element(By.ID, "Text1")
    box.clear()
    box.send_keys("abc")
    driver.find_element(By.ID, "Command1").click()
    choose(driver, "menu-main", "ゲーム開始")
    wait_for(driver, "return document.getElementById('message').open", LOAD_LIMIT,
             "the start's refusal")
    page = page_rects(driver, "return rect(document.getElementById('message'));")
    return compare("the message box's centre", centre(desktop["message"]), centre(page), TEXT,
                   ("x", "y"))


CASES = {"panel": case_panel, "menus": case_menus, "message": case_message}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    for option in ("page", "desktop", "maps"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()
    server = Server(args.page, args.page)
    driver = browser()
    try:
        desktop = desktop_layout(args)
        wrong = CASES[args.case](driver, server, desktop)
        check(not wrong, "the page is not laid out as the desktop:\n  " + "\n  ".join(wrong))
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
