#!/usr/bin/env python3
"""Walks Glyphary's commands with the mouse on a real X server (see gui-walk.sh).

Everything is found on screenshots: the panes are the white lists, the items of a shown
menu are its rows of text, the toolbar buttons the pictures down the window's sides.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image

OUT = os.environ["WALK_OUT"]
APP = os.environ["WALK_APP"]
FILE1 = os.environ["WALK_FILE"]
TRIES = int(os.environ.get("WALK_TRIES", "20"))
HEAP_CHECKS = {
    "GLIBC_TUNABLES": "glibc.malloc.check=3:glibc.malloc.perturb=165",
    "MALLOC_CHECK_": "3",
    "MALLOC_PERTURB_": "165",
}
CONTEXT_ITEMS = ["Copy to", "Copy All to", "Move to", "Delete", "Export Icon...", "View File Info"]
shots = 0


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout


def shot(name=None):
    global shots
    path = os.path.join(OUT, name) if name else os.path.join(OUT, ".last.png")
    subprocess.run(["import", "-window", "root", path], check=True)
    if name:
        shots += 1
    return Image.open(path).convert("RGB")


def lum(p):
    return (p[0] * 3 + p[1] * 6 + p[2]) // 10


class App:
    """One Glyphary started with the walk's file in pane 1, its window at (20, 20)."""

    def __init__(self, home, heap_checks=True):
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_DATA_HOME=home + "/.local/share")
        if heap_checks:
            env.update(HEAP_CHECKS)
            debug = "/lib/x86_64-linux-gnu/libc_malloc_debug.so.0"
            if os.path.exists(debug):
                env["LD_PRELOAD"] = debug
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen([APP, FILE1], env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.win = None
        for _ in range(100):
            time.sleep(0.1)
            out = xdo("search", "--onlyvisible", "--pid", self.proc.pid, "--name", "Glyphary")
            if out.split():
                self.win = out.split()[-1]
                break
        if not self.win:
            raise RuntimeError("no window")
        xdo("windowmove", self.win, 20, 20)
        xdo("windowsize", self.win, 900, 700)
        xdo("windowactivate", "--sync", self.win)
        time.sleep(0.8)
        self.lists = self.find_lists(shot())

    def alive(self):
        return self.proc.poll() is None

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def end(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        return self.proc.returncode

    @staticmethod
    def find_lists(img):
        """The two panes' lists: the long white runs across the window's lower half."""
        y = 20 + 500
        runs, start = [], None
        for x in range(20, 20 + 900):
            white = img.getpixel((x, y)) == (255, 255, 255)
            if white and start is None:
                start = x
            if not white and start is not None:
                if x - start > 100:
                    runs.append((start, x - 1))
                start = None
        lists = []
        for x0, x1 in runs[:2]:
            top = y
            while img.getpixel((x0 + 4, top - 1)) == (255, 255, 255):
                top -= 1
            lists.append((x0, top, x1))
        if len(lists) != 2:
            raise RuntimeError("panes not found: %r" % runs)
        return lists

    def icon(self, pane, n=0):
        x0, top, _ = self.lists[pane - 1]
        return x0 + 28 + 56 * n, top + 20

    def empty(self, pane):
        x0, top, x1 = self.lists[pane - 1]
        return (x0 + x1) // 2, top + 400


def click(x, y, button=1):
    xdo("mousemove", x, y)
    time.sleep(0.05)
    xdo("click", button)


def glide(x, y):
    """Moves the pointer there in a few steps, as a hand does, within about 0.2 s."""
    where = dict(l.split("=") for l in xdo("getmouselocation", "--shell").split())
    sx, sy = int(where["X"]), int(where["Y"])
    for i in range(1, 5):
        xdo("mousemove", sx + (x - sx) * i // 4, sy + (y - sy) * i // 4)
        time.sleep(0.04)


def menu_box(img, x, y):
    """The inside of the menu holding (x, y), a point of its left margin: the run of its
    background colour up and down from there, and along its top margin."""
    bg = img.getpixel((x, y))
    top, bottom = y, y
    while top > 0 and img.getpixel((x, top - 1)) == bg:
        top -= 1
    # Down across the separators' lines: a few rows of another colour.
    gap = 0
    while bottom + gap + 1 < img.height and gap <= 3:
        if img.getpixel((x, bottom + gap + 1)) == bg:
            bottom += gap + 1
            gap = 0
        else:
            gap += 1
    left, right = x, x
    while left > 0 and img.getpixel((left - 1, top + 1)) == bg:
        left -= 1
    while right + 1 < img.width and img.getpixel((right + 1, top + 1)) == bg:
        right += 1
    return bg, left, top, right, bottom


def menu_rows(img, x, y, width=90):
    """The middles of the rows of text of the menu whose left margin holds (x, y)."""
    _, left, top, right, bottom = menu_box(img, x, y)
    rows = []
    for yy in range(top, bottom):
        rows.append(sum(1 for xx in range(left + 16, min(left + 16 + width, right - 4))
                        if lum(img.getpixel((xx, yy))) < 170))
    groups, start = [], None
    for i, n in enumerate(rows + [0]):
        if n and start is None:
            start = i
        if not n and start is not None:
            if 5 <= i - start <= 20 and max(rows[start:i]) < width - 20:
                groups.append(top + (start + i) // 2)
            start = None
    return groups


def dismiss(times=1):
    for _ in range(times):
        xdo("key", "Escape")
        time.sleep(0.25)


class Walk:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="glyph-walk-home-")
        self.failures = []
        self.log = open(os.path.join(OUT, "walk.log"), "w")

    def say(self, text):
        print(text, flush=True)
        self.log.write(text + "\n")
        self.log.flush()

    def check(self, app, what):
        """The program is alive and has not reported a damaged heap."""
        time.sleep(0.3)
        out = app.output()
        bad = [l for l in out.splitlines() if "malloc" in l or "corrupt" in l or "free()" in l]
        if not app.alive() or bad:
            self.failures.append(what)
            self.say("FAILED %s: exit %s %s" % (what, app.proc.returncode, " | ".join(bad)))
            return False
        return True

    def start(self, fill2=False):
        app = App(self.home)
        if fill2:
            # Pane 2 gets pane 1's icons through the keys: select all, Copy to 2.
            click(*app.icon(1))
            xdo("key", "ctrl+a")
            xdo("key", "ctrl+c")
            time.sleep(0.6)
        return app

    def context_menus(self):
        for pane in (1, 2):
            offsets = None
            for n, item in enumerate(CONTEXT_ITEMS):
                aborted = 0
                for t in range(TRIES):
                    app = self.start(fill2=pane == 2)
                    click(*app.icon(pane))
                    xdo("key", "ctrl+a")
                    time.sleep(0.2)
                    x, y = app.icon(pane)
                    xdo("mousemove", x, y)
                    xdo("click", 3)
                    time.sleep(0.3)
                    if offsets is None:
                        img = shot("context%d.png" % pane)
                        offsets = [r - y for r in menu_rows(img, x + 4, y + 4)]
                        self.say("pane %d context menu rows at %s" % (pane, offsets))
                        if len(offsets) != len(CONTEXT_ITEMS):
                            raise RuntimeError("the context menu shows %d rows" % len(offsets))
                    # Promptly: onto the entry and clicked well within 0.7 s of the right click.
                    glide(x + 60, y + offsets[n])
                    xdo("click", 1)
                    time.sleep(0.9)
                    if t == 0:
                        shot("context%d_%d_%s.png" % (pane, n + 1, item.split()[0].lower()))
                    if item == "Export Icon...":
                        dismiss(8)  # a dialog for each selected icon
                    if item == "View File Info":
                        dismiss(2)
                    ok = self.check(app, "pane %d '%s' try %d" % (pane, item, t + 1))
                    code = app.end()
                    if not ok or code not in (-signal.SIGTERM, 0):
                        aborted += 1
                self.say("pane %d %-16s %d of %d tries without fault" %
                         (pane, "'%s'" % item, TRIES - aborted, TRIES))

    def toolbars(self):
        """Each toolbar button once: the pictures in the bars down the window's sides."""
        app = self.start(fill2=True)
        img = shot()
        x0, top, x1 = app.lists[0]
        bars = [(20 + 4, x0 - 4), (app.lists[1][2] + 4, 20 + 900 - 4)]
        for b, (l, r) in enumerate(bars):
            buttons, start = [], None
            for y in range(top, top + 400):
                dark = any(lum(img.getpixel((x, y))) < 150 for x in range(l, r))
                if dark and start is None:
                    start = y
                if not dark and start is not None:
                    if y - start >= 8:
                        buttons.append(((l + r) // 2, (start + y) // 2))
                    start = None
            self.say("toolbar %d: %d buttons" % (b + 1, len(buttons)))
            for i, (x, y) in enumerate(buttons):
                # Each from the same start: both panes full, the bar's pane all selected.
                app.end()
                app = self.start(fill2=True)
                click(*app.icon(b + 1))
                xdo("key", "ctrl+a")
                click(x, y)
                time.sleep(0.8)
                shot("toolbar%d_%d.png" % (b + 1, i + 1))
                dismiss(3)
                self.check(app, "toolbar %d button %d" % (b + 1, i + 1))
        app.end()

    def menus(self):
        """Each item of the menu bar's menus and their submenus once."""
        app = self.start(fill2=True)
        img = shot()
        bar_y = 20 + 9
        titles, start = [], None
        for x in range(22, 400):
            dark = any(lum(img.getpixel((x, y))) < 110 for y in range(bar_y - 5, bar_y + 6))
            if dark and start is None:
                start = x
            if not dark and start is not None:
                if titles and start - titles[-1][1] < 6:
                    titles[-1] = (titles[-1][0], x)
                else:
                    titles.append((start, x))
                start = None
        self.say("menu bar: %d menus" % len(titles))
        for m, (t0, t1) in enumerate(titles):
            click((t0 + t1) // 2, bar_y)
            time.sleep(0.4)
            img = shot("menu%d.png" % (m + 1))
            px, py = t0 - 2, 20 + 28  # in the menu's left margin
            rows = menu_rows(img, px, py)
            bg, _, _, right, _ = menu_box(img, px, py)
            dismiss()
            self.say("menu %d: %d items" % (m + 1, len(rows)))
            def opened(app, i, row, pause):
                # A fresh program, its icons selected, menu m open on item i. The second
                # submenu (File 2, Edit 2) acts on pane 2.
                app.end()
                app = self.start(fill2=True)
                click(*app.icon(2 if i == 1 else 1))
                xdo("key", "ctrl+a")
                click((t0 + t1) // 2, bar_y)
                time.sleep(0.3)
                glide(px + 40, row)
                time.sleep(pause)
                return app

            for i, row in enumerate(rows):
                app = opened(app, i, row, 0.5)
                img = shot()
                sub_bg, l, t, r, b = menu_box(img, right + 8, row)
                if sub_bg == bg and r - l > 80 and b - t > 40:
                    # A submenu: each of its items.
                    sub = menu_rows(img, right + 8, row)
                    dismiss(2)
                    self.say("menu %d item %d: a submenu of %d items" % (m + 1, i + 1, len(sub)))
                    for k, srow in enumerate(sub):
                        app = opened(app, i, row, 0.4)
                        glide(right + 40, row)
                        glide(right + 40, srow)
                        xdo("click", 1)
                        time.sleep(0.8)
                        shot("menu%d_%d_%d.png" % (m + 1, i + 1, k + 1))
                        dismiss(3)
                        self.check(app, "menu %d item %d.%d" % (m + 1, i + 1, k + 1))
                    continue
                xdo("click", 1)
                time.sleep(0.8)
                shot("menu%d_%d.png" % (m + 1, i + 1))
                dismiss(3)
                self.check(app, "menu %d item %d" % (m + 1, i + 1))
        app.end()


def main():
    walk = Walk()
    parts = sys.argv[1:] or ["context", "toolbars", "menus"]
    if "context" in parts:
        walk.context_menus()
    if "toolbars" in parts:
        walk.toolbars()
    if "menus" in parts:
        walk.menus()
    walk.say("%d screenshots in %s; %d faults" % (shots, OUT, len(walk.failures)))
    return 1 if walk.failures else 0


if __name__ == "__main__":
    sys.exit(main())
