"use strict";
// The page's own texts in the port's two languages. The language is the browser's first one,
// read by the rule the game reads a locale's name by (platform/formats/language.cpp): Japanese
// for "ja" and "ja-JP", English for any other; once the game runs, the language it uses (the
// player's choice on its settings screen, else the same browser language) wins.
var Module = window.Module || {};
(() => {
  const texts = {
    ja: {
      legend: "← → 玉を左右に　↓ 玉を下へ　Tab・Space・Enter メニュー　F1 ヘルプ　F2 設定　F11 全画面　E 終了",
      legendTouch: "タップで選ぶ　対戦中は下の ← ↓ → で玉を動かす",
      left: "左", right: "右", down: "下",
      loading: "読み込み中…",
      loadingPercent: "読み込み中… {1} %",
      cannotLoad: "読み込めません: {1} ({2})",
      soundHint: "音は最初のキーかタップで鳴り始めます",
      fonts: "IPAフォント",
      fullscreen: "全画面",
      noFullscreen: "全画面にできません",
      ended: "ゲームは終了しました。",
      restart: "もう一度始める",
      error: "エラー: {1}",
      readFailed: "保存された設定とハイスコアを読み込めませんでした。" +
                  "このページではブラウザの保存領域が使えないようです。今回は保存されません。詳細: {1}",
      saveFailed: "設定とハイスコアを保存できませんでした。" +
                  "ブラウザの保存領域がいっぱいか、使うことが許されていません。詳細: {1}",
      lockTimedOut: "別のタブが保存領域を {1} 秒放しませんでした",
      unknown: "不明",
    },
    en: {
      legend: "← → move the ball · ↓ push it down · Tab, Space, Enter menus · F1 help · " +
              "F2 settings · F11 fullscreen · E quit",
      legendTouch: "Tap to choose; in a match, move the ball with ← ↓ → below",
      left: "Left", right: "Right", down: "Down",
      loading: "Loading…",
      loadingPercent: "Loading… {1} %",
      cannotLoad: "Cannot load {1} ({2})",
      soundHint: "The sound starts with the first key or tap",
      fonts: "IPA fonts",
      fullscreen: "Fullscreen",
      noFullscreen: "Fullscreen is not available",
      ended: "The game has ended.",
      restart: "Start again",
      error: "Error: {1}",
      readFailed: "The stored settings and high scores could not be read: this page cannot " +
                  "use the browser's storage, it seems. Nothing is saved this time. Detail: {1}",
      saveFailed: "The settings and high scores could not be saved: the browser's storage is " +
                  "full or not allowed. Detail: {1}",
      lockTimedOut: "another tab held the storage for over {1} s",
      unknown: "unknown",
    },
  };

  // As language_of_locale: the name's language code, "ja" in any case for Japanese.
  function languageOf(name, unnamed) {
    const code = String(name || "").split(/[_\-.@]/)[0];
    if (!code || code === "C" || code === "POSIX") return unnamed;
    return code.toLowerCase() === "ja" ? "ja" : "en";
  }

  let language = languageOf((navigator.languages && navigator.languages[0]) ||
                            navigator.language, "en");
  const followers = [];

  function fill(pattern, parts) {
    return pattern.replace(/\{(\d)\}/g, (place, n) => String(parts[n - 1] ?? place));
  }

  // The text `key` in the page's language, {1}, {2}… replaced by `parts`.
  function text(key, ...parts) { return fill(texts[language][key], parts); }

  // Every element that names its text shows it: data-text its content, data-label its label.
  function show() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll("[data-text]"))
      element.textContent = text(element.dataset.text);
    for (const element of document.querySelectorAll("[data-label]"))
      element.setAttribute("aria-label", text(element.dataset.label));
  }

  window.zorTexts = {
    text,
    language: () => language,
    languageOf,
    // Runs `follow(was)` after each change of language; `was` gives a text as it read before.
    follow: (follow) => followers.push(follow),
  };
  // The game says its language once it runs and whenever the player changes it ("ja", "en").
  Module.zorLanguage = (code) => {
    if (code === language || !texts[code]) return;
    const old = texts[language];
    language = code;
    show();
    for (const follow of followers) follow((key, ...parts) => fill(old[key], parts));
  };
  show();
})();
