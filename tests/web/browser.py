"""Drives the browser build in Debian's headless Chromium: a server on 127.0.0.1 for the built page (and
any extra files a test hands it), and a browser that loads the page and reads window.bombtag."""

import base64
import functools
import http.server
import json
import os
import shutil
import threading
import time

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
    """Serves `site` on 127.0.0.1 (a free port), plus `extra`: {path: bytes} answered from memory."""

    def __init__(self, site, extra=None):
        extra = dict(extra or {})

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                body = extra.get(self.path.split("?")[0])
                if body is None:
                    return super().do_GET()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Headless Chromium on SwiftShader with a viewport of `width` x `height` CSS pixels at a pixel ratio
    of 1. `before_page` is JavaScript run in every page before its own scripts (to take features away).
    Without a display to pace it, headless Chromium draws only a few frames a second unless its frame
    limit and vsync wait are off."""

    def __init__(self, width=540, height=960, before_page=None):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        for flag in ("--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--window-size=%d,%d" % (width, height), "--autoplay-policy=no-user-gesture-required",
                     "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                     "--disable-gpu-vsync", "--disable-frame-rate-limit"):
            options.add_argument(flag)
        options.binary_location = shutil.which("chromium")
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
        """The game's last frame at its own screen size, as PNG bytes (the frame the game drew, not the
        page's composited picture, which a busy software renderer can hold up for many seconds)."""
        text = self.js("window.bombtag.screenshot()")
        if text is None:
            raise AssertionError("the game has drawn no frame")
        return base64.b64decode(text)

    def trace(self):
        return [json.loads(line) for line in self.js("window.bombtag.trace")]


def site_folder(default):
    return os.environ.get("BOMBTAG_WEB_SITE", default)
