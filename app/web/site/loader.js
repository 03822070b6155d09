// The page's side of the game: checks that the browser can run it, shows the loading bar while the
// files arrive, fetches the input script the address names, starts the game with the address's query,
// and keeps what the game tells the page in window.bombtag for anyone watching from outside:
//   trace      the match trace's lines (with ?trace=1), each the JSON text of one event
//   state      the settled interface state: "MainMenu", "FailLevel" or "SuccessLevel"
//   notices    every notice the page showed (a parameter left out, progress that cannot be kept)
//   report     the autopilot's lines, and summary, its last line parsed
//   frameTimes milliseconds per frame (with ?frametimes=1)
//   ready      true once the main menu is up; error: why the game could not start
//   screenshot() the last frame drawn, at the game's screen size, as base64 PNG
//   startedAt, settledAt  milliseconds from navigation to the main menu's first frame, and to its
//              settling (its ui_state event)
(function () {
  "use strict";
  const bombtag = (window.bombtag = {
    trace: [], state: null, notices: [], report: [], summary: null, frameTimes: [], ready: false, error: null,
    startedAt: null, settledAt: null,
  });
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");

  function say(text) {
    loading.style.display = "none";
    const box = document.getElementById("message");
    box.textContent = text;
    box.style.display = "flex";
  }

  const lacking = [];
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
    lacking.push("WebAssembly");
  let gl = null;
  try {
    gl = document.createElement("canvas").getContext("webgl2");
  } catch (e) {
    gl = null;
  }
  if (!gl)
    lacking.push("WebGL 2");
  if (lacking.length) {
    bombtag.error = "missing " + lacking.join(" and ");
    say("Sorry, this browser cannot play bombtag: it does not offer " + lacking.join(" or ") +
        ". A recent Chrome, Firefox, Safari or Edge can, with hardware acceleration switched on.");
    return;
  }

  bombtag.traceLine = function (line, keep) {
    if (keep)
      bombtag.trace.push(line);
    if (line.indexOf('"ui_state"') < 0)
      return;
    bombtag.state = JSON.parse(line).value;
    if (bombtag.state === "MainMenu" && bombtag.settledAt === null)
      bombtag.settledAt = performance.now();
  };
  bombtag.reportLine = function (line) {
    bombtag.report.push(line);
    console.log(line);
    if (line.startsWith('{"matches"'))
      bombtag.summary = JSON.parse(line);
  };
  bombtag.notice = function (text) {
    bombtag.notices.push(text);
    console.warn(text);
    const note = document.createElement("div");
    note.className = "notice";
    note.textContent = text;
    note.onclick = () => note.remove();
    document.getElementById("notices").appendChild(note);
    setTimeout(() => note.remove(), 8000);
  };
  bombtag.failed = function (text) {
    bombtag.error = text;
    say("bombtag could not start: " + text);
  };
  // The last frame the game drew, at its own screen size, as a PNG in base64; null before there is one.
  bombtag.screenshot = function () {
    if (!Module._bombtag_screenshot())
      return null;
    const bytes = Module.FS.readFile("/screenshot.png");
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  bombtag.started = function () {
    loading.style.display = "none";
    bombtag.ready = true;
    bombtag.startedAt = performance.now();
  };

  // The input script is fetched while the game's files arrive; a script that cannot be fetched is left
  // out and named, and the game starts without it.
  const query = location.search;
  const inputAddress = new URLSearchParams(query).get("input");
  const inputScript = !inputAddress ? Promise.resolve({ text: null, problem: "" }) :
    fetch(inputAddress)
      .then((response) => response.ok ? response.text().then((text) => ({ text: text, problem: "" })) :
        { text: null, problem: "it cannot be fetched (HTTP " + response.status + ")" })
      .catch(() => ({ text: null, problem: "it cannot be fetched" }));

  window.Module = {
    canvas: document.getElementById("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: function (text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress)
        fill.style.width = (100 * Number(progress[1]) / Number(progress[2])).toFixed(1) + "%";
      else if (!text)
        fill.style.width = "100%";
      status.textContent = progress ? "Loading…" : (text ? "Starting…" : "");
    },
    onRuntimeInitialized: function () {
      inputScript.then((script) => {
        if (script.text !== null)
          Module.FS.writeFile("/input.jsonl", script.text);
        Module.callMain([query, script.problem]);
      });
    },
    onAbort: (what) => bombtag.failed(String(what)),
  };

  const game = document.createElement("script");
  game.src = "bombtag.js";
  game.onerror = () => bombtag.failed("its files could not be loaded");
  document.body.appendChild(game);

  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch(() => {});
})();
