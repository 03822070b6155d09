"""The browser build's figures, measured in Debian's headless Chromium on this machine:

    bench/web/figures.py [--native build/web/host/bin/bombtag] [--site build/web/site] [--against SITE]
                         [--throttle]

  download   bytes on the wire, as scripts/web serves the files (compressed, revalidated), for a first
             visit (the offline cache's copies included) and for a reload: counted by the server, and
             as Chromium's performance log adds them up
  menu       navigation to the settled main menu (median of fresh browsers); with --against, the
             trials alternate between the two builds, so both meet the same load on a shared machine;
             with --throttle, under Chromium's network throttling at 9 Mbit/s and 70 ms
  frame      median frame time (engine step with drawing, GPU work waited for) of a Level5 autopilot
             match at 480 x 853 on SwiftShader
  speed      headless autopilot simulation, WebAssembly in the browser against the native build, same
             seed and matches
  parting    the first line where the browser's and the native trace of the same seed and input differ:
             the scripted match, then the autopilot's --matches from --seed at each --levels
Build first: ./scripts/web --build-only && cmake --build build/web/host --target bombtag"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import browser  # noqa: E402


def wire(b):
    """Bytes Chromium's performance log says the page's requests took on the wire since the last call."""
    return sum(e["params"]["encodedDataLength"] for e in b.network_events() if e["method"] == "Network.loadingFinished")


def download(site):
    raw = sum(os.path.getsize(os.path.join(site, name)) for name in ("index.html", "loader.js", "bombtag.js",
              "bombtag.wasm", "bombtag.data", "manifest.webmanifest", "icon.svg", "icon-180.png", "icon-192.png",
              "icon-512.png", "sw.js"))
    server = browser.Server(site)
    b = browser.Browser(logs=True)
    try:
        b.load(server.url)
        b.wait_for("window.bombtag.settledAt !== null", 60)
        b.js("navigator.serviceWorker.ready.then(() => { window.figuresWorker = true; })")
        b.wait_for("window.figuresWorker", 60)
        page_first = wire(b)
        first, _ = server.counted()
        b.load(server.url)
        b.wait_for("window.bombtag.settledAt !== null", 60)
        page_again = wire(b)
        again, _ = server.counted()
    finally:
        b.close()
        server.close()
    return {"raw_mb": round(raw / 1e6, 3), "first_load_bytes": first, "reload_bytes": again,
            "first_load_page_log_bytes": page_first, "reload_page_log_bytes": page_again}


def menu_times(server, throttle=False):
    b = browser.Browser()
    try:
        if throttle:
            b.driver.execute_cdp_cmd("Network.enable", {})
            b.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 70, "downloadThroughput": 9e6 / 8, "uploadThroughput": 9e6 / 8})
        b.load(server.url)
        b.wait_for("window.bombtag.settledAt !== null", 60)
        return b.js("window.bombtag.settledAt") / 1000, b.js("window.bombtag.startedAt") / 1000
    finally:
        b.close()


def menu(servers, trials, throttle=False):
    times = {name: [] for name in servers}
    for trial in range(trials):
        order = list(servers.items())
        for name, server in order if trial % 2 == 0 else reversed(order):
            times[name].append(menu_times(server, throttle))
    result = {}
    for name, pairs in times.items():
        settled = [t for t, _ in pairs]
        result[name] = {"median_s": round(statistics.median(settled), 3), "all_s": [round(t, 3) for t in settled],
                        "first_frame_median_s": round(statistics.median(s for _, s in pairs), 3)}
    return result if len(result) > 1 else result["site"]


def frame(server, seed):
    b = browser.Browser(480, 853)
    try:
        b.load(server.url + "?level=5&autoplay=1&matches=1&frametimes=1&seed=%d" % seed)
        b.wait_for("window.bombtag.summary !== null", 300)
        times = b.js("window.bombtag.frameTimes")
        ordered = sorted(times)
        return {"median_ms": round(statistics.median(times), 2), "p95_ms": round(ordered[int(0.95 * len(ordered))], 2),
                "frames": len(times)}
    finally:
        b.close()


def speed(server, native, seed, matches):
    b = browser.Browser()
    try:
        b.load(server.url + "?headless=1&autoplay=1&matches=%d&seed=%d" % (matches, seed))
        b.wait_for("window.bombtag.summary !== null", 600)
        web = b.js("window.bombtag.summary")
    finally:
        b.close()
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([native, "--headless", "--autoplay", "--matches", str(matches), "--seed", str(seed),
                              "--data-dir", data], capture_output=True, text=True, check=True).stdout
    desktop = json.loads(out.strip().splitlines()[-1])
    web_speed = web["sim_seconds"] / web["wall_seconds"]
    native_speed = desktop["sim_seconds"] / desktop["wall_seconds"]
    return {"web_x_realtime": round(web_speed, 1), "native_x_realtime": round(native_speed, 1),
            "web_over_native": round(web_speed / native_speed, 2), "web": web, "native": desktop}


def autoplay_parting(server, native, seed, levels, matches):
    """For each stored level, the lines and matches the two builds' autopilot traces share, and where
    they part."""
    found = []
    for level in levels:
        desktop = browser.native_trace(native, "--autoplay", "--seed", seed, "--level", level, "--matches", matches)
        web = browser.web_autoplay_trace(server, seed, level, matches)
        result = {"seed": seed, "level": level, "matches": matches, "native_lines": len(desktop),
                  "web_lines": len(web), "played": sum('"event":"level_built"' in line for line in desktop)}
        parted = browser.first_parting(desktop, web)
        if parted:
            result["parted"] = parted
        found.append(result)
    return found


def parting(server, native, seed, until):
    script = os.path.join(ROOT, "tests", "web", "match.jsonl")
    with tempfile.TemporaryDirectory() as data:
        trace = os.path.join(data, "trace.jsonl")
        subprocess.run([native, "--headless", "--seed", str(seed), "--level", "3", "--input", script, "--until",
                        str(until), "--trace", trace, "--data-dir", data], check=True)
        with open(trace) as f:
            desktop = [line.rstrip("\n") for line in f]
    b = browser.Browser()
    try:
        b.load(server.url + "?seed=%d&level=3&trace=1&input=test/match.jsonl" % seed)
        try:
            b.wait_for("window.bombtag.trace.length >= %d" % len(desktop), 2 * until)
        except AssertionError:
            pass  # the traces part; compare what there is
        web = [line for line in b.js("window.bombtag.trace") if json.loads(line)["t"] <= until + 1e-6]
    finally:
        b.close()
    for i, (a, w) in enumerate(zip(desktop, web)):
        if a != w:
            return {"same_lines": i, "native": a, "web": w}
    return {"same_lines": min(len(desktop), len(web)), "native_lines": len(desktop), "web_lines": len(web)}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--against", help="another build's site folder, for the menu figure")
    parser.add_argument("--trials", type=int, default=5, help="fresh browsers per build for the menu figure")
    parser.add_argument("--throttle", action="store_true", help="the menu figure at 9 Mbit/s and 70 ms")
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "web", "host", "bin", "bombtag"))
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--matches", type=int, default=10)
    parser.add_argument("--levels", type=int, nargs="*", default=[], help="stored levels for the autopilot parting")
    parser.add_argument("--only", nargs="*", default=["download", "menu", "frame", "speed", "parting"])
    args = parser.parse_args()
    server = browser.Server(args.site, {"/test/match.jsonl": open(os.path.join(ROOT, "tests", "web", "match.jsonl"),
                                                                   "rb").read()})
    try:
        for name in args.only:
            if name == "download":
                result = download(args.site)
            elif name == "menu":
                servers = {"site": server}
                if args.against:
                    servers["against"] = browser.Server(args.against)
                try:
                    result = menu(servers, args.trials, args.throttle)
                finally:
                    if args.against:
                        servers["against"].close()
            elif name == "frame":
                result = frame(server, args.seed)
            elif name == "speed":
                result = speed(server, args.native, args.seed, args.matches)
            else:
                result = {"script": parting(server, args.native, args.seed, 30),
                          "autopilot": autoplay_parting(server, args.native, args.seed, args.levels, args.matches)}
            print(json.dumps({name: result}), flush=True)
    finally:
        server.close()


if __name__ == "__main__":
    main()
