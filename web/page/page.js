// The page's side of Korrandel's window: the menu bar, the title picture with
// its settings panel, the message boxes, the field's canvas scaled in whole
// pixels, and the keys. The game itself runs in korrandel.wasm and reaches
// this page only through KorrandelPage.
"use strict";

const params = new URLSearchParams(location.search);

// The language: ?lang=ja or ?lang=en, else the browser's.
const language = (() => {
  const asked = params.get("lang");
  if (asked === "ja" || asked === "en") return asked;
  return (navigator.language || "").toLowerCase().startsWith("ja") ? "ja" : "en";
})();
// The window's texts in English beside the game's own.
const english = {
  "メニュー": "Menu",
  "start": "Start",
  "option": "Options",
  "exit": "Exit",
  "設定": "Settings",
  "バー速度": "Bar speed",
  "玉速度": "Ball speed",
  "設定終了": "Done",
  "確認": "Notice",
  "２面": "Stage 2",
  "３面": "Stage 3",
  "クリア": "All clear!",
  "ゲームは終わりました。": "The game has ended.",
  "リプレイ": "Replays",
  "スコア": "Scores",
  "ベスト10": "Best games",
  "点": "Points",
  "面": "Stages",
  "名前": "Name",
  "まだ記録はありません": "No games yet",
  "ベスト10 に入りました。名前は？": "A game for the best ten! Your name?",
  "まだゲームはありません": "No game yet",
};
// The desktop's Japanese texts of the page's own English ones.
const japanese = {
  "PAUSE": "ポーズ",
  "Help": "ヘルプ",
  "Keyboard": "キーボード",
  "move the bar": "バーを動かす",
  "Left, Right": "←, →",
  "start a game, at the title": "タイトルでゲーム開始",
  "pause, and play on": "一時停止、再開",
  "this help": "このヘルプ",
  "sound on or off": "音を出す、消す",
  "Pointer": "マウス",
  "steer the bar": "バーを動かす",
  "moving over the field": "フィールドの上で動かす",
  "a click on the title": "タイトルをクリック",
  "Gamepad": "ゲームパッド",
  "D-pad, left stick": "十字キー、左スティック",
  "P or Pause: play on": "P・Pause: 再開",
  "zoom in, out, and as it started": "拡大、縮小、はじめの大きさ",
  "the menu: open, choose, close": "メニューを開く、選ぶ、閉じる",
  "Y or Back; D-pad, A, B": "Y・Back、十字キー、A、B",
  "a box, the panel: answer, close": "メッセージ・設定: 答える、閉じる",
  "D-pad, A, B; X empties a name": "十字キー、A、B、X で名前を消す",
};
function shown(text) {
  const table = language === "en" ? english : japanese;
  return table[text] !== undefined ? table[text] : text;
}
document.documentElement.lang = language;
for (const element of document.querySelectorAll("[data-text]")) {
  element.textContent = shown(element.dataset.text);
}

const field = document.getElementById("field");
const fieldContext = field.getContext("2d");
const title = document.getElementById("Picture2");
const panel = document.getElementById("Frame1");
const messageBox = document.getElementById("message");

// The client area, enlarged by a whole number that lets it fit the
// browser's window (zoom.js); every pixel a crisp square.
KorrandelZoom.apply();

const KorrandelPage = {
  presents: 0,
  barX: 0,
  messages: [],   // every box shown: {title, text}
  ending: false,
  replayEnd: null,
  trace: params.has("trace"),
  pictures: [],   // with ?trace, the field's digest at each present

  // Resolves at the page's next animation frame: the game's waits yield here.
  nextFrame() {
    return new Promise((resolve) => requestAnimationFrame(resolve));
  },
  present(heap, rgba, x, y, w, h) {
    const image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, 512 * 512 * 4), 512, 512);
    fieldContext.putImageData(image, 0, 0, x, y, w, h);
  },
  presented(count, barX, points) {
    this.presents = count;
    this.barX = barX;
    this.points = points;
    if (this.trace) this.pictures.push(fieldDigest());
  },
  setVisible(control, on) {
    (control === 0 ? title : panel).hidden = !on;
  },
  speedBox(box, label) {
    if (label) return document.getElementById(box === 1 ? "Label1" : "Label2").textContent;
    return document.getElementById(box === 1 ? "Text1" : "Text2").value;
  },
  // A modal box with one OK button; resolves once it has closed. A box of a
  // replay closes by itself after closeMs.
  showMessage(text, boxTitle, error, closeMs) {
    this.messages.push({ title: shown(boxTitle), text: shown(text), error });
    messageBox.querySelector(".box-title").textContent = shown(boxTitle);
    messageBox.querySelector(".box-text").textContent = shown(text);
    messageBox.classList.toggle("error", error);
    return new Promise((resolve) => {
      messageBox.addEventListener("close", () => resolve(), { once: true });
      messageBox.showModal();
      KorrandelPad.boxOpened();
      if (closeMs > 0) setTimeout(() => messageBox.close(), closeMs);
    });
  },
  speedMessage(label, text) {
    return language === "ja"
      ? `${label}: 「${text}」は -32768 から 32767 までの数ではありません`
      : `${label}: "${text}" is not a number from -32768 to 32767`;
  },
  ended() {
    KorrandelTable.watchEnded();
    this.ending = true;
    document.getElementById("window").hidden = true;
    document.getElementById("ended").hidden = false;
  },
  isPaused: false,
  paused(on) {
    this.isPaused = on;
    document.getElementById("pause").hidden = !on;
  },
  // Every game of the session as a replay in the desktop's format, offered
  // on the menu リプレイ for download.
  replays: [],
  keepReplay(bytes, number) {
    const list = document.getElementById("replay-list");
    const note = list.querySelector(".menu-note");
    if (note) note.remove();
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = `korrandel-game-${number}.replay`;
    link.textContent = language === "ja" ? `ゲーム ${number}` : `Game ${number}`;
    link.setAttribute("role", "menuitem");
    const kept = list.querySelector(`[data-game="${number}"]`);
    link.dataset.game = number;
    if (kept) kept.replaceWith(link);
    else list.appendChild(link);
    this.replays[number] = bytes;
  },
  // The game's sound through Web Audio (sound.js): the program's mixer
  // renders each block. Silent until the first key or tap, as browsers ask.
  audio: null,
  soundBlocks: 0,
  loudest: 0,  // the loudest sample played so far
  audioRate() {
    return KorrandelSound.start(this);
  },
  // The gamepads through the Gamepad API, all together: -1 with none, else
  // the buttons held in the game's order (A, B, X, Y, Back, Guide, Start,
  // up, down, left, right) times 65536, plus the left stick's left-right
  // axis from 0 (full left) to 65535 (full right).
  readPads() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    if (pads.length === 0) return -1;
    let buttons = 0;
    let stick = 0;
    for (const pad of pads) {
      padButtons.forEach((index, bit) => {
        if (pad.buttons[index] && pad.buttons[index].pressed) buttons |= 1 << bit;
      });
      const x = pad.axes.length > 0 ? pad.axes[0] : 0;
      if (Math.abs(x) > Math.abs(stick)) stick = x;
    }
    return buttons * 65536 + Math.max(0, Math.min(65535, Math.round((stick + 1) * 32767.5)));
  },
  // The score table in the browser's storage, in the desktop's file text.
  loadScores() {
    try {
      return localStorage.getItem("korrandel-scores") || "";
    } catch (error) {
      return "";
    }
  },
  saveScores(text) {
    try {
      localStorage.setItem("korrandel-scores", text);
    } catch (error) {
      // A browser that keeps nothing: the table lasts as long as the page.
    }
    this.scoresSaved = (this.scoresSaved || 0) + 1;
  },
  askName() {
    const box = document.getElementById("name");
    return new Promise((resolve) => {
      box.addEventListener("close", () => resolve(document.getElementById("player").value),
        { once: true });
      box.showModal();
      KorrandelPad.boxOpened();
    });
  },
  replayEnded(points, frames, finished) {
    this.replayEnd = { points, frames, finished };
    // A replay watched over the score table goes back to the table at its
    // end.
    KorrandelTable.watchEnded();
  },
};
window.KorrandelPage = KorrandelPage;
// The standard gamepad's buttons in the game's order.
const padButtons = [0, 1, 2, 3, 8, 16, 9, 12, 13, 14, 15];
// A digest of the field's pixels as the canvas holds them: 32-bit FNV-1a
// over each pixel's red, green, blue and alpha as one little-endian word.
function fieldDigest() {
  const words = new Uint32Array(fieldContext.getImageData(0, 0, 512, 512).data.buffer);
  let hash = 2166136261;
  for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619) >>> 0;
  return hash;
}
// What the window shows in its client area, as the player sees it: the
// field, the score label over it, the title picture over both while it is
// shown; as RGBA bytes in base64, for the tests.
KorrandelPage.picture = function () {
  const whole = document.createElement("canvas");
  whole.width = 512;
  whole.height = 512;
  const context = whole.getContext("2d");
  context.drawImage(field, 0, 0);
  context.drawImage(document.getElementById("Picture1"), 0, 0);
  if (!title.hidden) context.drawImage(title.querySelector("img"), 0, 0);
  const bytes = context.getImageData(0, 0, 512, 512).data;
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
};

// The first key or tap lets the sound play.
function wakeSound() {
  if (KorrandelPage.audio && KorrandelPage.audio.state === "suspended") KorrandelPage.audio.resume();
}
addEventListener("keydown", wakeSound);
addEventListener("pointerdown", wakeSound);

// The menus from the keyboard: F10 or Alt opens the first and closes again;
// Up and Down go from item to item, Left and Right from menu to menu, Enter
// chooses, Escape closes.
function menuKey(event) {
  const open = document.querySelector(".menu.open");
  const all = Array.from(menus);
  const focusFirst = (menu) => {
    const items = menu.querySelectorAll(".menu-items button, .menu-items a");
    if (items.length > 0) items[0].focus();
  };
  if ((event.key === "F10" || event.key === "Alt") && !event.repeat) {
    if (open) {
      closeMenus();
    } else {
      all[0].classList.add("open");
      focusFirst(all[0]);
    }
    return true;
  }
  if (!open) return false;
  if (event.key === "Escape") {
    closeMenus();
    return true;
  }
  if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
    const next = all[(all.indexOf(open) + (event.key === "ArrowRight" ? 1 : all.length - 1)) % all.length];
    closeMenus();
    next.classList.add("open");
    focusFirst(next);
    return true;
  }
  if (event.key === "ArrowUp" || event.key === "ArrowDown") {
    const items = Array.from(open.querySelectorAll(".menu-items button, .menu-items a"));
    if (items.length > 0) {
      const at = items.indexOf(document.activeElement);
      const step = event.key === "ArrowDown" ? 1 : items.length - 1;
      items[(at < 0 ? 0 : at + step) % items.length].focus();
    }
    return true;
  }
  if (event.key === "Enter" && open.contains(document.activeElement)) {
    document.activeElement.click();
    return true;
  }
  return false;
}

// The help band over the field; a game it paused plays on as it closes.
let helpPaused = false;
function toggleHelp() {
  const help = document.getElementById("help");
  if (help.hidden) {
    const wasPaused = KorrandelPage.isPaused;
    help.hidden = false;
    command(6);
    helpPaused = !wasPaused;
  } else {
    help.hidden = true;
    if (helpPaused && KorrandelPage.isPaused) command(5);
    helpPaused = false;
  }
}

// The keys the game polls: Enter, Left and Right, as their virtual-key codes.
const gameKeys = { Enter: 13, ArrowLeft: 37, ArrowRight: 39 };
function keyChanged(event, down) {
  if (document.querySelector("dialog[open]")) return;
  if (down && menuKey(event)) {
    event.preventDefault();
    return;
  }
  // While a menu is open the keys are the menu's.
  if (document.querySelector(".menu.open")) return;
  // F1 shows the help, which pauses a game in play, and hides it again.
  if (event.key === "F1") {
    if (down && !event.repeat) toggleHelp();
    event.preventDefault();
    return;
  }
  // M: the sound off, or on again.
  if (event.code === "KeyM" && !(event.target instanceof HTMLInputElement)) {
    if (down && !event.repeat && typeof Module._korrandel_mute === "function") {
      KorrandelPage.muted = Module._korrandel_mute() !== 0;
    }
    event.preventDefault();
    return;
  }
  // P or Pause pauses a game in play and plays it on.
  if ((event.code === "KeyP" || event.key === "Pause") && !(event.target instanceof HTMLInputElement)) {
    if (down && !event.repeat) command(5);
    event.preventDefault();
    return;
  }
  const code = gameKeys[event.key];
  if (code === undefined) return;
  // Typing in a speed box is the box's, but Enter still reaches the game.
  if (event.target instanceof HTMLInputElement && code !== 13) return;
  if (!event.repeat && typeof Module._korrandel_key === "function") Module._korrandel_key(code, down ? 1 : 0);
  event.preventDefault();
}
addEventListener("keydown", (event) => keyChanged(event, true));
addEventListener("keyup", (event) => keyChanged(event, false));

// The pointer and touch over the field: in play the bar follows it; a press
// on the title (not on its settings panel) starts a game as Enter does.
const client = document.getElementById("client");
function fieldX(event) {
  const zoom = client.getBoundingClientRect().width / 512;
  return Math.floor((event.clientX - client.getBoundingClientRect().left) / zoom);
}
client.addEventListener("pointermove", (event) => {
  if (typeof Module._korrandel_pointer === "function") Module._korrandel_pointer(fieldX(event), 0);
});
client.addEventListener("pointerdown", (event) => {
  if (typeof Module._korrandel_pointer !== "function" || panel.contains(event.target)) return;
  Module._korrandel_pointer(fieldX(event), 0);
  Module._korrandel_pointer(fieldX(event), 1);
  if (event.pointerType !== "mouse") event.preventDefault();
});

// The menus: one opens on a click, all close on a command or a click elsewhere.
const menus = document.querySelectorAll(".menu");
function closeMenus() {
  for (const menu of menus) menu.classList.remove("open");
}
function command(number) {
  closeMenus();
  if (typeof Module._korrandel_command === "function") Module._korrandel_command(number);
}
for (const menu of menus) {
  menu.querySelector(".menu-title").addEventListener("click", (event) => {
    event.stopPropagation();
    const open = !menu.classList.contains("open");
    closeMenus();
    menu.classList.toggle("open", open);
  });
}
addEventListener("click", closeMenus);
// A page out of sight pauses a game in play.
document.addEventListener("visibilitychange", () => {
  if (document.hidden) command(6);
});
for (const item of document.querySelectorAll("[data-command]")) {
  item.addEventListener("click", (event) => {
    event.stopPropagation();
    command(Number(item.dataset.command));
  });
}
document.getElementById("Command1").addEventListener("click", () => command(4));

// The game: started once its program has loaded, on a replay when one was
// asked for.
var Module = {
  noInitialRun: true,
  onRuntimeInitialized() {
    if (KorrandelTable.playWatched(Module)) return;
    const replay = params.get("replay");
    if (replay === null) {
      Module.callMain([]);
      return;
    }
    fetch(replay)
      .then((answer) => {
        if (!answer.ok) throw new Error(`${replay}: ${answer.status} ${answer.statusText}`);
        return answer.arrayBuffer();
      })
      .then((bytes) => {
        Module.FS.writeFile("/replay.korrandel", new Uint8Array(bytes));
        Module.callMain(["/replay.korrandel", replay]);
      })
      .catch((error) => {
        // A replay that cannot be fetched: said, and the title to play.
        KorrandelPage.showMessage(String(error.message || error), "Korrandel", true).then(() =>
          Module.callMain([]));
      });
  },
};
const program = document.createElement("script");
program.src = "korrandel.js";
document.body.appendChild(program);
