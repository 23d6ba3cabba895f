// The field's zoom, as the desktop's window has it: the client area
// enlarged by a whole number, ×1 to ×4, each pixel a crisp square (nearest
// neighbour), and never larger than fits the browser's window. Ctrl with
// plus or minus steps it, up to the largest that fits, where a band over the
// top of the field says so for a moment; Ctrl+0 gives back the zoom the page
// starts with, the largest that fits. The player's choice is kept in the
// browser's storage for the next visit. While the game has the keys these
// are the game's zoom, never the browser's own.
"use strict";

const KorrandelZoom = (() => {
  const kMinZoom = 1;
  const kMaxZoom = 4;      // as the desktop's: 512 pixels become 2048
  const kNoticeMs = 2500;  // how long the band says the zoom is the largest
  const kChoiceKey = "korrandel-zoom";

  function saved() {
    try {
      const kept = Number(localStorage.getItem(kChoiceKey));
      return Number.isInteger(kept) && kept >= kMinZoom && kept <= kMaxZoom ? kept : null;
    } catch (error) {
      return null;
    }
  }
  function save(zoom) {
    try {
      if (zoom === null) localStorage.removeItem(kChoiceKey);
      else localStorage.setItem(kChoiceKey, String(zoom));
    } catch (error) {
      // A browser that keeps nothing: the choice lasts as long as the page.
    }
  }
  let chosen = saved();  // null: the largest that fits
  let zoom = kMinZoom;   // what the page shows now

  // The largest zoom at which the menu bar and the field fit the browser's
  // window; ×1 when not even that fits.
  function largest() {
    const menu = document.getElementById("menubar").offsetHeight;
    const fits = Math.floor(Math.min(innerWidth / 512, (innerHeight - menu) / 512));
    return Math.max(kMinZoom, Math.min(kMaxZoom, fits));
  }
  function apply() {
    zoom = Math.min(chosen === null ? kMaxZoom : chosen, largest());
    document.documentElement.style.setProperty("--zoom", zoom);
  }

  const texts = {
    "×%1 が最大の拡大です": "×%1 is the largest zoom",
    "この画面では ×%1 が最大の拡大です": "×%1 is the largest zoom for this screen",
  };
  let notice = null;
  let noticeTimer = 0;
  function showLargest(at) {
    const said = at >= kMaxZoom ? "×%1 が最大の拡大です" : "この画面では ×%1 が最大の拡大です";
    if (notice === null) {
      notice = document.createElement("div");
      notice.id = "zoom-notice";
      document.getElementById("client").appendChild(notice);
    }
    const english = document.documentElement.lang === "en";
    notice.textContent = (english ? texts[said] : said).replace("%1", at);
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.hidden = true;
    }, kNoticeMs);
  }
  function hideNotice() {
    if (notice !== null) notice.hidden = true;
    clearTimeout(noticeTimer);
  }
  function step(by) {
    // A window as large as fits stays as it is, and so does the choice; the
    // player learns why.
    const most = largest();
    if (by > 0 && zoom >= most) {
      showLargest(most);
      return;
    }
    chosen = Math.max(kMinZoom, Math.min(kMaxZoom, zoom + by));
    save(chosen);
    hideNotice();
    apply();
  }
  function reset() {
    chosen = null;
    save(null);
    hideNotice();
    apply();
  }

  // Ctrl with plus (with Shift or not, the keypad's too), minus and 0. The
  // browser's own page zoom on these keys is held back: the page zooms the
  // field itself.
  addEventListener("keydown", (event) => {
    if (!event.ctrlKey || event.altKey || event.metaKey) return;
    let by = null;
    if (event.key === "+" || event.key === "=" || event.code === "NumpadAdd") by = 1;
    else if (event.key === "-" || event.code === "NumpadSubtract") by = -1;
    else if (event.key === "0" || event.code === "Numpad0") by = 0;
    if (by === null) return;
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat && by === 0) return;
    if (by === 0) reset();
    else step(by);
  }, true);
  addEventListener("resize", apply);

  return {
    apply,
    zoom: () => zoom,
    largest,
    noticeShown: () => notice !== null && !notice.hidden,
    noticeText: () => (notice !== null ? notice.textContent : ""),
  };
})();
window.KorrandelZoom = KorrandelZoom;
