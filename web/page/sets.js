// The menu 面 of the page, as the desktop window has it: the stage sets the
// program offers (KorrandelSets.offer), the one played checked, and "Open a
// set from a file…", which hands the editor's .korrandel file to the
// program. The program decides what is offered, what a choice does and
// whether a file is a set; this script draws the menu, keeps the set chosen
// in the browser's storage and says a refusal in the desktop's words.
"use strict";

const KorrandelSets = (() => {
  const list = document.getElementById("set-list");
  const title = document.getElementById("menu-sets");
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.accept = ".korrandel";
  chooser.id = "set-file";
  chooser.hidden = true;
  document.body.appendChild(chooser);

  // The texts of the menu and of the editor's refusals, in English as the
  // desktop writes them, with the Japanese beside them.
  const japanese = {
    "The shipped stages": "はじめからある面",
    "Open a set from a file…": "ファイルからセットを開く…",
    "Cannot import %1: %2": "%1 を読み込めません: %2",
    "it is not a stage set exported by the editor": "エディタが書き出したステージセットではありません",
    "it is a stage set of a newer editor": "新しいエディタのステージセットです",
    "its second line does not name the set": "2 行目にセットの名前がありません",
    "the line that begins %1 is missing": "%1 を始める行がありません",
    "the length given for %1 is wrong": "%1 の長さが違います",
    "it ends inside %1": "%1 の途中で終わっています",
    "it goes on after its last map": "最後のマップの後にも続いています",
    "it is far too large for a stage set": "ステージセットにしては大きすぎます",
  };
  // Why a file is no set, by the program's number for it (SetFileProblem,
  // then 7 for a file far too large).
  const reasons = [
    "it is not a stage set exported by the editor",
    "it is a stage set of a newer editor",
    "its second line does not name the set",
    "the line that begins %1 is missing",
    "the length given for %1 is wrong",
    "it ends inside %1",
    "it goes on after its last map",
    "it is far too large for a stage set",
  ];
  function text(english) {
    return document.documentElement.lang === "ja" && japanese[english] ? japanese[english] : english;
  }
  const mapNames = ["", "men1.map", "men2.map", "men3.map"];

  // A text handed to the program as UTF-8 on its heap, for the length of `use`.
  function onHeap(bytes, use) {
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    try {
      use(at);
    } finally {
      Module._free(at);
    }
  }

  function item(label, onClick) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = label;
    button.addEventListener("click", (event) => {
      event.stopPropagation();
      closeMenus();
      onClick();
    });
    list.appendChild(button);
    return button;
  }
  function separator() {
    const line = document.createElement("hr");
    line.className = "menu-separator";
    list.appendChild(line);
  }

  chooser.addEventListener("change", () => {
    const file = chooser.files[0];
    chooser.value = "";
    if (!file || typeof Module._korrandel_open_set !== "function") return;
    file.arrayBuffer().then((buffer) => {
      const name = new TextEncoder().encode(file.name);
      onHeap(name, (nameAt) =>
        onHeap(new Uint8Array(buffer), (bytesAt) =>
          Module._korrandel_open_set(nameAt, bytesAt, buffer.byteLength)));
    });
  });

  return {
    // The sets offered as the program last told them: {kind, name}, with
    // the index of the one played (-1: none) and whether they may be chosen.
    offered: [],
    played: -1,
    enabled: true,

    // `items` holds a line for each set, its kind ("shipped", "own" or
    // "file") and its name apart by a tab.
    offer(items, played, enabled) {
      this.offered = items.split("\n").filter((line) => line !== "").map((line) => {
        const [kind, name] = line.split("\t");
        return { kind, name };
      });
      this.played = played;
      this.enabled = enabled;
      list.replaceChildren();
      title.disabled = !enabled;
      this.offered.forEach((set, index) => {
        if (index > 0 && set.kind !== this.offered[index - 1].kind) separator();
        const button = item(set.kind === "shipped" ? text("The shipped stages") : set.name, () => {
          if (typeof Module._korrandel_choose_set === "function") Module._korrandel_choose_set(index);
        });
        button.setAttribute("role", "menuitemradio");
        button.setAttribute("aria-checked", index === played ? "true" : "false");
        button.dataset.set = index;
        button.disabled = !enabled;
      });
      separator();
      const open = item(text("Open a set from a file…"), () => chooser.click());
      open.setAttribute("role", "menuitem");
      open.id = "open-set";
      open.disabled = !enabled;
    },
    // The set kept in the browser's storage: its name, "" for the shipped
    // maps.
    remembered() {
      try {
        return localStorage.getItem("korrandel-set") || "";
      } catch (error) {
        return "";
      }
    },
    remember(name) {
      try {
        localStorage.setItem("korrandel-set", name);
      } catch (error) {
        // A browser that keeps nothing: the set lasts as long as the page.
      }
    },
    // A file refused: for a file that is no set, the editor's words with
    // the file's name; for a map that does not load, the loader's `said`.
    refuse(file, problem, stage, said) {
      let message = said;
      if (problem >= 0 && problem < reasons.length) {
        const why = text(reasons[problem]).replace("%1", mapNames[stage] || "");
        message = text("Cannot import %1: %2").replace(/%([12])/g, (marker, n) => (n === "1" ? file : why));
      }
      return KorrandelPage.showMessage(message, "Korrandel", true, 0);
    },
  };
})();
