"use strict";
// Phones and touch. In an arena, ← ↓ → buttons below it act as the arrow keys (held, they
// repeat as a held key does); elsewhere a tap is a click, which SDL makes of it. There is no
// button for E, so a stray touch never ends the game. The first tap starts the sound, as the
// first key or click does.
(() => {
  const pad = document.getElementById("pad");
  const arenas = new Set(["Form4", "Form6"]);
  // As a desktop's keyboard repeats a held key.
  const repeatDelayMs = 500, repeatEveryMs = 33;

  function send(kind, button, repeat) {
    const code = button.dataset.code;
    window.dispatchEvent(new KeyboardEvent(kind, { code, key: code, repeat, bubbles: true,
                                                   cancelable: true }));
  }

  for (const button of pad.querySelectorAll("button")) {
    let delay = 0, every = 0;
    const release = () => {
      if (!delay && !every) return;
      clearTimeout(delay);
      clearInterval(every);
      delay = every = 0;
      button.classList.remove("held");
      send("keyup", button, false);
    };
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      release();
      button.classList.add("held");
      send("keydown", button, false);
      delay = setTimeout(() => {
        every = setInterval(() => send("keydown", button, true), repeatEveryMs);
      }, repeatDelayMs);
    });
    for (const kind of ["pointerup", "pointercancel", "lostpointercapture"])
      button.addEventListener(kind, release);
    button.addEventListener("contextmenu", (e) => e.preventDefault());
  }

  // Browsers let sound start on a tap's end, not its start (where SDL's own resume listens).
  const resume = () => {
    const context = Module.SDL2?.audioContext;
    if (context && context.state === "suspended") context.resume();
  };
  for (const kind of ["pointerup", "touchend", "click", "keydown"])
    addEventListener(kind, resume, true);

  // The buttons show in an arena on a touch screen; the stage makes room for them.
  const touchScreen = matchMedia("(pointer: coarse)");
  let shown = null;
  function follow() {
    const show = (touchScreen.matches || navigator.maxTouchPoints > 0) &&
                 arenas.has(window.zorTicks?.form);
    if (show !== shown) {
      document.body.classList.toggle("pad", show);
      shown = show;
    }
    requestAnimationFrame(follow);
  }
  requestAnimationFrame(follow);
  if (touchScreen.matches || navigator.maxTouchPoints > 0) {
    const legend = document.getElementById("legend");
    legend.dataset.text = "legendTouch";  // so that a change of language keeps it
    legend.textContent = zorTexts.text("legendTouch");
  }
})();
