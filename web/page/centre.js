// The window, its menu bar over the field, centred in the browser's window
// at a whole pixel, so that the field's pixels, enlarged by a whole number,
// stay crisp squares; again whenever the browser's window or the zoom
// changes its size.
"use strict";

(() => {
  const box = document.getElementById("window");
  box.style.position = "absolute";
  // The body still fills the browser's window, for a click on the page.
  document.body.style.minHeight = "100vh";
  // The boxes, which the browser lays over everything, are centred on the
  // window by the window's place, given to the page's style as --window-left
  // and --window-top.
  function centre() {
    const view = document.documentElement;
    const left = Math.max(0, Math.floor((view.clientWidth - box.offsetWidth) / 2));
    const top = Math.max(0, Math.floor((view.clientHeight - box.offsetHeight) / 2));
    box.style.left = `${left}px`;
    box.style.top = `${top}px`;
    view.style.setProperty("--window-left", `${left}px`);
    view.style.setProperty("--window-top", `${top}px`);
  }
  addEventListener("resize", centre);
  // The window's size, and the page's, which a scroll bar come or gone
  // changes.
  const watch = new ResizeObserver(centre);
  watch.observe(box);
  watch.observe(document.documentElement);
  centre();
})();
