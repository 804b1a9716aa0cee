"use strict";
// The page around the game: the canvas fitted to the tab, fullscreen, the keys the browser
// would take, the tab's title and the game's end (the stored settings: store.js).
const canvas = document.getElementById("canvas");
const stage = document.getElementById("stage");
const statusLine = document.getElementById("status");
const gameName = "ゾルバトン";

function say(text) { statusLine.textContent = text; }

// A line the page said in the language before stays said, in the new one.
zorTexts.follow((was) => {
  if (statusLine.textContent && statusLine.textContent === was("soundHint"))
    say(zorTexts.text("soundHint"));
});

// The largest whole multiple of the game's pixels that fits the tab, kept as the game resizes
// its window; the rule wins over the sizes SDL writes on the element. Where even one is too
// large (a phone held upright) the window is shrunk to fit: a request to turn the phone would
// stop a player who can play as it is, and the game's screens lose little at 0.8 of their size.
const fit = document.createElement("style");
document.head.appendChild(fit);
let fitted = "";
function fitCanvas() {
  const w = canvas.width, h = canvas.height;
  const room = Math.min(stage.clientWidth / w, stage.clientHeight / h);
  const scale = room >= 1 ? Math.floor(room) : room;
  const rule = `#canvas { width: ${w * scale}px !important; height: ${h * scale}px !important; }`;
  if (rule !== fitted) { fit.textContent = rule; fitted = rule; }
  requestAnimationFrame(fitCanvas);
}

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => say(zorTexts.text("noFullscreen")));
  canvas.focus();
}
document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
document.getElementById("restart").addEventListener("click", () => location.reload());

// Keys the browser would act on (scrolling, focus moves, its help, its fullscreen) are the
// game's. F11 and Alt+Enter toggle the page's fullscreen instead of SDL's, which would fight it.
const gameKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space", "Tab",
                          "PageUp", "PageDown", "Home", "End", "F1", "Enter", "Backspace"]);
window.addEventListener("keydown", (e) => {
  if (e.code === "F11" || (e.code === "Enter" && e.altKey)) {
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) toggleFullscreen();
    return;
  }
  if (gameKeys.has(e.code)) e.preventDefault();
}, true);
window.addEventListener("keyup", (e) => {
  if (e.code === "F11" || (e.code === "Enter" && e.altKey)) e.stopImmediatePropagation();
}, true);
for (const target of [stage, canvas]) target.addEventListener("mousedown", () => canvas.focus());

// The sound hint stays until the first key or tap has let the sound start.
function heardFirstInput() {
  if (statusLine.textContent === zorTexts.text("soundHint")) say("");
}
for (const kind of ["keydown", "pointerdown"]) addEventListener(kind, heardFirstInput, true);

// The active screen and how often its frame timer has run, with the page's clock at the
// frame that saw it, and the program's time and the page's as the game counted them: the
// figure of the ticks' pacing, and what the page's tests watch.
window.zorTicks = { form: "", serial: 0, ticks: 0, running: false, t: 0, program: 0, real: 0 };
// The screen's caption as the game set it; the tab's title keeps the game's name beside it.
window.zorCaption = "";

Object.assign(Module, {
  canvas,
  zorFrameTicks: (form, serial, ticks, running, program, real) => {
    zorTicks = { form, serial, ticks, running, t: performance.now(), program, real };
    Module.zorFetchLate();
  },
  zorEnded: () => { document.body.classList.add("ended"); },
  zorLoadFailed: (text) => say(text),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onAbort: (what) => { say(zorTexts.text("error", what)); },
  onRuntimeInitialized: () => {
    document.body.classList.add("running");
    if (!statusLine.textContent) say(zorTexts.text("soundHint"));
    canvas.focus();
    requestAnimationFrame(fitCanvas);
  },
});
Module.preRun.push(() => {
  // The module's own setter names the tab after the screen alone.
  setWindowTitle = (caption) => {
    zorCaption = caption;
    document.title = caption.includes(gameName) ? caption : `${caption} — ${gameName}`;
  };
});
