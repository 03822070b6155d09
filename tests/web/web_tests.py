"""The browser build played in headless Chromium, as a player's browser would load it from a server.

    web_tests.py SITE_FOLDER [TestCase ...]

Exits with 77 (skipped) when the browser tools or the built site are missing."""

import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SITE = None


def read(name):
    with open(os.path.join(HERE, name), "rb") as f:
        return f.read()


def events(trace, *names):
    return [line for line in trace if line["event"] in names]


class BrowserTest(unittest.TestCase):
    before_page = None
    width, height = 540, 960
    extra_files = {}

    def setUp(self):
        self.server = browser.Server(SITE, dict(self.extra_files, **{"/test/match.jsonl": read("match.jsonl")}))
        self.browser = browser.Browser(self.width, self.height, self.before_page)

    def tearDown(self):
        self.browser.close()
        self.server.close()


class ScriptedMatch(BrowserTest):
    """A scripted match from the main menu to the result screen and back, then a reload."""

    def test_match_screenshot_and_stored_progress(self):
        b = self.browser
        b.load(self.server.url + "?seed=7&level=3&trace=1&input=test/match.jsonl")
        self.assertIsNone(b.js("window.bombtag.error"))
        self.assertEqual(b.js("window.bombtag.notices"), [])
        b.wait_for("window.bombtag.state === 'MainMenu'", 10)
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"carrier\"'))", 180)
        self.check_screenshot()
        # the script taps the result screen's button, which goes back to the main menu with a new level
        b.wait_for("window.bombtag.trace.filter(l => l.includes('\"level_built\"')).length >= 2", 300)
        trace = b.trace()
        self.assertTrue(events(trace, "hop"), "the bomb was never handed out")
        self.assertTrue(events(trace, "release"))
        self.assertTrue(events(trace, "carrier"))
        self.assertTrue(events(trace, "explode", "die"), "neither an explosion nor a fall")
        results = [line["value"] for line in events(trace, "ui_state") if line["value"] != "MainMenu"]
        self.assertIn(results[0] if results else None, ("FailLevel", "SuccessLevel"))
        built = events(trace, "level_built")
        first, last = built[0]["level"], built[-1]["level"]
        self.assertEqual(first, 3)
        self.assertEqual(last, 4 if results[0] == "SuccessLevel" else 3)
        coins = len(events(trace, "coin"))
        # a lost match pays every coin picked up in it once; a won one may pay a bonus on top
        stored = self.stored_after_reload()
        self.assertEqual(stored["level"], last)
        if results[0] == "FailLevel":
            self.assertEqual(stored["coin"], coins)
        else:
            self.assertGreaterEqual(stored["coin"], coins)

    def check_screenshot(self):
        shot = self.browser.screenshot()
        out = os.environ.get("BOMBTAG_WEB_SHOTS")
        if out:
            os.makedirs(out, exist_ok=True)
            with open(os.path.join(out, "web-match.png"), "wb") as f:
                f.write(shot)
        width, height, rows, channels = png.read(shot)
        # the game draws 480 pixels across, as tall as the screen's shape makes it, whatever the screen
        self.assertEqual((width, height), (480, round(480 * self.height / self.width)))
        # the canvas has the screen's own pixels
        self.assertEqual(self.browser.js("[canvas.width, canvas.height]"), [self.width, self.height])
        colours = set()
        for row in rows[::16]:
            for x in range(0, width * channels, 16 * channels):
                colours.add(row[x:x + 3])
        self.assertGreater(len(colours), 20, "the screenshot is nearly one colour")

    def stored_after_reload(self):
        b = self.browser
        b.load(self.server.url + "?trace=1")
        b.wait_for("window.bombtag.trace.length > 0", 10)
        stored = {key: b.js("Number((localStorage.getItem('bombtag.prefs.%s') || 'i:0').slice(2))" % key)
                  for key in ("level", "coin")}
        # the reloaded game plays the stored level
        self.assertEqual(events(b.trace(), "level_built")[0]["level"], stored["level"])
        return stored


class Autopilot(BrowserTest):
    """A short autopilot run in the browser, drawn frame by frame."""

    def test_one_match(self):
        b = self.browser
        b.load(self.server.url + "?seed=11&autoplay=1&matches=1&trace=1")
        b.wait_for("window.bombtag.summary !== null", 120)
        summary = b.js("window.bombtag.summary")
        self.assertEqual((summary["matches"], summary["won"] + summary["lost"]), (1, 1))
        self.assertGreater(summary["sim_seconds"], 0)
        trace = b.trace()
        self.assertEqual(len(events(trace, "win", "die")), 1)
        self.assertTrue(events(trace, "carrier"))
        # the analytics events are kept in the page's storage as well as traced
        kept = b.js("localStorage.getItem('bombtag.analytics') || ''").strip().split("\n")
        self.assertEqual(sum('"level_started"' in line for line in kept),
                         sum(line.get("name") == "level_started" for line in events(trace, "analytics")))

    def test_every_printed_match_is_booked(self):
        b = self.browser
        b.load(self.server.url + "?seed=5&autoplay=1&matches=2&headless=1&trace=1")
        b.wait_for("window.bombtag.summary !== null", 300)
        self.assertEqual(b.js("window.bombtag.summary")["matches"], 2)
        trace = b.trace()
        finished = [line for line in events(trace, "analytics") if line["name"] == "level_finished"]
        self.assertEqual(len(finished), 2, "a printed match was not booked")
        kept = b.js("localStorage.getItem('bombtag.analytics') || ''")
        self.assertEqual(kept.count('"level_finished"'), 2)
        # the stored level is where the booked results left it
        won = sum(line["completed"] for line in finished)
        self.assertEqual(b.js("Number((localStorage.getItem('bombtag.prefs.level') || 'i:1').slice(2))"), 1 + won)


class HiddenTab(BrowserTest):
    """A match stands still while its tab is hidden behind another and carries on when it comes back,
    the time away not counted."""

    # the game's clock and the page's, in seconds, as each visibility change came in
    before_page = """
        window.clocks = () => [window.bombtag.gameTime(), performance.now() / 1000];
        window.visibilityChanges = [];
        document.addEventListener('visibilitychange', () =>
            window.visibilityChanges.push([document.visibilityState].concat(window.clocks())));"""

    def test_game_time_stands_still_while_hidden(self):
        b = self.browser
        b.load(self.server.url + "?seed=11&autoplay=1&matches=100&trace=1")
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"carrier\"'))", 180)
        before = b.js("window.bombtag.gameTime()")
        game_tab = b.driver.current_window_handle
        b.driver.switch_to.new_window("tab")
        time.sleep(2.0)
        b.driver.switch_to.window(game_tab)
        b.wait_for("window.visibilityChanges.length >= 2", 10)
        time.sleep(1.0)
        game_after, page_after = b.js("window.clocks()")
        changes = b.js("window.visibilityChanges")
        self.assertEqual([change[0] for change in changes], ["hidden", "visible"])
        (_, game_hidden, page_hidden), (_, game_visible, page_visible) = changes
        self.assertGreater(page_visible - page_hidden, 1.5)
        self.assertGreaterEqual(game_hidden, before)
        self.assertEqual(game_visible, game_hidden, "the game ran while its tab was hidden")
        # The match goes on at the pace of real time since the tab came back (a frame's steps at most
        # ahead), with nothing made up for the seconds away.
        self.assertGreater(game_after, game_visible)
        self.assertLess(game_after - game_visible, page_after - page_visible + 0.05)


def native_game():
    """The desktop build the browser's traces are held against: the one ctest names, else the test build's."""
    return os.environ.get("BOMBTAG_NATIVE") or os.path.join(HERE, "..", "..", "build", "test", "bin", "bombtag")


class SameMatch(BrowserTest):
    """The browser and the desktop play the same match, byte for byte, from the same seed and input: an
    autopilot run over more than one layout and a scripted match, each trace held against the native
    build's line by line."""

    def assertSameTrace(self, native, web, what):
        parted = browser.first_parting(native, web)
        if parted:
            self.fail("%s: the browser's trace parts from the desktop's at line %d of %d\n  desktop: %s\n"
                      "  browser: %s" % (what, parted["line"], len(native), parted["native"], parted["web"]))

    def test_an_autopilot_run_over_two_layouts(self):
        seed, level, matches = 3, 4, 4
        native = browser.native_trace(native_game(), "--autoplay", "--seed", seed, "--level", level,
                                      "--matches", matches)
        self.browser.load(self.server.url + "?seed=%d&level=%d&autoplay=1&matches=%d&headless=1&trace=1" % (
            seed, level, matches))
        self.browser.wait_for("window.bombtag.summary !== null || window.bombtag.error !== null", 600)
        self.assertIsNone(self.browser.js("window.bombtag.error"))
        web = self.browser.js("window.bombtag.trace")
        self.assertSameTrace(native, web, "seed %d from level %d, %d matches" % (seed, level, matches))
        layouts = {(json.loads(line)["level"] - 1) % 5 for line in native if '"event":"level_built"' in line}
        self.assertGreaterEqual(len(layouts), 2, "the run stayed on one layout")

    def test_a_scripted_match(self):
        seed, level, until = 7, 3, 60
        native = browser.native_trace(native_game(), "--seed", seed, "--level", level, "--input",
                                      os.path.join(HERE, "match.jsonl"), "--until", until)
        b = self.browser
        b.load(self.server.url + "?seed=%d&level=%d&trace=1&input=test/match.jsonl" % (seed, level))
        b.wait_for("window.bombtag.gameTime() > %d || window.bombtag.error !== null" % (until + 1), 300)
        self.assertIsNone(b.js("window.bombtag.error"))
        web = [line for line in b.js("window.bombtag.trace") if json.loads(line)["t"] <= until + 1e-6]
        self.assertSameTrace(native, web, "the script from seed %d on level %d" % (seed, level))
        self.assertTrue(events([json.loads(line) for line in native], "explode", "die", "win"), "no match was played")


def scaled_script(width, keep):
    """match.jsonl's first `keep` lines for a game drawn `width` CSS pixels across: the script was
    written for a 540-pixel-wide phone, and a script's pixels are the device's."""
    lines = []
    for line in read("match.jsonl").decode().splitlines()[:keep]:
        event = json.loads(line)
        for axis in ("x", "y"):
            if axis in event:
                event[axis] = round(event[axis] * width / 540.0, 2)
        lines.append(json.dumps(event))
    return ("\n".join(lines) + "\n").encode()


def column_of(width, height):
    """Where a browser window keeps the portrait game: (left, width) in CSS pixels."""
    if width * 16 <= height * 9:
        return 0, width
    across = max(1, round(height * 9 / 16))
    return (width - across) // 2, across


def check_column(test, shot, width, height, name):
    """`shot` is the whole `width` x `height` window: the sky's one colour on both sides of the column, the
    game inside it. Keeps the picture under BOMBTAG_WEB_SHOTS as `name`."""
    out = os.environ.get("BOMBTAG_WEB_SHOTS")
    if out:
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, name), "wb") as f:
            f.write(shot)
    left, across = column_of(width, height)
    shot_width, shot_height, rows, channels = png.read(shot)
    test.assertEqual((shot_width, shot_height), (width, height), "the picture is not the whole window")

    def pixel(x, y):
        return tuple(rows[y][x * channels:x * channels + 3])

    sky = pixel(0, 0)
    beside = list(range(0, left - 1, 7)) + list(range(left + across + 1, width, 7))
    for y in range(0, height, 13):
        for x in beside:
            test.assertEqual(pixel(x, y), sky, "at %d, %d, beside the column" % (x, y))
    test.assertGreater(sum(sky), 3 * 96, "the sky beside the column is dark: %s" % (sky,))
    inside = {pixel(x, y) for y in range(0, height, 9) for x in range(left + 2, left + across - 2, 5)}
    test.assertGreater(len(inside), 20, "the column is nearly one colour")


class WideWindow:
    """A window wider than a phone keeps the game in a portrait column with the sky on both sides, and a
    finger on the result screen's button, at its place in the column, presses it."""

    def test_the_column_and_its_result_button(self):
        b = self.browser
        left, across = column_of(self.width, self.height)
        # the script plays the match but leaves the result screen's button to the finger
        self.server.extra["/test/column.jsonl"] = scaled_script(across, 7)
        b.load(self.server.url + "?seed=7&level=3&trace=1&input=test/column.jsonl")
        b.wait_for("['FailLevel', 'SuccessLevel'].includes(window.bombtag.state)", 240)
        check_column(self, b.screenshot(), self.width, self.height, "web-%dx%d.png" % (self.width, self.height))
        # the button's place in match.jsonl, taken into the column
        b.touch(left + across * 270 / 540, self.height * (1 - 330 / 960))
        b.wait_for("window.bombtag.trace.filter(l => l.includes('\"level_built\"')).length >= 2", 30)
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        self.assertIsNone(b.js("window.bombtag.error"))


class LandscapePhone(WideWindow, BrowserTest):
    width, height = 844, 390


class DesktopBrowser(WideWindow, BrowserTest):
    width, height = 1280, 800


class UprightScreens(BrowserTest):
    """A tablet held upright is still wider than a phone and gets the column; a phone's own shape fills
    the screen. Turning the phone mid-match lays the game out again at once, both ways."""

    width, height = 360, 640

    def resize(self, width, height):
        self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.browser.wait_for("canvas.width === %d && canvas.height === %d" % (width, height), 10)
        # the game lays out again at its next frame and draws at the new size the frame after
        then = self.browser.js("window.bombtag.gameTime()")
        self.browser.wait_for("window.bombtag.gameTime() > %r + 2.5 / 60" % then, 10)

    def game_screen(self):
        shot = self.browser.screenshot()
        width, height, _, _ = png.read(shot)
        return width, height, shot

    def test_each_shape_and_a_turn_mid_match(self):
        b = self.browser
        b.load(self.server.url + "?seed=5&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        self.assertEqual(self.game_screen()[:2], (480, 853))
        self.resize(768, 1024)
        check_column(self, b.screenshot(), 768, 1024, "web-768x1024.png")
        self.resize(390, 844)
        b.touch(195, 600)
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"InGame\"'))", 30)
        width, height, _ = self.game_screen()
        self.assertEqual(width, 480)
        self.assertAlmostEqual(height, 480 * 844 / 390, delta=1)
        self.resize(844, 390)
        check_column(self, b.screenshot(), 844, 390, "web-turned-844x390.png")
        self.resize(390, 844)
        width, height, shot = self.game_screen()
        self.assertEqual(width, 480)
        self.assertAlmostEqual(height, 480 * 844 / 390, delta=1)
        self.resize(360, 640)
        width, height, shot = self.game_screen()
        self.assertEqual((width, height), (480, 853))
        out = os.environ.get("BOMBTAG_WEB_SHOTS")
        if out:
            with open(os.path.join(out, "web-360x640.png"), "wb") as f:
                f.write(shot)
        self.assertIsNone(b.js("window.bombtag.error"))


class BoughtLook(BrowserTest):
    """The scripted match on a phone held upright, with a bought look worn as the page's storage keeps it
    (the looks owned by id, the worn one by its index), plays as the same match in the first look."""

    width, height = 390, 844

    def play(self, stored):
        b = self.browser
        b.load(self.server.url + "?seed=7&level=3")
        b.js("localStorage.clear()")
        for key, value in stored.items():
            b.js("localStorage.setItem('bombtag.prefs.%s', %s)" % (key, json.dumps(value)))
        b.load(self.server.url + "?seed=7&level=3&trace=1&input=test/match.jsonl")
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"carrier\"'))", 180)
        start = b.js("window.bombtag.gameTime()")
        b.wait_for("window.bombtag.gameTime() > %f" % (start + 1.0), 30)
        self.assertIsNone(b.js("window.bombtag.error"))
        return [(line["event"], line["t"]) for line in b.trace() if line["t"] <= start]

    def test_the_match_in_a_bought_look(self):
        plain = self.play({})
        worn = self.play({"skin": "s:classic,viking", "active_skin": "i:6"})
        shot = self.browser.screenshot()
        out = os.environ.get("BOMBTAG_WEB_SHOTS")
        if out:
            os.makedirs(out, exist_ok=True)
            with open(os.path.join(out, "web-look-390x844.png"), "wb") as f:
                f.write(shot)
        width, height, rows, channels = png.read(shot)
        self.assertEqual(width, 480)
        self.assertAlmostEqual(height, 480 * 844 / 390, delta=1)
        self.assertTrue(plain)
        self.assertEqual(worn[:len(plain)], plain[:len(worn)], "the look changed the match")


def shipped(pattern):
    """The files of the page's data package whose names match `pattern`: {name: bytes}."""
    with open(os.path.join(SITE, "bombtag.js"), encoding="utf-8") as f:
        script = f.read()
    with open(os.path.join(SITE, "bombtag.data"), "rb") as f:
        data = f.read()
    found = {}
    # the minified loader may write an offset as 267e3
    for match in re.finditer(r'"filename":"(%s)","start":([0-9.e]+),"end":([0-9.e]+)' % pattern, script):
        found[match.group(1)] = data[int(float(match.group(2))):int(float(match.group(3)))]
    return found


class ShippedAssets(unittest.TestCase):
    """The page's data package holds the assets as they are now: a level or scene edited since the last
    build is packed again, not left as it was."""

    def test_every_committed_asset_as_it_is(self):
        assets = shipped(r"/assets/[^\"]+")
        committed = [name for name in assets if os.path.isfile(os.path.join(HERE, "..", "..", name.lstrip("/")))]
        self.assertIn("/assets/Scenes/Main.json", committed)
        for name in committed:
            with open(os.path.join(HERE, "..", "..", name.lstrip("/")), "rb") as f:
                self.assertEqual(assets[name], f.read(), name)


class ShippedFonts(unittest.TestCase):
    """The fonts the page carries hold every character the game's texts, the bot names and Latin-1 use,
    drawn as the system's fonts draw them, at a fraction of their size."""

    def shipped(self):
        return shipped(r"/usr/share/fonts/[^\"]+\.ttf")

    def test_every_character_the_game_shows(self):
        try:
            from fontTools.ttLib import TTFont
        except ImportError:
            self.skipTest("fontTools is not installed")
        fonts = self.shipped()
        self.assertEqual(sorted(os.path.basename(name) for name in fonts), ["DejaVuSans-Bold.ttf", "DejaVuSans.ttf"])
        root = os.path.join(HERE, "..", "..", "assets")
        with open(os.path.join(root, "Resources", "Util", "EnemyNames.txt"), encoding="utf-8") as f:
            wanted = set(f.read()) - {"\n", "\r"}
        with open(os.path.join(root, "Scenes", "Main.json"), encoding="utf-8") as f:
            texts = re.findall(r'"text":\s*"((?:[^"\\]|\\.)*)"', f.read())
        wanted |= set("".join(json.loads('"%s"' % text) for text in texts))
        wanted |= {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)} | {"\uFFFD"}
        for name, data in sorted(fonts.items()):
            with self.subTest(font=name):
                cut = TTFont(io.BytesIO(data))
                whole = TTFont(name)
                cmap = cut.getBestCmap()
                self.assertEqual(sorted(c for c in wanted if ord(c) not in cmap), [])
                self.assertLess(len(data), os.path.getsize(name) / 10)
                # the same outlines and advances as the system's font
                for c in "AgWé€ñ0?\uFFFD":
                    if ord(c) not in cmap:
                        continue
                    mine, theirs = cut["glyf"][cmap[ord(c)]], whole["glyf"][whole.getBestCmap()[ord(c)]]
                    self.assertEqual(mine.getCoordinates(cut["glyf"])[0], theirs.getCoordinates(whole["glyf"])[0], c)
                    self.assertEqual(cut["hmtx"][cmap[ord(c)]], whole["hmtx"][whole.getBestCmap()[ord(c)]], c)


class ReturnToAMatch(BrowserTest):
    """A player who comes back to the tab mid-match finds it waiting behind "tap to continue", with game
    time standing still until the tap."""

    def test_the_match_waits_for_a_tap(self):
        b = self.browser
        b.load(self.server.url + "?seed=5&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        b.touch(270, 600)
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"InGame\"'))", 30)
        self.assertFalse(b.js("window.bombtag.held"))
        game_tab = b.driver.current_window_handle
        b.driver.switch_to.new_window("tab")
        time.sleep(0.5)
        b.driver.switch_to.window(game_tab)
        b.wait_for("document.visibilityState === 'visible' && window.bombtag.held", 10)
        self.assertEqual(b.js("getComputedStyle(document.getElementById('hold')).display"), "flex")
        waiting = b.js("window.bombtag.gameTime()")
        time.sleep(1.0)
        self.assertEqual(b.js("window.bombtag.gameTime()"), waiting, "the match ran before the tap")
        b.touch(270, 480)
        b.wait_for("!window.bombtag.held && window.bombtag.gameTime() > %r" % waiting, 10)
        self.assertEqual(b.js("getComputedStyle(document.getElementById('hold')).display"), "none")
        # the finger that answered the overlay did not reach the game
        self.assertIsNone(b.js("window.bombtag.error"))


class FirstLoad(BrowserTest):
    """What a first visit fetches: compressed, under 1.3 MB on the wire in all; a second visit asks again
    for every file and is told that none changed; nothing goes wrong on the console meanwhile."""

    budget = 1300 * 1000

    def setUp(self):
        self.server = browser.Server(SITE)
        self.browser = browser.Browser(self.width, self.height, logs=True)

    def test_a_compressed_first_load_and_a_cheap_reload_on_a_clean_console(self):
        b = self.browser
        b.load(self.server.url)
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        b.wait_for("window.bombtag.gameTime() > 1", 30)
        # the offline cache copies the files once the game is up, from the browser's own cache
        b.js("navigator.serviceWorker.ready.then(() => { window.testWorker = true; })")
        b.wait_for("window.testWorker", 60)
        answers = {e["params"]["response"]["url"].rsplit("/", 1)[-1]: e["params"]["response"]
                   for e in b.network_events() if e["method"] == "Network.responseReceived"}
        for name in ("bombtag.wasm", "bombtag.data", "bombtag.js", "loader.js"):
            headers = {k.lower(): v for k, v in answers[name]["headers"].items()}
            self.assertEqual(headers.get("content-encoding"), "br", name)
        first, asked = self.server.counted()
        self.assertLess(first, self.budget)
        # the page's early requests are the ones its loader uses: each big file comes once
        for name in ("/bombtag.wasm", "/bombtag.data", "/bombtag.js"):
            self.assertEqual(asked.count((name, 200)), 1, asked)
        # no WebGL complaint, nor a preloaded file left unused, nor any other warning
        problems = [entry for entry in b.console() if entry["level"] in ("WARNING", "SEVERE", "ERROR")]
        self.assertEqual(problems, [])

        b.load(self.server.url)
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        again, asked = self.server.counted()
        statuses = dict(asked)
        for name in ("/bombtag.wasm", "/bombtag.data", "/bombtag.js", "/loader.js"):
            self.assertEqual(statuses.get(name), 304, asked)
        self.assertLess(again, first / 50)
        self.assertEqual([entry for entry in b.console() if entry["level"] == "SEVERE"], [])


class NewBuild(BrowserTest):
    """A build served over one a player has visited reaches the page at the next visit, and its offline
    cache with it, so that a start without a network then plays the new build."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="bombtag-site-")
        shutil.copytree(SITE, self.folder, dirs_exist_ok=True)
        self.server = browser.Server(self.folder)
        self.browser = browser.Browser(self.width, self.height)

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_next_visit_and_the_offline_cache_get_the_new_build(self):
        b = self.browser
        b.load(self.server.url)
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        b.js("navigator.serviceWorker.ready.then(() => { window.testWorker = true; })")
        b.wait_for("window.testWorker", 60)
        # the new build's loader; its compressed copies are now older than it, and the server passes them by
        loader = os.path.join(self.folder, "loader.js")
        with open(loader, "a") as f:
            f.write("\nwindow.testBuild = 2;\n")
        b.load(self.server.url)
        b.wait_for("window.testBuild === 2 && window.bombtag.state === 'MainMenu'", 30)
        b.js("caches.open('bombtag').then(c => c.match('loader.js')).then(r => r.text())"
             ".then(t => { window.testCachedNew = t.includes('testBuild'); })")
        b.wait_for("window.testCachedNew", 30)
        self.server.close()
        b.driver.get(self.server.url)
        b.wait_for("window.bombtag && window.bombtag.state === 'MainMenu'", 60)
        self.assertEqual(b.js("window.testBuild"), 2, "offline, the page started the old build")
        self.server = browser.Server(self.folder)  # for tearDown to close


class BadAddress(BrowserTest):
    """Malformed address parameters and unusable stored values are named once, left out (a stored one kept
    aside), and the game starts without them."""

    def test_each_bad_parameter_is_named_and_left_out(self):
        cases = [
            # query, the notice begins, stored before the load
            ("seed=abc", "seed=abc is left out", {}),
            ("level=0", "level=0 is left out", {}),
            ("level=1000000001", "level=1000000001 is left out", {}),
            ("level=2147483647", "level=2147483647 is left out", {}),
            ("matches=-2&autoplay=1", "matches=-2 is left out", {}),
            ("autoplay=maybe", "autoplay=maybe is left out", {}),
            ("input=test/missing.jsonl", "input=test/missing.jsonl is left out", {}),
            ("input=test/bad.jsonl", "input=test/bad.jsonl is left out", {}),
            ("level=%zz", "level=%zz is left out", {}),
            ("input=%ZZ", "input=%ZZ is left out", {}),
            ("", 'The preference "level" in this browser\'s storage holds "s:abc"', {"level": "s:abc"}),
            ("", 'The preference "coin" in this browser\'s storage holds "12"', {"coin": "12"}),
            ("", 'The preference "sound_on" in this browser\'s storage holds "i:"', {"sound_on": "i:"}),
        ]
        b = self.browser
        for query, named, stored in cases:
            with self.subTest(query=query, stored=stored):
                # storage belongs to the site, so it is set from one of its files
                b.driver.get(self.server.url + "manifest.webmanifest")
                b.js("localStorage.clear()")
                for key, value in stored.items():
                    b.js("localStorage.setItem('bombtag.prefs.%s', %s)" % (key, json.dumps(value)))
                self.server.counted()
                b.load(self.server.url + "?trace=1&" + query)
                b.wait_for("window.bombtag.state === 'MainMenu'", 10)
                notices = b.js("window.bombtag.notices")
                self.assertEqual(len(notices), 1, notices)
                self.assertTrue(notices[0].startswith(named), notices)
                self.assertIsNone(b.js("window.bombtag.error"))
                fetched = [path for path, _ in self.server.counted()[1]]
                self.assertNotIn("/%ZZ", fetched, "the page fetched an address the game left out")
                self.assertEqual(events(b.trace(), "level_built")[0]["level"], 1)
                for key, value in stored.items():
                    self.assertEqual(b.js("localStorage.getItem('bombtag.prefs.damaged.%s')" % key), value)

    extra_files = {"/test/bad.jsonl": b'{"t":0.5,"pointer":"sideways"}\n'}


class NoWebGl2(BrowserTest):
    """A browser without WebGL 2 gets a page that says so."""

    before_page = """
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, options) {
            return kind === 'webgl2' ? null : original.call(this, kind, options);
        };"""

    def test_plain_words(self):
        self.browser.load(self.server.url)
        text = self.browser.js("document.getElementById('message').innerText")
        self.assertIn("cannot play bombtag", text)
        self.assertIn("WebGL 2", text)
        self.assertFalse(self.browser.js("window.bombtag.ready"))


class NoWebAssembly(BrowserTest):
    before_page = "delete window.WebAssembly;"

    def test_plain_words(self):
        self.browser.load(self.server.url)
        self.assertIn("WebAssembly", self.browser.js("document.getElementById('message').innerText"))


class StorageRefused(BrowserTest):
    """Storage that refuses every write: the game plays on and says once that progress is not kept."""

    before_page = """
        Storage.prototype.setItem = function () {
            throw new DOMException('full', 'QuotaExceededError');
        };"""

    def test_plays_on_and_says_so_once(self):
        b = self.browser
        b.load(self.server.url + "?seed=11&autoplay=1&trace=1&level=2")
        # a match starts (an analytics write the storage refuses too) and plays on
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"carrier\"'))", 180)
        notices = b.js("window.bombtag.notices")
        self.assertEqual(len(notices), 1, notices)
        self.assertIn("will not be kept", notices[0])
        # the level asked for still holds for this visit
        self.assertEqual(events(b.trace(), "level_built")[0]["level"], 2)


class StorageFull(BrowserTest):
    """Storage filled to the browser's limit by a log with no line in it: the log gives way, and the
    progress of a match is kept without a word of storage refused."""

    def test_progress_is_kept_and_the_log_bounded(self):
        b = self.browser
        b.driver.get(self.server.url + "manifest.webmanifest")
        filled = b.js("""(() => {
            localStorage.clear();
            let low = 0, high = 1 << 24;
            while (low < high) {
                const size = Math.ceil((low + high) / 2);
                try {
                    localStorage.setItem('bombtag.analytics', 'x'.repeat(size));
                    low = size;
                } catch (e) {
                    high = size - 1;
                }
            }
            localStorage.setItem('bombtag.analytics', 'x'.repeat(low));
            return low;
        })()""")
        self.assertGreater(filled, 1 << 20)
        b.load(self.server.url + "?seed=11&autoplay=1&matches=1&headless=1&trace=1")
        b.wait_for("window.bombtag.summary !== null", 300)
        self.assertEqual(b.js("window.bombtag.notices"), [])
        self.assertEqual(b.js("localStorage.getItem('bombtag.prefs.launch_count')"), "i:1")
        won = b.js("window.bombtag.summary")["won"]
        self.assertEqual(b.js("Number((localStorage.getItem('bombtag.prefs.level') || 'i:1').slice(2))"), 1 + won)
        kept = b.js("localStorage.getItem('bombtag.analytics') || ''")
        self.assertLessEqual(len(kept), 128 * 1024)
        # only whole lines of the game's own are left
        self.assertTrue(all(json.loads(line)["event"] for line in kept.splitlines()), kept[:80])
        self.assertEqual(kept.count('"level_finished"'), 1)


class KeysAndGamepad(BrowserTest):
    """The page's keys and the browser's gamepads reach the game: each starts the match from the menu."""

    # One pad in the standard layout whose A button the test presses; the browser has no real one.
    before_page = """
        window.testPadA = false;
        navigator.getGamepads = () => [{
            id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
            axes: [0, 0, 0, 0],
            buttons: Array.from({length: 17}, (_, i) => {
                const down = i === 0 && window.testPadA;
                return {pressed: down, touched: down, value: down ? 1 : 0};
            }),
        }];"""

    def started_by(self, press):
        """Loads the page, waits for the menu, calls `press` with the browser, and checks the match began."""
        b = self.browser
        b.load(self.server.url + "?seed=5&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        press(b)
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"InGame\"'))", 30)
        # the first key, button or touch is the gesture that starts the sound, which must not stop the game
        b.wait_for("window.bombtag.trace.filter(l => l.includes('\"sfx\"')).length > 3", 30)
        self.assertIsNone(b.js("window.bombtag.error"))

    def test_an_arrow_key_starts_the_match(self):
        self.started_by(lambda b: b.js("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowUp'})), "
                                       "window.dispatchEvent(new KeyboardEvent('keyup', {key: 'ArrowUp'}))"))

    def test_a_letter_key_in_either_case_starts_the_match(self):
        self.started_by(lambda b: b.js("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'W'}))"))

    def test_the_gamepads_a_button_starts_the_match(self):
        self.started_by(lambda b: b.js("window.testPadA = true"))

    def test_a_finger_on_the_screen_starts_the_match(self):
        def tap(b):
            for kind, points in (("touchStart", [{"x": 270, "y": 600}]), ("touchEnd", [])):
                b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        self.started_by(tap)

class Settings(BrowserTest):
    """The settings card by touch: the switches are kept in the page's storage, a reload reads them, and
    the vibration switch coming on buzzes the phone; no touch on the card starts a match."""

    before_page = """
        window.testVibrations = [];
        navigator.vibrate = pattern => { window.testVibrations.push([].concat(pattern)); return true; };"""

    def touch(self, x, y):
        """A finger down at a CSS point for a tenth of a second of game time, then up."""
        b = self.browser
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            start = b.js("window.bombtag.gameTime()")
            b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            b.wait_for("window.bombtag.gameTime() > %f" % (start + 0.1), 10)

    def buttons_pressed(self):
        return len([line for line in events(self.browser.trace(), "sfx") if line["name"] == "Button"])

    def open_and_flip(self, *switches):
        """Opens the card with the gear in the top left corner and flips the named switches in order."""
        b = self.browser
        b.load(self.server.url + "?seed=5&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        # the card's rows, in CSS pixels of a 540 x 960 page whose canvas is 480 units across
        places = {"gear": (50, 50), "sound": (382, 424), "vibration": (382, 508)}
        for count, name in enumerate(("gear",) + switches, start=1):
            self.touch(*places[name])
            b.wait_for("window.bombtag.trace.filter(l => l.includes('\"Button\"')).length >= %d" % count, 10)
        self.assertFalse(events(b.trace(), "scene_state"), "a touch on the settings started a match")

    def test_switches_kept_across_a_reload(self):
        b = self.browser
        self.open_and_flip("vibration", "sound")
        self.assertEqual(b.js("window.testVibrations"), [], "switched off, nothing buzzes")
        self.assertEqual(b.js("[localStorage.getItem('bombtag.prefs.sound_on'), "
                              "localStorage.getItem('bombtag.prefs.vibration_on')]"), ["i:0", "i:0"])
        # the next visit reads the switches: vibration flipped once more comes on, and says so
        self.open_and_flip("vibration")
        self.assertEqual(b.js("window.testVibrations"), [[40]])
        self.assertEqual(b.js("localStorage.getItem('bombtag.prefs.sound_on')"), "i:0")
        self.assertIsNone(b.js("window.bombtag.error"))


class Wardrobe(BrowserTest):
    """The wardrobe by the page's keys: a look too dear, one within reach bought with the coins the page's
    storage holds, and worn still after a reload; a purchase the page was closed in the middle of is made
    at the next visit, and one it cannot read is kept aside and never made."""

    def key(self, name):
        b = self.browser
        start = b.js("window.bombtag.gameTime()")
        b.js("window.dispatchEvent(new KeyboardEvent('keydown', {key: '%s'})), "
             "window.dispatchEvent(new KeyboardEvent('keyup', {key: '%s'}))" % (name, name))
        b.wait_for("window.bombtag.gameTime() > %f" % (start + 0.1), 10)

    def menu(self):
        b = self.browser
        b.load(self.server.url + "?seed=5&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        b.wait_for("window.bombtag.gameTime() > 1", 30)

    def shot(self, name):
        out = os.environ.get("BOMBTAG_WEB_SHOTS")
        # the frame after the last key, drawn
        start = self.browser.js("window.bombtag.gameTime()")
        self.browser.wait_for("window.bombtag.gameTime() > %f" % (start + 0.2), 10)
        picture = self.browser.screenshot()
        width, height, _, _ = png.read(picture)
        self.assertEqual((width, height), (480, 853))
        if out:
            os.makedirs(out, exist_ok=True)
            with open(os.path.join(out, "web-wardrobe-%s.png" % name), "wb") as f:
                f.write(picture)

    def skins(self):
        return [(line["action"], line["id"]) for line in events(self.browser.trace(), "skin")]

    def stored(self, key):
        return self.browser.js("localStorage.getItem('bombtag.prefs.%s')" % key)

    def test_a_look_bought_is_worn_after_a_reload(self):
        b = self.browser
        self.menu()
        self.key("l")
        self.key("ArrowRight")
        self.shot("dear")
        self.key("Enter")
        self.assertEqual(self.skins(), [], "a look beyond the coins was bought")
        b.js("localStorage.setItem('bombtag.prefs.coin', 'i:9000')")

        self.menu()
        self.key("l")
        self.key("ArrowRight")
        self.shot("affordable")
        self.key("Enter")
        bought = self.skins()
        self.assertEqual([action for action, _ in bought], ["bought", "worn"], bought)
        look = bought[0][1]
        price = events(b.trace(), "skin")[0]["price"]
        self.assertEqual(self.stored("coin"), "i:%d" % (9000 - price))
        self.assertEqual(self.stored("active_skin"), "i:1")
        self.assertIn(look, self.stored("skin"))
        self.assertIsNone(self.stored("transaction"), "the purchase was left half made")
        self.key("ArrowLeft")
        self.shot("owned")
        self.assertFalse(events(b.trace(), "scene_state"), "working the wardrobe started a match")
        analytics = b.js("localStorage.getItem('bombtag.analytics')")
        self.assertIn('"event":"skin_bought","id":"%s","price":%d' % (look, price), analytics)

        # The next visit opens the card on the look worn: the one before it is the free look, which the
        # player owns, so Enter wears it rather than buying anything.
        self.menu()
        self.key("l")
        self.key("ArrowLeft")
        self.key("Enter")
        self.assertEqual([action for action, _ in self.skins()], ["worn"], self.skins())
        self.assertEqual(self.stored("active_skin"), "i:0")
        self.assertIsNone(b.js("window.bombtag.error"))
        self.assertEqual(b.js("window.bombtag.notices"), [])

    def test_a_purchase_left_half_made_is_finished_or_kept_aside(self):
        b = self.browser
        self.menu()
        # the page was closed after the purchase's one write, before its changes were made
        b.js("localStorage.setItem('bombtag.prefs.transaction', '11:active_skin3:i:04:coin5:i:423')")
        self.menu()
        self.assertEqual(self.stored("coin"), "i:423")
        self.assertEqual(self.stored("active_skin"), "i:0")
        self.assertIsNone(self.stored("transaction"))
        self.assertEqual(b.js("window.bombtag.notices"), [])

        b.js("localStorage.setItem('bombtag.prefs.transaction', '4:coin9999:i:1')")
        self.menu()
        self.assertEqual(self.stored("coin"), "i:423", "a change the page cannot read was made")
        self.assertEqual(self.stored("damaged.transaction"), "4:coin9999:i:1")
        self.assertIsNone(self.stored("transaction"))
        notices = b.js("window.bombtag.notices")
        self.assertEqual(len(notices), 1, notices)


class Installable(BrowserTest):
    """What "add to home screen" needs: the manifest's icons, and a start without a network once loaded."""

    def test_icons_and_a_start_with_the_server_gone(self):
        with open(os.path.join(SITE, "manifest.webmanifest")) as f:
            manifest = json.load(f)
        self.assertEqual((manifest["display"], manifest["orientation"]), ("fullscreen", "portrait"))
        sizes = set()
        for icon in manifest["icons"]:
            with open(os.path.join(SITE, icon["src"]), "rb") as f:
                data = f.read()
            if icon["type"] == "image/png":
                width, height, _, _ = png.read(data)
                self.assertEqual("%dx%d" % (width, height), icon["sizes"], icon["src"])
                sizes.add(width)
        self.assertTrue({192, 512} <= sizes, "a phone wants icons of 192 and 512 pixels")

        b = self.browser
        b.load(self.server.url)
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        # the offline cache holds every file the page starts from once its worker has run
        b.js("navigator.serviceWorker.ready.then(() => caches.open('bombtag')).then(c => c.keys())"
             ".then(keys => { window.testCached = keys.length; })")
        b.wait_for("window.testCached >= 11", 60)
        self.server.close()
        b.driver.get(self.server.url)
        b.wait_for("window.bombtag && window.bombtag.state === 'MainMenu'", 60)
        self.assertIsNone(b.js("window.bombtag.error"))
        self.server = browser.Server(SITE)  # for tearDown to close


class Replays(BrowserTest):
    """A match played with ?record=1 by touch and keys, saved from its result screen as a replay file (the
    Blob the page downloads), played again by the native build and by ?replay=, each to the same trace;
    a replay of another build plays nothing."""

    def native(self, *args):
        exe = os.environ.get("BOMBTAG_NATIVE")
        if not exe:
            self.skipTest("BOMBTAG_NATIVE names no native build")
        home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, home)
        env = dict(os.environ, XDG_DATA_HOME=home)
        run = subprocess.run([exe] + list(args), capture_output=True, text=True, env=env, timeout=600)
        self.assertFalse(os.path.exists(os.path.join(home, "bombtag")), "a replay keeps nothing")
        return run

    def record(self):
        """Plays a short match by hand in the page, saves it; returns the replay's text and the page's trace."""
        b = self.browser
        b.load(self.server.url + "?seed=7&level=1&record=1&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        save = b.driver.find_element("id", "save-replay")
        self.assertFalse(save.is_displayed(), "no replay to save before the match is over")
        b.touch(self.width / 2, self.height / 2)
        b.wait_for("window.bombtag.trace.some(l => l.includes('\"InGame\"'))", 30)
        # a step aside by key, then a drag towards the camera, off the arena's edge
        b.js("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowLeft'}))")
        time.sleep(0.4)
        b.js("window.dispatchEvent(new KeyboardEvent('keyup', {key: 'ArrowLeft'}))")
        x, y = self.width / 2, self.height / 2
        touch = lambda kind, points: b.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                                              {"type": kind, "touchPoints": points})
        touch("touchStart", [{"x": x, "y": y}])
        for step in range(1, 6):
            time.sleep(0.05)
            touch("touchMove", [{"x": x + 3 * step, "y": y + 17 * step}])
        b.wait_for("['FailLevel', 'SuccessLevel'].includes(window.bombtag.state)", 120)
        touch("touchEnd", [])
        self.assertTrue(save.is_displayed())
        save.click()
        b.wait_for("window.bombtag.savedReplay !== null", 10)
        trace = b.js("window.bombtag.trace")
        text = b.driver.execute_async_script(
            "window.bombtag.savedReplay.text().then(arguments[arguments.length - 1])")
        self.assertEqual(b.js("window.bombtag.state"), events([json.loads(line) for line in trace], "ui_state")[-1]["value"],
                         "clicking the page's button pressed nothing in the game")
        return text, trace

    def test_a_match_saved_in_the_page_replays_natively_and_in_the_page(self):
        text, trace = self.record()
        lines = text.splitlines()
        first = json.loads(lines[0])
        # the game's screen is the column the page keeps
        across = column_of(self.width, self.height)[1]
        self.assertEqual({k: first[k] for k in ("replay", "seed", "level", "coins", "screen")},
                         {"replay": 1, "seed": 7, "level": 1, "coins": 0, "screen": [across, self.height]})
        self.assertTrue(any('"pointer":"down"' in line for line in lines), text)
        self.assertTrue(any('"pointer":"move"' in line for line in lines), text)
        self.assertTrue(any('"key":"Left","action":"up"' in line for line in lines), text)
        end = json.loads(lines[-1])
        self.assertEqual(end["end"], True)
        # the replay ends with the frame in which it was saved; the page may have gone on a frame or two
        last_frame = round(end["t"] * 60)
        trace = [line for line in trace if json.loads(line)["frame"] <= last_frame]
        version = self.native("--version")
        self.assertEqual(version.stdout.strip(), "bombtag build " + first["build"], "one build id for both builds")

        # the native build plays the saved file, with nothing else said, to the page's trace
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        saved = os.path.join(folder, "saved.jsonl")
        with open(saved, "w") as f:
            f.write(text)
        native_trace = os.path.join(folder, "native.jsonl")
        run = self.native("--headless", "--input", saved, "--trace", native_trace)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(native_trace) as f:
            native = f.read().splitlines()
        self.assertEqual(first_difference(native, trace), None)

        # the page plays it too, a finger on the screen and a hidden tab changing nothing, and the visit's
        # progress stays
        stored = self.browser.js("JSON.stringify(Object.entries(localStorage).filter(([k]) => k.startsWith('bombtag.prefs.')))")
        self.server.extra["/test/saved.jsonl"] = text.encode()
        b = self.browser
        b.load(self.server.url + "?replay=test/saved.jsonl&trace=1")
        self.assertIsNone(b.js("window.bombtag.error"))
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        b.touch(self.width / 4, self.height / 3)
        # the tab hidden in the middle of the drag: the replay's finger stays down
        drag = [json.loads(line)["t"] for line in lines if '"pointer":"down"' in line][-1]
        b.wait_for("window.bombtag.gameTime() > %f" % (drag + 0.2), 60)
        game_tab = b.driver.current_window_handle
        b.driver.switch_to.new_window("tab")
        time.sleep(0.5)
        b.driver.close()
        b.driver.switch_to.window(game_tab)
        b.wait_for("window.bombtag.gameTime() >= %f" % (end["t"] - 1e-6), 120)
        self.assertEqual(first_difference(b.js("window.bombtag.trace"), trace), None)
        self.assertEqual(b.js("JSON.stringify(Object.entries(localStorage).filter(([k]) => k.startsWith('bombtag.prefs.')))"),
                         stored, "watching a replay books nothing")

    def test_a_replay_of_another_build_plays_nothing(self):
        version = self.native("--version").stdout.strip().split()[-1]
        self.server.extra["/test/other.jsonl"] = (
            '{"replay":1,"build":"0123456789ab","seed":7,"level":1,"screen":[540,960]}\n'
            '{"t":1.0,"pointer":"down","x":270,"y":480}\n').encode()
        b = self.browser
        b.load(self.server.url + "?replay=test/other.jsonl&trace=1")
        says = "test/other.jsonl: recorded with build 0123456789ab, this is build " + version
        self.assertIn(says, b.js("window.bombtag.error") or "")
        self.assertIn(says, b.js("document.getElementById('message').textContent"))
        self.assertEqual(b.js("window.bombtag.trace"), [], "nothing played")


    def test_a_recording_whose_screen_changes_shape_says_so(self):
        b = self.browser
        b.load(self.server.url + "?seed=7&record=1&trace=1")
        b.wait_for("window.bombtag.state === 'MainMenu'", 30)
        self.assertEqual(b.js("window.bombtag.notices"), [])
        b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                 {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": False})
        b.wait_for("window.bombtag.notices.length > 0", 10)
        self.assertEqual(b.js("window.bombtag.notices"), [
            "the screen changed shape during the recording: its replay plays on the first shape (540x960) and "
            "may not play the same match"])


class ReplaysInAColumn(Replays):
    """The same in a window wider than a phone: the replay's screen is the game's column."""
    width, height = 1280, 800
    test_a_replay_of_another_build_plays_nothing = None
    test_a_recording_whose_screen_changes_shape_says_so = None


def first_difference(lines, expected):
    """None when the two traces agree line for line, else the first line that differs, with its number."""
    for n, (got, want) in enumerate(zip(lines, expected), 1):
        if got != want:
            return "line %d: %s, expected %s" % (n, got, want)
    if len(lines) != len(expected):
        return "%d lines, expected %d" % (len(lines), len(expected))
    return None

def main():
    global SITE
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv[1]
    lacking = browser.missing_tools()
    if lacking or not os.path.isfile(os.path.join(SITE, "bombtag.wasm")):
        print("skipped: " + (", ".join(lacking) + " not installed" if lacking else "no browser build in " + SITE))
        sys.exit(browser.SKIP)
    result = unittest.main(argv=[sys.argv[0]] + sys.argv[2:], exit=False, verbosity=2).result
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
