// What the page says of a replay, as the desktop window says it: a replay
// refused, in the records' words put in the language shown by the window's
// own translations (korrandel_LANG.ts beside the page, read as the window's
// TranslatedText reads them); the box at a replay's end, with its points and
// the stage its game ended in; and "Open a replay…" on the menu リプレイ,
// which hands a replay file to the program to play in place of the game on
// the screen.
"use strict";

const KorrandelReplays = (() => {
  // Where the program reads the replay it plays (kOpenedReplay).
  const replayFile = "/replay.korrandel";
  const list = document.getElementById("replay-list");
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.accept = ".replay";
  chooser.id = "replay-file";
  chooser.hidden = true;
  document.body.appendChild(chooser);

  function lang() {
    return document.documentElement.lang === "ja" ? "ja" : "en";
  }
  // The end box's texts, in English as the desktop writes them, with the
  // Japanese beside them.
  const japanese = {
    "Open a replay…": "リプレイを開く…",
    "Replay": "リプレイ",
    "The replay has ended: the game was won with %1 points, all three stages cleared.":
      "リプレイが終わりました: %1 点で 3 面すべてをクリアしたゲームです。",
    "The replay has ended: game over with %1 points in stage %2.":
      "リプレイが終わりました: %2 面で %1 点のゲームオーバーです。",
    "The replay has ended with %1 points.": "リプレイが %1 点で終わりました。",
  };
  function text(english) {
    return lang() === "ja" && japanese[english] ? japanese[english] : english;
  }

  // Qt's QString::arg: `value` in place of the lowest-numbered marker (%1 to
  // %99), wherever it stands.
  function arg(template, value) {
    const markers = Array.from(template.matchAll(/%(\d{1,2})/g), (found) => Number(found[1]));
    if (markers.length === 0) return template;
    const lowest = Math.min(...markers);
    return template.replace(/%(\d{1,2})/g, (marker, n) => (Number(n) === lowest ? value : marker));
  }

  // The window's translations of the records' texts (the context "Replay"),
  // read once; a page that cannot read them says the English.
  let translations = null;
  function loadTranslations() {
    if (translations) return translations;
    translations = fetch(`korrandel_${lang()}.ts`)
      .then((answer) => (answer.ok ? answer.text() : ""))
      .then((xml) => {
        const known = new Map();
        const file = new DOMParser().parseFromString(xml, "application/xml");
        for (const context of file.querySelectorAll("context")) {
          const name = context.querySelector("name");
          if (!name || name.textContent !== "Replay") continue;
          for (const message of context.querySelectorAll("message")) {
            const source = message.querySelector("source");
            const translation = message.querySelector("translation");
            if (source && translation && !translation.hasAttribute("type") &&
                translation.textContent !== "") {
              known.set(source.textContent, translation.textContent);
            }
          }
        }
        return known;
      })
      .catch(() => new Map());
    return translations;
  }
  // As the window's Translated: the text and each argument translated (a
  // word of the game's own among them; names and numbers stay), filled in
  // in order, the first given as `first` when it is a list.
  function translated(known, english, args, first) {
    const tr = (source) => (known.has(source) ? known.get(source) : source);
    let said = tr(english);
    args.forEach((argument, index) => {
      said = arg(said, index === 0 && first !== undefined ? first : tr(argument));
    });
    return said;
  }

  // "Open a replay…" first on the menu リプレイ.
  const open = document.createElement("button");
  open.type = "button";
  open.id = "open-replay";
  open.setAttribute("role", "menuitem");
  // Named once page.js has chosen the language.
  document.addEventListener("DOMContentLoaded", () => {
    open.textContent = text("Open a replay…");
  });
  open.addEventListener("click", (event) => {
    event.stopPropagation();
    closeMenus();
    chooser.click();
  });
  const line = document.createElement("hr");
  line.className = "menu-separator";
  list.prepend(open, line);
  chooser.addEventListener("change", () => {
    const file = chooser.files[0];
    chooser.value = "";
    if (!file || typeof Module._korrandel_watch !== "function") return;
    file.arrayBuffer().then((buffer) => {
      Module.FS.writeFile(replayFile, new Uint8Array(buffer));
      const name = new TextEncoder().encode(file.name);
      const at = Module._malloc(name.length + 1);
      Module.HEAPU8.set(name, at);
      Module.HEAPU8[at + name.length] = 0;
      Module._korrandel_watch(at);
      Module._free(at);
    });
  });

  return {
    // A replay refused: `error` holds the records' text and arguments in
    // English (ReplayError) and the parts of a list that is its first
    // argument.
    async refuse(error) {
      const known = await loadTranslations();
      let first;
      if (error.listed.length > 0) {
        const join = known.has(", ") ? known.get(", ") : ", ";
        first = error.listed.map((part) => translated(known, part.text, part.arguments)).join(join);
      }
      const said = translated(known, error.text, error.arguments, first);
      await KorrandelPage.showMessage(said, "Korrandel", true, 0);
    },
    // The box at a replay's end, as the desktop's: `how` 2 for its game's
    // win, 1 for its miss in `stage`, 0 for neither.
    async ended(points, how, stage) {
      const shownPoints = points.toLocaleString(lang() === "ja" ? "ja-JP" : "en-US");
      let said;
      if (how === 2) {
        said = arg(text("The replay has ended: the game was won with %1 points, all three stages cleared."),
          shownPoints);
      } else if (how === 1) {
        said = arg(arg(text("The replay has ended: game over with %1 points in stage %2."), shownPoints),
          String(stage));
      } else {
        said = arg(text("The replay has ended with %1 points."), shownPoints);
      }
      await KorrandelPage.showMessage(said, text("Replay"), false, 0);
    },
  };
})();
