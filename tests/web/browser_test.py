#!/usr/bin/python3
"""The browser build in a real browser: headless Chromium (WebGL 2 through SwiftShader) driven by
Selenium against a server on 127.0.0.1 that the test starts and stops.

Usage: tests/web/browser_test.py SITE_DIR [unittest arguments]
SITE_DIR holds index.html and nutrun.{js,wasm,data} (build/web/site).
"""
import functools
import http.server
import json
import os
import shutil
import signal
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SITE = None
WIDTH, HEIGHT = 540, 960
CHROMIUM_ARGS = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    # the machine's network is closed: nothing may try to reach out
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--disable-gpu-sandbox",
    "--window-size=%d,%d" % (WIDTH, HEIGHT),
]
SAVE = "/persistent/Prog/SData.json"
# Browsers not quit yet: a run stopped in the middle of a test quits them before its folder goes.
OPEN_BROWSERS = []


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_server():
    handler = functools.partial(QuietHandler, directory=SITE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def quit_browser(driver):
    if driver in OPEN_BROWSERS:
        OPEN_BROWSERS.remove(driver)
        driver.quit()


def open_browser(width=WIDTH, height=HEIGHT):
    options = webdriver.ChromeOptions()
    for a in CHROMIUM_ARGS:
        options.add_argument(a)
    if os.getuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    OPEN_BROWSERS.append(driver)
    # The viewport of a phone held upright, one pixel per CSS pixel, with touch.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": width, "height": height, "deviceScaleFactor": 1,
                            "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
    return driver


class Page:
    """One browser tab on the served game."""

    def __init__(self, driver, base):
        self.driver, self.base = driver, base

    def open(self, query=""):
        self.driver.get(self.base + "/index.html" + query)
        self.wait(lambda: self.js("return window.nutrunFrames || 0") >= 3, 60, "first frames")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def trace(self):
        return [json.loads(l) for l in self.js("return window.nutrunTrace || []")]

    def sounds(self):
        return [s["sound"] for s in self.js("return window.nutrunAudio.sounds")]

    def screen(self):
        return self.js("return window.nutrunDescribeScreen()")

    def events(self, name):
        return [e for e in self.trace() if e["event"] == name]

    def wait(self, condition, seconds, what):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.02)
        logs = "\n".join(l["message"][:300] for l in self.driver.get_log("browser"))
        raise AssertionError("timed out waiting for %s; trace tail: %s\nlog: %s"
                             % (what, self.trace()[-8:], logs))

    def wait_event(self, name, seconds, count=1, where=lambda e: True):
        self.wait(lambda: len([e for e in self.events(name) if where(e)]) >= count, seconds,
                  "%d %r event(s)" % (count, name))

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd", x, y)

    def region_stats(self, x0, y0, x1, y1):
        """Mean colour of the shown page's pixels in the box (fractions of its size, top-left
        origin; the canvas fills the page) and the share of its pixels that are sky blue and
        hamster orange. Read from the browser's own capture of the page, as the canvas keeps
        no frame once shown."""
        shot = self.driver.get_screenshot_as_base64()
        return self.driver.execute_async_script("""
            const [shot, x0, y0, x1, y1, done] = arguments;
            const image = new Image();
            image.onload = () => {
                const t = document.createElement('canvas');
                t.width = image.width; t.height = image.height;
                const g = t.getContext('2d', {willReadFrequently: true});
                g.drawImage(image, 0, 0);
                const w = Math.round((x1 - x0) * t.width), h = Math.round((y1 - y0) * t.height);
                const d = g.getImageData(Math.round(x0 * t.width), Math.round(y0 * t.height),
                                         w, h).data;
                let r = 0, gr = 0, b = 0, blue = 0, orange = 0;
                for (let i = 0; i < d.length; i += 4) {
                    r += d[i]; gr += d[i + 1]; b += d[i + 2];
                    if (d[i + 2] > 200 && d[i + 2] > d[i] + 20) blue++;
                    if (d[i] > 150 && d[i] > d[i + 1] + 30 && d[i + 1] > d[i + 2] + 30) orange++;
                }
                const n = d.length / 4;
                done({r: r / n, g: gr / n, b: b / n, blue: blue / n, orange: orange / n});
            };
            image.src = 'data:image/png;base64,' + shot;
        """, shot, x0, y0, x1, y1)

    def save(self):
        """The save record, read from the page's file system and deciphered: the release
        build's character cipher turns each character by one key, found from the '{' that
        every record starts with."""
        text = self.js("return new TextDecoder().decode(Module.FS.readFile(arguments[0]));", SAVE)
        key = ord(text[0]) ^ ord("{")
        return json.loads("".join(chr(ord(c) ^ key) for c in text))

    def wait_synced(self, at_least):
        self.wait(lambda: self.js("return Module.nutrunStorage.synced") >= at_least, 20,
                  "the save copied to IndexedDB")


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = start_server()
        cls.base = "http://127.0.0.1:%d" % cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        # Each test in a fresh browser profile: its own, empty IndexedDB.
        self.driver = open_browser()
        self.page = Page(self.driver, self.base)

    def tearDown(self):
        quit_browser(self.driver)

    def test_first_frame_shows_sky_above_the_track_and_the_hamster_in_the_middle(self):
        p = self.page
        # The playground, under open sky (the levels' far end is walled in grey), one second
        # of the virtual clock in: the picture the desktop's rendering test judges.
        p.open("?scene=Playground&frames=60")
        p.wait(lambda: p.js("return window.nutrunDone === true"), 60, "sixty frames")
        self.assertEqual(p.js("return [canvas.width, canvas.height]"), [WIDTH, HEIGHT])
        # SwiftShader draws on the CPU, where multisampling would cost most of the frame; and
        # no page keeps a shown frame it never reads.
        attributes = p.js("return canvas.getContext('webgl2').getContextAttributes()")
        self.assertEqual((attributes["antialias"], attributes["preserveDrawingBuffer"]),
                         (False, False), attributes)
        sky = p.region_stats(0.0, 0.0, 1.0, 0.125)
        self.assertGreater(sky["blue"], 0.9, "the top is sky: %s" % sky)
        track = p.region_stats(0.0, 0.75, 1.0, 1.0)
        self.assertGreater(track["g"], track["b"] + 10, "the track below is green: %s" % track)
        middle = p.region_stats(0.22, 0.34, 0.78, 0.66)
        self.assertGreater(middle["orange"], 0.01, "the hamster is in the middle: %s" % middle)

    def test_touches_press_start_and_hold_and_release_over_the_first_rope(self):
        p = self.page
        # The page plays the game's own ticks: the run is the headless one, whatever the
        # browser's speed.
        p.open()
        p.wait_event("window", 30, where=lambda e: e["id"] == "Start")
        # This browser holds a page's sound until the player presses: no device before it.
        self.assertEqual(p.js("return window.nutrunAudioState()"), "none")
        self.assertEqual(p.js("const a = new AudioContext(); const s = a.state; a.close();"
                              "return s"), "suspended")
        p.tap(WIDTH / 2, HEIGHT * START_BUTTON_Y)
        p.wait_event("window", 10, where=lambda e: e["id"] == "Game")
        p.wait(lambda: p.js("return window.nutrunAudioState()") == "running", 10,
               "the sound running after the first press")
        # Held a little before the hamster reaches the rope, the hands take it when it is in
        # reach.
        p.wait_event("tutorial_step", 20, where=lambda e: e["step"] == 1)
        hint = p.events("tutorial_step")[0]["t"]
        p.wait(lambda: p.js("return window.nutrunTime") >= hint + ROPE_AFTER_HINT, 10, "the rope")
        p.touch("touchStart", WIDTH / 2, HEIGHT / 2)
        p.wait_event("grab", 10)
        p.touch("touchEnd", WIDTH / 2, HEIGHT / 2)
        p.wait_event("release", 10)
        names = [e["event"] for e in p.trace()]
        self.assertLess(names.index("pointer_down"), names.index("grab"))
        self.assertLess(names.index("grab"), names.index("release"))
        # The sounds the game answers them with, at their moments, mixed into the browser's
        # audio.
        p.wait(lambda: "sounds/release_whoosh.wav" in p.sounds(), 10, "the release's sound")
        played = p.js("return window.nutrunAudio.sounds")
        for sound, event in (("sounds/button_click.wav", None), ("sounds/grab_pop.wav", "grab"),
                             ("sounds/release_whoosh.wav", "release")):
            at = [s["t"] for s in played if s["sound"] == sound]
            self.assertTrue(at, "%s in %s" % (sound, played))
            if event:
                self.assertAlmostEqual(at[0], p.events(event)[0]["t"], delta=0.05)
        self.assertGreater(p.js("return window.nutrunAudio.samples"), 48000 // 2)
        self.assertGreater(p.js("return window.nutrunAudio.peak"), 1000)

    def test_the_canvas_and_the_layout_follow_a_resize_and_a_turn(self):
        p = self.page
        p.open()
        p.wait_event("window", 30, where=lambda e: e["id"] == "Start")
        # A phone turned on its side, then a tablet of twice the pixels per CSS pixel.
        for width, height, ratio, turn in ((960, 540, 1, ("landscapePrimary", 90)),
                                           (384, 512, 2, ("portraitPrimary", 0))):
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
                "screenOrientation": {"type": turn[0], "angle": turn[1]}})
            size = [width * ratio, height * ratio]
            p.wait(lambda: p.screen()["screen"] == size and p.screen()["canvas"] == size, 10,
                   "the screen at %s" % size)
            # A frame laid out for the new size.
            frames = p.js("return window.nutrunFrames")
            p.wait(lambda: p.js("return window.nutrunFrames") > frames + 2, 10, "frames")
            self.assertEqual(p.js("return [canvas.width, canvas.height]"), size)
            screen = p.screen()
            start = [b["rect"] for b in screen["buttons"] if b["name"] == "Start Button"]
            self.assertEqual(len(start), 1, screen)
            x, y, w, h = start[0]
            self.assertTrue(0 <= x and x + w <= size[0] and 0 <= y and y + h <= size[1],
                            "the Start button %s inside the screen %s" % (start[0], size))
        # Pressed where it is drawn now (CSS pixels from the top-left), it starts the level.
        p.tap((x + w / 2) / ratio, (size[1] - (y + h / 2)) / ratio)
        p.wait_event("window", 10, where=lambda e: e["id"] == "Game")

    def test_autoplay_wins_the_tutorial_and_level_1_and_a_reload_keeps_level_and_nuts(self):
        # A small phone: two levels of software-rendered frames take less of CI's time.
        quit_browser(self.driver)
        self.driver = open_browser(270, 480)
        p = self.page = Page(self.driver, self.base)
        p.open("?autoplay=1&seed=1")
        p.wait_event("win", 240, count=2)
        p.wait_event("scene_loaded", 30, where=lambda e: e["scene"] == "Level_2")
        self.assertEqual(len(p.events("win")), 2)
        self.assertEqual(p.events("lose"), [])
        # Level 1 has no nuts; level 2's first ones are picked up a few seconds in.
        p.wait_event("pickup", 60)
        copies = p.js("return Module.nutrunStorage.synced")
        p.wait_synced(copies + 1)
        saved = p.save()
        self.assertGreater(nuts(saved), 0)

        p.open()  # a reload, the game as a person plays it
        p.wait_event("scene_loaded", 30, where=lambda e: e["scene"].startswith("Level_"))
        self.assertEqual(p.events("scene_loaded")[-1]["scene"], "Level_2")
        self.assertEqual(p.events("level_loaded")[0]["level"], 2)
        again = p.save()
        self.assertEqual(again["CurrLevelIndex"], saved["CurrLevelIndex"])
        self.assertGreaterEqual(nuts(again), nuts(saved))

    def test_a_save_damaged_in_indexeddb_is_kept_aside_and_the_game_starts_fresh(self):
        p = self.page
        p.open()
        p.wait_event("window", 30, where=lambda e: e["id"] == "Start")
        p.wait_synced(1)
        # The stored record of the save file, overwritten in IndexedDB itself.
        damaged = p.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const open = indexedDB.open('/persistent');
            open.onerror = () => done('cannot open: ' + open.error);
            open.onsuccess = () => {
                const db = open.result;
                const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
                const get = store.get(arguments[0]);
                get.onsuccess = () => {
                    const entry = get.result;
                    if (!entry) { done('no entry'); return; }
                    entry.contents = new TextEncoder().encode('{"CurrentLevel": 7, "Tut');
                    const put = store.put(entry, arguments[0]);
                    put.onsuccess = () => done('ok');
                    put.onerror = () => done('cannot write: ' + put.error);
                };
            };
        """, SAVE)
        self.assertEqual(damaged, "ok")
        p.open()
        p.wait_event("level_loaded", 30)
        self.assertEqual(p.events("level_loaded")[0]["level"], 1, "a fresh record")
        kept = p.js("return Module.FS.readdir('/persistent/Prog')")
        self.assertIn("SData.damaged-1.json", kept)
        self.assertEqual(p.js("return new TextDecoder().decode(Module.FS.readFile("
                              "'/persistent/Prog/SData.damaged-1.json'))"),
                         '{"CurrentLevel": 7, "Tut')

    def test_hiding_the_page_opens_the_pause_window(self):
        p = self.page
        p.open()
        p.wait_event("window", 30, where=lambda e: e["id"] == "Start")
        p.tap(WIDTH / 2, HEIGHT * START_BUTTON_Y)
        p.wait_event("window", 10, where=lambda e: e["id"] == "Game")
        game = p.driver.current_window_handle
        p.driver.switch_to.new_window("tab")  # another tab in front: this page is hidden
        time.sleep(0.5)
        p.driver.close()
        p.driver.switch_to.window(game)
        p.wait_event("window", 10, where=lambda e: e["id"] == "Pause")


# Seconds of game time from the tutorial's first hint to a hold that takes the first rope: a
# hold from 0.3 s to 1.1 s after it does (the rope comes in reach at about 1.08 s).
ROPE_AFTER_HINT = 0.45
# Where the start window's Start button sits, as a fraction of the height from the top.
START_BUTTON_Y = 0.66


def nuts(save):
    return sum(c["Value"] for c in save["CurrencyDatas"] if c["Type"] == 0)


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.exit("usage: browser_test.py SITE_DIR (the folder with index.html)")
    SITE = os.path.abspath(sys.argv[1])
    # Chromium and its driver make their profiles and sockets in the temporary folder, and a
    # browser that is stopped leaves some behind: all of it goes in a folder of this run's,
    # removed however the run ends (a stop by SIGTERM or Ctrl-C included).
    scratch = tempfile.mkdtemp(prefix="nutrun-browser-")
    os.environ["TMPDIR"] = scratch
    # As Ctrl-C: unittest stops the whole run on it (it records other exceptions and goes on).
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
    finally:
        for driver in list(OPEN_BROWSERS):
            quit_browser(driver)
        shutil.rmtree(scratch, ignore_errors=True)
