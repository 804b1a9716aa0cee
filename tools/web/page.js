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

// The canvas's pixels are the display's own: the game fits its one scale for the run to the
// room below in device pixels (zorRoom), as the desktop fits it to the desktop, and draws its
// text at that size, and the canvas is shown at its size over the device pixel ratio, so that
// the browser never resamples it. Where the largest screen at one CSS pixel a game pixel does
// not fit (a phone held upright) the game draws at the least scale that this only makes smaller
// and the window is shrunk to fit: a request to turn the phone would stop a player who can
// play as it is, and the game's screens lose little at 0.8 of their size.
function room() {
  const k = devicePixelRatio;
  return [Math.floor(stage.clientWidth * k), Math.floor(stage.clientHeight * k)];
}
// The game's pixels are opaque: an opaque canvas is composited without blending. Made here,
// before anything else asks for the canvas's context, as its kind is fixed by the first ask.
canvas.getContext("2d", { alpha: false });
const fit = document.createElement("style");
document.head.appendChild(fit);
let fitted = "";
// It is placed on whole device pixels too, as centring could put it between two.
function fitCanvas() {
  const k = devicePixelRatio;
  const w = canvas.width / k, h = canvas.height / k;
  const shrink = Math.min(1, stage.clientWidth / w, stage.clientHeight / h);
  const left = Math.max(0, Math.floor((stage.clientWidth * k - canvas.width * shrink) / 2)) / k;
  const top = Math.max(0, Math.floor((stage.clientHeight * k - canvas.height * shrink) / 2)) / k;
  const rule = `#canvas { position: absolute; left: ${left}px; top: ${top}px;` +
               ` width: ${w * shrink}px !important; height: ${h * shrink}px !important; }`;
  if (rule !== fitted) { fit.textContent = rule; fitted = rule; }
  Object.assign(zorFit, { width: canvas.width, height: canvas.height, shrink, scale: zorScale });
  requestAnimationFrame(fitCanvas);
}
// The scale the game shows the active screen at, and the canvas's size and shrink as the fit
// last applied them: what the page's tests read to click on one of the game's controls.
window.zorScale = 1;
window.zorFit = { width: 0, height: 0, shrink: 1, scale: 1 };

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
                          "PageUp", "PageDown", "Home", "End", "F1", "F2", "Enter", "Backspace"]);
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
  zorRoom: room,
  zorScaled: (scale) => { zorScale = scale; },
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
