#!/usr/bin/python3
"""The browser build's figures beside their targets, in one run:
- a level's step (the automatic player on the tutorial and Level 1, one physics step a frame)
  in the browser build under node over the desktop build's, wall time, the best of three runs
  taken in turns (target at most 1.5x);
- page load to the first frame drawn, on 127.0.0.1 under SwiftShader (target at most 3 s);
- frames per second of Level 1 at 540x960 in headless Chromium with SwiftShader (target 30);
- the download, nutrun.wasm + nutrun.data, gzip-compressed (target at most 8 MB).

Usage: bench/web/web_bench.py [DESKTOP_BENCH] (default build/release/bench/level_step_bench;
       the web preset built with its level_step_bench target)
"""
import gzip
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SITE = os.path.join(ROOT, "build", "web", "site")
FRAMES = "1500"
RUNS = 3


def step_us(command):
    run = subprocess.run(command, capture_output=True, text=True, cwd="/tmp")
    if run.returncode != 0:
        sys.exit("web_bench: %s failed: %s" % (os.path.basename(command[-2]), run.stderr.strip()))
    out = run.stdout
    return float(re.search(r"level step: ([0-9.]+) us", out).group(1)), out.strip()


def browser_cpu_seconds(root):
    """CPU seconds used so far by the processes below `root` (the driver): the browser, its GPU
    process and the software rasteriser's threads, which share this machine with everything
    else, so a frame rate is read beside them and the load average."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(pid), fields))
    total, todo = 0.0, [root]
    while todo:
        for pid, fields in children.get(todo.pop(), []):
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
            todo.append(pid)
    return total


def main():
    desktop = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        ROOT, "build", "release", "bench", "level_step_bench")
    web = os.path.join(ROOT, "build", "web", "bench", "web", "level_step_bench.js")
    # In turns, the best of each: a shared machine's stalls only ever add time.
    runs = {"desktop": [], "browser": []}
    for _ in range(RUNS):
        runs["desktop"].append(step_us([desktop, FRAMES]))
        # Node's own fetch would take the program's file name for a URL.
        runs["browser"].append(step_us(["node", "--no-experimental-fetch", web, FRAMES]))
    best = {k: min(v) for k, v in runs.items()}
    for k in ("desktop", "browser"):
        print("%-8s %s (runs: %s us)" % (k, best[k][1],
                                        ", ".join("%.1f" % r[0] for r in runs[k])))
    w, d = best["browser"][0], best["desktop"][0]
    print("level step, browser / desktop: %.1f us / %.1f us = %.2fx (target <= 1.5x)"
          % (w, d, w / d))

    bt.SITE = SITE
    server = bt.start_server()
    base = "http://127.0.0.1:%d" % server.server_address[1]
    driver = bt.open_browser()
    try:
        page = bt.Page(driver, base)
        loads = []
        for _ in range(3):
            page.open()
            loads.append(page.js("return window.nutrunFirstFrameMs") / 1000)
        print("page load to first frame: %s s, best %.2f s (target <= 3 s)"
              % (", ".join("%.2f" % s for s in loads), min(loads)))
        page.open("?scene=Level_1")
        page.wait_event("scene_loaded", 30, where=lambda e: e["scene"] == "Level_1")
        time.sleep(1)
        driver_pid = driver.service.process.pid
        c0 = browser_cpu_seconds(driver_pid)
        f0, t0 = page.js("return window.nutrunFrames"), time.monotonic()
        time.sleep(10)
        f1, t1 = page.js("return window.nutrunFrames"), time.monotonic()
        c1 = browser_cpu_seconds(driver_pid)
        size = page.js("return [canvas.width, canvas.height]")
        print("frames per second, Level 1 at %dx%d: %.1f (target >= 30); the browser's CPU "
              "%.0f ms a frame, load average %.1f"
              % (size[0], size[1], (f1 - f0) / (t1 - t0),
                 (c1 - c0) * 1000 / max(1, f1 - f0), os.getloadavg()[0]))
    finally:
        driver.quit()
        server.shutdown()

    raw = packed = 0
    for name in ("nutrun.wasm", "nutrun.data"):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    print("download, nutrun.wasm + nutrun.data: %.2f MB, gzip-compressed %.2f MB "
          "(target <= 8 MB)" % (raw / 1e6, packed / 1e6))


if __name__ == "__main__":
    main()
