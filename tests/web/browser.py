"""Drives the browser build in Debian's headless Chromium: a server on 127.0.0.1 for the built page (and
any extra files a test hands it), and a browser that loads the page and reads window.bombtag."""

import base64
import http.server
import json
import os
import shutil
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import site_server  # noqa: E402  the server scripts/web runs, so the tests fetch what a player fetches

SKIP = 77  # what ctest is told when the browser tools are truly missing


def missing_tools():
    """The browser tools that are not installed, by name."""
    lacking = [tool for tool in ("chromium", "chromedriver") if not shutil.which(tool)]
    try:
        import selenium  # noqa: F401
    except ImportError:
        lacking.append("python3-selenium")
    return lacking


class Server:
    """Serves `site` on 127.0.0.1 (a free port) as scripts/web does, compressed copies and all, plus
    `extra`: {path: bytes} answered from memory. It counts what it sent: `sent` bytes on the wire, headers
    included, and `answers`, (path, status) in order."""

    def __init__(self, site, extra=None):
        extra = self.extra = dict(extra or {})  # a test may add files while the server runs
        self.sent = 0
        self.answers = []
        lock = self.lock = threading.Lock()
        server = self

        class Counted:
            def __init__(self, inner):
                self.inner = inner

            def write(self, data):
                with lock:
                    server.sent += len(data)
                return self.inner.write(data)

            def __getattr__(self, name):
                return getattr(self.inner, name)

        class Handler(site_server.SiteHandler):
            def setup(self):
                super().setup()
                self.wfile = Counted(self.wfile)

            def log_request(self, code="-", size="-"):
                with lock:
                    server.answers.append((self.path.split("?")[0], int(code)))

            def do_GET(self):
                body = extra.get(self.path.split("?")[0])
                if body is None:
                    return super().do_GET()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        def handler(*args, **kwargs):
            return Handler(*args, directory=site, **kwargs)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def counted(self):
        """(bytes sent, answers) since the last call."""
        with self.lock:
            found = (self.sent, self.answers)
            self.sent, self.answers = 0, []
        return found

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Headless Chromium on SwiftShader with a viewport of `width` x `height` CSS pixels at a pixel ratio
    of 1. `before_page` is JavaScript run in every page before its own scripts (to take features away).
    With `logs`, the console and the network's events are kept for console() and network_events().
    Without a display to pace it, headless Chromium draws only a few frames a second unless its frame
    limit and vsync wait are off."""

    def __init__(self, width=540, height=960, before_page=None, logs=False):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        for flag in ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--window-size=%d,%d" % (width, height), "--autoplay-policy=no-user-gesture-required",
                     "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                     "--disable-gpu-vsync", "--disable-frame-rate-limit"):
            options.add_argument(flag)
        options.binary_location = shutil.which("chromium")
        if logs:
            options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        self.driver.set_script_timeout(120)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        if before_page:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_page})

    def close(self):
        self.driver.quit()

    def js(self, expression):
        return self.driver.execute_script("return " + expression)

    def load(self, url):
        """Navigates; returns the seconds from the start of navigation until the main menu was up."""
        self.driver.get(url)
        self.wait_for("window.bombtag && (window.bombtag.ready || window.bombtag.error !== null)", 60)
        return self.js("window.bombtag.startedAt === null ? null : window.bombtag.startedAt / 1000")

    def wait_for(self, condition, seconds):
        """Waits until the JavaScript `condition` holds; raises AssertionError naming it after `seconds`."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.js("!!(%s)" % condition):
                return
            time.sleep(0.05)
        raise AssertionError("after %d s still not true: %s (state %s, error %s, notices %s)" % (
            seconds, condition, self.js("window.bombtag && window.bombtag.state"),
            self.js("window.bombtag && window.bombtag.error"), self.js("window.bombtag && window.bombtag.notices")))

    def screenshot(self):
        """The game's last frame as PNG bytes: its own screen, or the whole canvas where the game keeps a
        column (the frame the game drew, not the page's composited picture, which a busy software
        renderer can hold up for many seconds). The whole canvas takes a frame to be kept."""
        deadline = time.monotonic() + 10
        while True:
            text = self.js("window.bombtag.screenshot()")
            if text is not None:
                return base64.b64decode(text)
            if time.monotonic() > deadline:
                raise AssertionError("the game has drawn no frame")
            time.sleep(0.05)

    def touch(self, x, y):
        """A finger put down and lifted at (x, y), CSS pixels from the page's top-left corner."""
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def console(self):
        """The console's entries since the last call (with `logs`)."""
        return self.driver.get_log("browser")

    def network_events(self):
        """The network's events (Network.*) since the last call, each {"method", "params"} (with `logs`)."""
        found = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"].startswith("Network."):
                found.append(message)
        return found

    def trace(self):
        return [json.loads(line) for line in self.js("window.bombtag.trace")]


def site_folder(default):
    return os.environ.get("BOMBTAG_WEB_SITE", default)


def native_trace(native, *args):
    """The trace lines the native build writes for `args` (the seed, level, input or autopilot), with a
    fresh data folder so stored progress from elsewhere cannot steer it."""
    import subprocess
    import tempfile

    with tempfile.TemporaryDirectory() as data:
        trace = os.path.join(data, "trace.jsonl")
        subprocess.run([native, "--headless", "--trace", trace, "--data-dir", data] + [str(a) for a in args],
                       check=True, stdout=subprocess.DEVNULL)
        with open(trace) as f:
            return [line.rstrip("\n") for line in f]


def web_autoplay_trace(server, seed, level, matches, seconds=900):
    """The trace lines a fresh page writes for `matches` headless autopilot matches from `seed` and
    `level`, at the default 540 x 960 viewport."""
    b = Browser()
    try:
        b.load(server.url + "?seed=%d&level=%d&autoplay=1&matches=%d&headless=1&trace=1" % (seed, level, matches))
        b.wait_for("window.bombtag.summary !== null || window.bombtag.error !== null", seconds)
        return b.js("window.bombtag.trace")
    finally:
        b.close()


def first_parting(native, web):
    """None when the two traces hold the same lines, else where they part: the 1-based line number and
    each side's line there (None past a trace's end)."""
    for i, (a, w) in enumerate(zip(native, web)):
        if a != w:
            return {"line": i + 1, "native": a, "web": w}
    if len(native) != len(web):
        i = min(len(native), len(web))
        return {"line": i + 1, "native": native[i] if i < len(native) else None,
                "web": web[i] if i < len(web) else None}
    return None
