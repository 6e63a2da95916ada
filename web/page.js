// The page's side of the game: its arguments from the address, the loading bar, the console.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const status = document.getElementById("status");

  // ?level=3&locale=de&easy becomes --level 3 --locale de --easy; ?input=FILE fetches an input
  // script beside the page for testers.
  const params = new URLSearchParams(location.search);
  const args = ["--data-dir", "/bonquil",
                "--window", `${Math.max(1, innerWidth)}x${Math.max(1, innerHeight)}`];
  const inputs = [];
  for (const [name, value] of params) {
    if (!/^[a-z][a-z-]*$/.test(name) || name === "data-dir" || name === "window") continue;
    if (name === "input") {
      inputs.push(value);
      args.push("--input", "/tmp/input.json");
      continue;
    }
    args.push("--" + name);
    if (value !== "") args.push(value);
  }

  function fail(text) {
    loading.classList.remove("done");
    loading.classList.add("failed");
    status.textContent = text;
  }

  // The game's log lines carry their level; an error line is a console error.
  function printErr(text) {
    if (/\[error\]/.test(text)) console.error(text);
    else console.log(text);
  }

  window.Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: printErr,
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) progress.style.width = `${(100 * Number(m[1])) / Number(m[2])}%`;
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, "").replace("Downloading data...", "Loading…");
    },
    preRun: [() => {
      if (inputs.length === 0) return;
      Module.addRunDependency("bonquil-input");
      fetch(inputs[0]).then((r) => {
        if (!r.ok) throw new Error(`${inputs[0]}: HTTP ${r.status}`);
        return r.arrayBuffer();
      }).then((b) => {
        Module.FS.writeFile("/tmp/input.json", new Uint8Array(b));
        Module.removeRunDependency("bonquil-input");
      }).catch((e) => {
        console.error(`input script ${e.message}`);
        Module.removeRunDependency("bonquil-input");
      });
    }],
    onRuntimeInitialized: () => {
      window.bonquilRuntimeAt = performance.now(); // the code and the storage are ready; main starts
    },
    bonquilFirstFrame: () => {
      progress.style.width = "100%";
      loading.classList.add("done");
      window.bonquilFirstFrameAt = performance.now();
      console.log(`first frame at ${Math.round(window.bonquilFirstFrameAt)} ms`);
      canvas.focus();
    },
    bonquilQuit: (code) => {
      console.log(`the game ended (status ${code})`);
      if (code !== 0) fail(`The game stopped (status ${code}).`);
    },
    onAbort: (what) => {
      console.error(`the game stopped: ${what}`);
      crashed(String(what));
    },
  };
  // The same report as the native build's crash handler, kept in the data directory.
  function crashed(what) {
    fail("The game stopped unexpectedly.");
    try {
      Module.ccall("bonquil_crash", null, ["string"], [what]);
    } catch (e) {
      console.error(`the crash report could not be written: ${e}`);
    }
  }
  window.addEventListener("error", (e) => {
    console.error(`page error: ${e.message}`);
    crashed(`${e.message} (${e.filename}:${e.lineno})`);
  });
  if (!self.crossOriginIsolated)
    console.warn("the page is not cross-origin isolated: the host must send the two isolation headers");
})();
