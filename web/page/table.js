// The page's score table, as the desktop's: one stage set's at a time, the
// set chosen at the top, its best ten over all speeds or at one pair of
// speeds chosen below it, with each row's rank, name, points, stages
// cleared, time played, speeds and date, and the game's replay: watched
// in the page over the table (Return or a double click on the row, or its
// button), or downloaded in the desktop's replay format. The program
// (web/scores.cpp) gives the rows; the replays are kept in the browser's
// storage beside the table, one for each row that has one.
"use strict";

const KorrandelTable = (() => {
  const texts = {
    "ベスト10": "Best games",
    "すべての速度": "All speeds",
    "バー速度 %1、玉速度 %2": "Bar speed %1, ball speed %2",
    "はじめからある面": "The shipped stages",
    "%1 の面": "The maps of %1",
    "セット %1": "The set %1",
    "順位": "Rank",
    "名前": "Name",
    "得点": "Points",
    "面": "Stages",
    "時間": "Time",
    "速度": "Speeds",
    "日付": "Date",
    "リプレイ": "Replay",
    "見る": "Watch",
    "保存": "Download",
    "まだ記録はありません": "No games yet",
    "このゲームには見られるリプレイがありません": "This game has no replay to watch",
    "閉じる": "Close",
  };
  const lang = () => (document.documentElement.lang === "en" ? "en" : "ja");
  function text(japanese, ...values) {
    let said = lang() === "en" && texts[japanese] !== undefined ? texts[japanese] : japanese;
    values.forEach((value, at) => {
      said = said.replace(`%${at + 1}`, value);
    });
    return said;
  }
  // The table's headline, as the desktop's: in Japanese and in English.
  const headlines = {
    best: ["ベスト10", "The best games"],
    over: ["%1 点でゲームオーバー", "Game over with %1 points"],
    "over-kept": ["%1 点でゲームオーバー。記録に入りました",
      "Game over with %1 points: a new row in the table"],
    won: ["最終得点 %1 点", "Final score: %1 points"],
    "won-kept": ["最終得点 %1 点。記録に入りました", "Final score: %1 points, a new row in the table"],
  };
  function headline(kind, points) {
    const both = headlines[kind] || headlines.best;
    return both[lang() === "en" ? 1 : 0].replace("%1", points);
  }
  const kReplayKey = "korrandel-replay:";

  const box = document.getElementById("scores");
  const sets = box.querySelector("#score-sets");
  const speeds = box.querySelector("#score-speeds");
  const rows = box.querySelector("#score-rows");
  const body = rows.querySelector("tbody");
  const none = box.querySelector(".box-text");

  let shown = null;  // what the program gave: {sets: [{set, lists: [{speeds, rows}]}], marked}
  let current = -1;  // the current row of those shown

  function setTitle(set) {
    if (set === "") return text("はじめからある面");
    if (set.startsWith("/")) return text("%1 の面", set);
    return text("セット %1", set);
  }
  function timePlayed(frames) {
    const seconds = Math.floor(frames / 60);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
  }
  function dateShown(seconds) {
    return new Date(seconds * 1000).toLocaleString(lang() === "en" ? "en" : "ja",
      { dateStyle: "short", timeStyle: "short" });
  }
  function parse(said) {
    const table = { headline: "", sets: [], marked: "", shownSet: "" };
    let list = null;
    for (const line of said.split("\n")) {
      const fields = line.split("\t");
      switch (fields[0]) {
        case "headline":
          table.headline = headline(fields[1], fields[2]);
          break;
        case "shown":
          table.shownSet = fields[1];
          break;
        case "marked":
          table.marked = fields[1];
          break;
        case "set":
          table.sets.push({ set: fields[1], lists: [] });
          break;
        case "list": {
          const set = table.sets.find((s) => s.set === fields[1]);
          list = { speeds: fields[2] === "" ? null : [Number(fields[2]), Number(fields[3])], rows: [] };
          if (set) set.lists.push(list);
          break;
        }
        case "row":
          if (list) {
            list.rows.push({
              id: fields[1], name: fields[2], points: Number(fields[3]), stages: Number(fields[4]),
              frames: Number(fields[5]), bar: Number(fields[6]), ball: Number(fields[7]),
              date: Number(fields[8]), replay: fields[9] || "",
            });
          }
          break;
        default:
          break;
      }
    }
    return table;
  }
  function chosenSet() {
    return shown.sets[sets.selectedIndex] || { set: "", lists: [] };
  }
  function chosenList() {
    return chosenSet().lists[speeds.selectedIndex] || { rows: [] };
  }
  // The set chosen: its pairs of speeds, then its rows.
  function setChosen() {
    speeds.replaceChildren();
    for (const list of chosenSet().lists) {
      const option = document.createElement("option");
      option.textContent = list.speeds === null ? text("すべての速度")
        : text("バー速度 %1、玉速度 %2", list.speeds[0], list.speeds[1]);
      speeds.appendChild(option);
    }
    speeds.selectedIndex = 0;
    fill();
  }
  function replayOf(row) {
    try {
      return row.replay !== "" ? localStorage.getItem(kReplayKey + row.replay) : null;
    } catch (error) {
      return null;
    }
  }
  function fill() {
    body.replaceChildren();
    current = -1;
    chosenList().rows.forEach((row, at) => {
      const line = document.createElement("tr");
      const cells = [String(at + 1), row.name, String(row.points), String(row.stages),
        timePlayed(row.frames), `${row.bar} / ${row.ball}`, dateShown(row.date)];
      for (const cellText of cells) {
        const cell = document.createElement("td");
        cell.textContent = cellText;
        line.appendChild(cell);
      }
      const replay = document.createElement("td");
      const kept = replayOf(row) !== null;
      for (const [label, action] of [["見る", watch], ["保存", download]]) {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = text(label);
        button.className = label === "見る" ? "score-watch" : "score-download";
        button.tabIndex = -1;
        button.disabled = !kept;
        if (!kept) button.title = text("このゲームには見られるリプレイがありません");
        button.addEventListener("click", (event) => {
          event.preventDefault();
          action(row);
        });
        replay.appendChild(button);
      }
      line.appendChild(replay);
      line.dataset.id = row.id;
      line.classList.toggle("marked", row.id === shown.marked);
      line.addEventListener("click", () => choose(at));
      line.addEventListener("dblclick", () => watch(row));
      body.appendChild(line);
      if (row.id === shown.marked) choose(at);
    });
    none.hidden = body.children.length > 0;
  }
  function choose(at) {
    const lines = body.children;
    if (lines.length === 0) return;
    current = Math.max(0, Math.min(lines.length - 1, at));
    for (let i = 0; i < lines.length; ++i) lines[i].classList.toggle("current", i === current);
  }
  function currentRow() {
    return current >= 0 ? chosenList().rows[current] : null;
  }

  // The replay's bytes from the storage, or null.
  function bytesOf(name) {
    const kept = replayOf({ replay: name });
    if (kept === null) return null;
    const letters = atob(kept);
    const bytes = new Uint8Array(letters.length);
    for (let i = 0; i < letters.length; ++i) bytes[i] = letters.charCodeAt(i);
    return bytes;
  }
  function download(row) {
    const bytes = bytesOf(row.replay);
    if (bytes === null) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = `korrandel-${row.id}.replay`;
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  // A replay watched over the table: the page itself in a frame of its
  // own, playing the row's replay, as the desktop's viewer opens over its
  // table; it closes as the replay ends, or on Escape (or the pad's B).
  const viewer = document.createElement("dialog");
  viewer.id = "watch";
  document.body.appendChild(viewer);
  viewer.addEventListener("close", () => viewer.replaceChildren());
  window.addEventListener("message", (event) => {
    if (event.origin !== location.origin || !event.data || event.data.korrandel === undefined) return;
    if (event.data.korrandel === "watched") {
      KorrandelTable.watched = event.data.end;
    }
    if (event.data.korrandel === "watched" || event.data.korrandel === "leave") {
      if (viewer.open) viewer.close();
    }
  });
  function watch(row) {
    if (bytesOf(row.replay) === null) return;
    const zoom = Number(getComputedStyle(document.documentElement).getPropertyValue("--zoom")) || 1;
    const frame = document.createElement("iframe");
    const menu = document.getElementById("menubar").offsetHeight;
    frame.width = 512 * zoom;
    frame.height = 512 * zoom + menu;
    frame.src = `index.html?lang=${lang()}&watch=${encodeURIComponent(row.replay)}`;
    KorrandelTable.watched = null;
    viewer.replaceChildren(frame);
    viewer.showModal();
    frame.focus();
  }

  sets.addEventListener("change", setChosen);
  speeds.addEventListener("change", fill);
  // Up and Down go from row to row, Return watches the row's game.
  rows.addEventListener("keydown", (event) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      choose(current < 0 ? 0 : current + (event.key === "ArrowDown" ? 1 : -1));
      event.preventDefault();
    } else if (event.key === "Enter" && !event.repeat) {
      const row = currentRow();
      if (row) watch(row);
      event.preventDefault();
    }
  });
  // Escape leaves a replay watched, as on the desktop.
  addEventListener("keydown", (event) => {
    if (event.key === "Escape" && KorrandelTable.leaveWatched()) event.preventDefault();
  }, true);

  return {
    watched: null,  // the end of the replay watched last: {points, frames, finished}
    show(said) {
      shown = parse(said);
      box.querySelector(".box-title").textContent = text("ベスト10");
      for (const element of box.querySelectorAll("[data-table-text]")) {
        element.textContent = text(element.dataset.tableText);
      }
      box.querySelector(".score-headline").textContent = shown.headline;
      sets.replaceChildren();
      for (const each of shown.sets) {
        const option = document.createElement("option");
        option.textContent = setTitle(each.set);
        sets.appendChild(option);
      }
      sets.hidden = shown.sets.length < 2;
      sets.selectedIndex = Math.max(0, shown.sets.findIndex((s) => s.set === shown.shownSet));
      setChosen();
      // The marked row's own speeds when its set's best over all have no
      // room for it.
      if (shown.marked !== "" && !chosenList().rows.some((r) => r.id === shown.marked)) {
        const at = chosenSet().lists.findIndex((l) => l.rows.some((r) => r.id === shown.marked));
        if (at > 0) {
          speeds.selectedIndex = at;
          fill();
        }
      }
      return new Promise((resolve) => {
        box.addEventListener("close", () => resolve(), { once: true });
        box.showModal();
        box.querySelector("form button").focus();
        if (window.KorrandelPad) KorrandelPad.boxOpened();
      });
    },
    // The rows' controls, for the pad: the next row or the one before.
    moveRow(step) {
      choose(current < 0 ? 0 : current + step);
    },
    watchCurrent() {
      const row = currentRow();
      if (row) watch(row);
    },
    downloadCurrent() {
      const row = currentRow();
      if (row) download(row);
    },
    keepReplay(name, bytes) {
      let letters = "";
      for (let i = 0; i < bytes.length; i += 0x8000) {
        letters += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      try {
        localStorage.setItem(kReplayKey + name, btoa(letters));
      } catch (error) {
        // A browser that keeps nothing: the row has no replay to offer.
      }
    },
    keepOnly(names) {
      try {
        const gone = [];
        for (let i = 0; i < localStorage.length; ++i) {
          const key = localStorage.key(i);
          if (key.startsWith(kReplayKey) && !names.includes(key.slice(kReplayKey.length))) gone.push(key);
        }
        for (const key of gone) localStorage.removeItem(key);
      } catch (error) {
        // Nothing kept, nothing to forget.
      }
    },
    // In the frame of a replay watched: plays the replay asked for (?watch=)
    // and says so; false when this page watches none.
    playWatched(module) {
      const name = new URLSearchParams(location.search).get("watch");
      if (name === null) return false;
      const bytes = bytesOf(name);
      module.FS.writeFile("/replay.korrandel", bytes === null ? new Uint8Array() : bytes);
      module.callMain(["/replay.korrandel"]);
      return true;
    },
    // The replay watched has ended, or the player leaves it: the table
    // under it hears.
    watchEnded() {
      if (window.parent !== window && new URLSearchParams(location.search).has("watch")) {
        // A replay that ends the program (its "exit") says its end just
        // after: told once the program has yielded.
        setTimeout(() => {
          window.parent.postMessage({ korrandel: "watched", end: KorrandelPage.replayEnd },
            location.origin);
        }, 0);
      }
    },
    leaveWatched() {
      if (window.parent !== window && new URLSearchParams(location.search).has("watch")) {
        window.parent.postMessage({ korrandel: "leave" }, location.origin);
        return true;
      }
      return false;
    },
  };
})();
window.KorrandelTable = KorrandelTable;
