// The gamepad everywhere on the page, as on the desktop (input/pad.h says
// what each button means where): the program reads the pads and maps them
// (WebPlatform::ReadPads); this says where the page is, its menus, boxes
// and help, and carries out what the mapping asks there: the menu from the
// D-pad, A and B; a box's controls, A as its Return, B as its Escape, X
// emptying its text; the settings panel's controls, the D-pad stepping a
// speed; the help shown and closed; a replay watched left. While a box
// holds the program's loop, the page reads the pads itself at each
// animation frame.
"use strict";

const KorrandelPad = (() => {
  // The scenes of the page's own, as input/pad.h numbers PadScene.
  const kScene = { menu: 4, box: 5, help: 6, away: 7 };
  // The commands, in the order of input/pad.h's PadCommand.
  const kCommands = ["Pause", "PlayOn", "OpenMenu", "MenuUp", "MenuDown", "MenuLeft", "MenuRight",
    "MenuChoose", "MenuClose", "BoxOk", "BoxEscape", "BoxClear", "FocusUp", "FocusDown",
    "ValueDown", "ValueUp", "PanelPress", "PanelClose", "ShowHelp", "CloseHelp", "Leave"];
  const kSpeedLeast = -32768;
  const kSpeedMost = 32767;

  function openDialogs() {
    return Array.from(document.querySelectorAll("dialog[open]"));
  }
  // The box on top: the one with the focus, else the last opened.
  function topBox() {
    const focused = document.activeElement && document.activeElement.closest
      ? document.activeElement.closest("dialog[open]") : null;
    if (focused) return focused;
    const open = openDialogs();
    return open.length > 0 ? open[open.length - 1] : null;
  }
  function scene() {
    if (document.getElementById("watch") && document.getElementById("watch").open) return kScene.away;
    if (openDialogs().length > 0) return kScene.box;
    if (document.querySelector(".menu.open")) return kScene.menu;
    if (!document.getElementById("help").hidden) return kScene.help;
    return 0;
  }

  // The controls of `within` that Tab reaches, in order.
  function controls(within) {
    return Array.from(within.querySelectorAll("button, input, select, [tabindex]")).filter(
      (control) => control.tabIndex >= 0 && !control.disabled && control.offsetParent !== null);
  }
  function focusRound(list, at) {
    if (list.length === 0) return;
    list[((at % list.length) + list.length) % list.length].focus();
  }
  // A speed box one step up or down, as the desktop's arrows step it.
  function stepSpeed(input, by) {
    const value = Number(input.value.trim());
    if (!Number.isInteger(value)) return;
    input.value = String(Math.max(kSpeedLeast, Math.min(kSpeedMost, value + by)));
  }
  // A list's choice before or after: the next one lies below.
  function stepChoice(select, by) {
    const at = select.selectedIndex + by;
    if (at < 0 || at >= select.options.length) return;
    select.selectedIndex = at;
    select.dispatchEvent(new Event("change"));
  }

  function carryOnMenu(asks) {
    const key = asks.MenuUp ? "ArrowUp" : asks.MenuDown ? "ArrowDown" : asks.MenuLeft ? "ArrowLeft"
      : asks.MenuRight ? "ArrowRight" : null;
    if (key !== null) menuKey({ key, repeat: false });
    if (asks.MenuChoose) menuKey({ key: "Enter", repeat: false });
    else if (asks.MenuClose) closeMenus();
  }
  function carryOnBox(asks) {
    const box = topBox();
    if (box === null) return;
    const list = controls(box);
    const focus = document.activeElement;
    const at = list.indexOf(focus);
    if (asks.FocusUp) focusRound(list, at < 0 ? 0 : at - 1);
    if (asks.FocusDown) focusRound(list, at + 1);
    const control = document.activeElement;
    for (const [asked, by] of [[asks.ValueDown, -1], [asks.ValueUp, 1]]) {
      if (!asked) continue;
      if (control instanceof HTMLSelectElement) stepChoice(control, by);
      else if (control && control.id === "score-rows") KorrandelTable.moveRow(by);
    }
    if (asks.BoxClear && control instanceof HTMLInputElement) control.value = "";
    if (asks.BoxOk) {
      // Return on the control that has the focus: the table's row watches
      // its game, a button presses, anything else is the box's own button.
      if (control && control.id === "score-rows") KorrandelTable.watchCurrent();
      else if (control instanceof HTMLButtonElement && box.contains(control)) control.click();
      else {
        const button = box.querySelector("form button");
        if (button) button.click();
        else box.close();
      }
    } else if (asks.BoxEscape) {
      box.dispatchEvent(new Event("cancel"));
      box.close();
    }
  }
  function carryOnPanel(asks) {
    const panelShown = document.getElementById("Frame1");
    if (panelShown.hidden) return;
    const list = controls(panelShown);
    if (asks.PanelClose) {
      // As 設定終了.
      document.getElementById("Command1").click();
      return;
    }
    const at = list.indexOf(document.activeElement);
    if (at < 0) {
      // The panel's first control takes the focus at the first press.
      focusRound(list, 0);
      return;
    }
    if (asks.FocusUp) focusRound(list, at - 1);
    if (asks.FocusDown) focusRound(list, at + 1);
    const control = document.activeElement;
    if (control instanceof HTMLInputElement) {
      if (asks.ValueDown) stepSpeed(control, -1);
      if (asks.ValueUp) stepSpeed(control, 1);
    }
    if (asks.PanelPress) {
      if (control instanceof HTMLButtonElement) control.click();
      else focusRound(list, list.indexOf(control) + 1);
    }
  }

  // The name question closed without its OK: no name given.
  const nameBox = document.getElementById("name");
  nameBox.addEventListener("cancel", () => {
    document.getElementById("player").value = "";
  });

  let reading = false;
  function readWhileBoxed() {
    if (openDialogs().length === 0 || typeof Module._korrandel_read_pads !== "function") {
      reading = false;
      return;
    }
    Module._korrandel_read_pads();
    requestAnimationFrame(readWhileBoxed);
  }

  return {
    scene,
    carry(bits) {
      const asks = {};
      kCommands.forEach((name, bit) => {
        asks[name] = (bits & (1 << bit)) !== 0;
      });
      const help = document.getElementById("help");
      if (asks.CloseHelp) {
        if (!help.hidden) toggleHelp();
        return;
      }
      if (asks.ShowHelp) {
        if (help.hidden) toggleHelp();
        return;
      }
      if (asks.Leave) {
        KorrandelTable.leaveWatched();
        return;
      }
      if (asks.OpenMenu) {
        if (!document.querySelector(".menu.open")) menuKey({ key: "F10", repeat: false });
        return;
      }
      const where = scene();
      if (where === kScene.menu) carryOnMenu(asks);
      else if (where === kScene.box) carryOnBox(asks);
      else if (where === 0) carryOnPanel(asks);
    },
    // A box has opened: the pads are read while it holds the program.
    boxOpened() {
      if (!reading) {
        reading = true;
        requestAnimationFrame(readWhileBoxed);
      }
    },
  };
})();
window.KorrandelPad = KorrandelPad;
