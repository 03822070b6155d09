// The page's side of the game: checks that the browser can run it, shows the loading bar while the
// files arrive, fetches the input script or replay the address names, starts the game with the address's
// query, offers a recorded visit as a replay file, and keeps what the game tells the page in
// window.bombtag for anyone watching from outside:
//   trace      the match trace's lines (with ?trace=1), each the JSON text of one event
//   state      the settled interface state: "MainMenu", "FailLevel" or "SuccessLevel"
//   notices    every notice the page showed (a parameter left out, progress that cannot be kept)
//   report     the autopilot's lines, and summary, its last line parsed
//   frameTimes milliseconds per frame (with ?frametimes=1)
//   ready      true once the main menu is up; error: why the game could not start
//   held       true while a match waits behind "tap to continue" (the tab came back from hidden)
//   screenshot() the last frame drawn, at the game's screen size, as base64 PNG
//   gameTime()   the game's clock, scaled game time in seconds; 0 until the main menu is up
//   recording  true with ?record=1: the result screens offer "save replay"
//   saveReplay() downloads the visit so far as a replay file; savedReplay keeps its Blob
//   startedAt, settledAt  milliseconds from navigation to the main menu's first frame, and to its
//              settling (its ui_state event)
(function () {
  "use strict";
  const bombtag = (window.bombtag = {
    trace: [], state: null, notices: [], report: [], summary: null, frameTimes: [], ready: false, error: null,
    held: false, startedAt: null, settledAt: null, recording: false, savedReplay: null,
  });
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");

  function say(text) {
    loading.style.display = "none";
    const box = document.getElementById("message");
    box.textContent = text;
    box.style.display = "flex";
  }

  function cannotPlay(lacking) {
    bombtag.error = "missing " + lacking.join(" and ");
    say("Sorry, this browser cannot play bombtag: it does not offer " + lacking.join(" or ") +
        ". A recent Chrome, Firefox, Safari or Edge can, with hardware acceleration switched on.");
  }

  function showProgress(fraction) {
    fill.style.width = (100 * fraction).toFixed(1) + "%";
  }

  // The compiled game code; compiled from the whole file where the server does not send it as wasm.
  function compileCode() {
    const whole = () => fetch("bombtag.wasm")
      .then((response) => {
        if (!response.ok)
          throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.compile(bytes));
    if (typeof WebAssembly.compileStreaming !== "function")
      return whole();
    return WebAssembly.compileStreaming(fetch("bombtag.wasm")).catch(whole);
  }

  // The game's data package, its progress told as it arrives; null when it cannot be fetched, and the
  // game's own loader tries again.
  function fetchData(progress) {
    return fetch("bombtag.data")
      .then((response) => {
        if (!response.ok)
          return null;
        // a compressed answer's length is not what the stream gives; the server says that one apart
        const encoded = response.headers.get("Content-Encoding");
        const total = Number(response.headers.get(encoded ? "X-Decoded-Length" : "Content-Length")) || 0;
        if (!response.body || !total)
          return response.arrayBuffer();
        const parts = [];
        let received = 0;
        const reader = response.body.getReader();
        const next = () => reader.read().then((chunk) => {
          if (chunk.done)
            return new Blob(parts).arrayBuffer();
          parts.push(chunk.value);
          received += chunk.value.length;
          progress(Math.min(received / total, 1));
          return next();
        });
        return next();
      })
      .catch(() => null);
  }

  // A browser that cannot play downloads nothing; one that offers WebGL 2 may still refuse the game a
  // context, which the game says when it asks for one.
  const lacking = [];
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
    lacking.push("WebAssembly");
  if (typeof WebGL2RenderingContext !== "function")
    lacking.push("WebGL 2");
  if (lacking.length)
    return cannotPlay(lacking);

  // The game's code is compiled while its data arrives (the page asked for both, and for the game's
  // script, as it began). Meanwhile the browser brings up its GPU side, which the game asks for only
  // once it has loaded its scene (WebWindow.h).
  const code = compileCode();
  const data = fetchData(showProgress);

  // A script's address read as the game reads it: the last `name` counts, and one with a broken %-escape
  // is left out (the game names it), so the page never fetches an address the game refused.
  function addressOf(query, name) {
    let address = "";
    for (const pair of query.replace(/^\?/, "").split("&")) {
      const equals = pair.indexOf("=");
      if ((equals < 0 ? pair : pair.slice(0, equals)) !== name)
        continue;
      const value = equals < 0 ? "" : pair.slice(equals + 1);
      if (/%(?![0-9a-fA-F]{2})/.test(value))
        continue;
      address = new URLSearchParams("v=" + value).get("v");
    }
    return address;
  }

  // The script is fetched while the game's files arrive: a replay when the address names one, else the
  // input script. One that cannot be fetched is named: an input script is left out and the game starts
  // without it; a replay is not played at all.
  const query = location.search;
  const scriptAddress = addressOf(query, "replay") || addressOf(query, "input");
  const inputScript = !scriptAddress ? Promise.resolve({ text: null, problem: "" }) :
    fetch(scriptAddress)
      .then((response) => response.ok ? response.text().then((text) => ({ text: text, problem: "" })) :
        { text: null, problem: "it cannot be fetched (HTTP " + response.status + ")" })
      .catch(() => ({ text: null, problem: "it cannot be fetched" }));

  // With ?record=1 the result screens offer the match so far as a replay file, downloaded from the page.
  const saveReplay = document.getElementById("save-replay");
  function offerReplay() {
    const offered = bombtag.recording && (bombtag.state === "FailLevel" || bombtag.state === "SuccessLevel");
    saveReplay.style.display = offered ? "block" : "none";
  }
  // Saves the replay of the visit so far; the Blob is kept in bombtag.savedReplay as well.
  bombtag.saveReplay = function () {
    if (!Module._bombtag_save_replay())
      return null;
    const text = Module.FS.readFile("/replay.jsonl", { encoding: "utf8" });
    const blob = new Blob([text], { type: "application/jsonl" });
    bombtag.savedReplay = blob;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    const seed = /"seed":(\d+)/.exec(text);
    link.download = "bombtag-replay" + (seed ? "-" + seed[1] : "") + ".jsonl";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    return blob;
  };
  saveReplay.addEventListener("click", function (event) {
    event.preventDefault();
    bombtag.saveReplay();
    // Space or Enter belong to the game's own buttons, not to this one again
    saveReplay.blur();
  });

  bombtag.traceLine = function (line, keep) {
    if (keep)
      bombtag.trace.push(line);
    if (line.indexOf('"ui_state"') < 0)
      return;
    bombtag.state = JSON.parse(line).value;
    if (bombtag.state === "MainMenu" && bombtag.settledAt === null)
      bombtag.settledAt = performance.now();
    offerReplay();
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
  // A match the player left stands still behind this until they tap it (or press a key); the game
  // looks at `held` every frame.
  const hold = document.getElementById("hold");
  const letGo = function (event) {
    if (!bombtag.held)
      return;
    event.preventDefault();
    bombtag.held = false;
    hold.style.display = "none";
  };
  hold.addEventListener("pointerdown", letGo);
  window.addEventListener("keydown", letGo);
  bombtag.hold = function () {
    bombtag.held = true;
    hold.style.display = "flex";
  };
  bombtag.lacks = (feature) => cannotPlay([feature]);
  bombtag.failed = function (text) {
    bombtag.error = text;
    console.error(text);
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
  bombtag.gameTime = function () {
    return bombtag.ready ? Module._bombtag_game_time() : 0;
  };
  bombtag.started = function () {
    loading.style.display = "none";
    bombtag.ready = true;
    bombtag.startedAt = performance.now();
    // The offline cache fills once the game is up, so its copies do not share the first load's bandwidth.
    if ("serviceWorker" in navigator && location.protocol !== "file:")
      navigator.serviceWorker.register("sw.js").catch(() => {});
  };

  let dataPackage = null;
  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: function (text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (progress)
        showProgress(Number(progress[1]) / Number(progress[2]));
      else if (!text)
        showProgress(1);
      status.textContent = progress ? "Loading…" : (text ? "Starting…" : "");
    },
    getPreloadedPackage: function (name, size) {
      const bytes = dataPackage && dataPackage.byteLength === size ? dataPackage : null;
      dataPackage = null;
      return bytes;
    },
    instantiateWasm: function (imports, receive) {
      code
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(() => bombtag.failed("its files could not be loaded"));
      return {};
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

  // The game's script unpacks the data package as it starts, so it comes in once the package is here.
  data.then((bytes) => {
    dataPackage = bytes;
    status.textContent = "Starting…";
    const game = document.createElement("script");
    game.src = "bombtag.js";
    game.onerror = () => bombtag.failed("its files could not be loaded");
    document.body.appendChild(game);
  });
})();
