#!/usr/bin/env python3
"""Draws Glyphary's pictures: the program icon (16 to 256), the toolbar buttons (28 x 27, one
per command), the stop button's red disc (134) and the several-icons drag picture (142).

Everything is drawn at four times the size and scaled down, which gives clean edges. Each
picture is also written at twice its size (name@2x.png) for screens of twice the density.
Run it from anywhere; it writes the PNGs into the icons/ folder beside this script.
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "icons")
S = 4  # supersampling factor

INK = (52, 58, 70, 255)
PAPER = (255, 255, 255, 255)
SHADE = (214, 219, 228, 255)
BLUE = (46, 110, 200, 255)
BLUE_LIGHT = (150, 190, 240, 255)
GREEN = (40, 150, 70, 255)
RED = (205, 40, 40, 255)
YELLOW = (246, 196, 60, 255)
YELLOW_DARK = (196, 140, 30, 255)


def canvas(w, h):
    img = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def box(x0, y0, x1, y1):
    return [x0 * S, y0 * S, x1 * S, y1 * S]


def pts(*xy):
    return [(x * S, y * S) for x, y in xy]


def finish(img, w, h, name):
    img.resize((w, h), Image.LANCZOS).save(os.path.join(OUT, name))
    stem, ext = os.path.splitext(name)
    img.resize((2 * w, 2 * h), Image.LANCZOS).save(os.path.join(OUT, f"{stem}@2x{ext}"))


def tile(d, x, y, size, ghost=False):
    """One icon as the panes show it: a framed square holding a small picture."""
    r = size / 5
    if ghost:
        d.rounded_rectangle(box(x, y, x + size, y + size), radius=r * S, outline=SHADE,
                            width=int(1.2 * S), fill=(255, 255, 255, 90))
        return
    d.rounded_rectangle(box(x, y, x + size, y + size), radius=r * S, fill=BLUE_LIGHT,
                        outline=INK, width=int(1.2 * S))
    m = size * 0.28
    d.ellipse(box(x + m, y + m, x + size - m, y + size - m), fill=YELLOW, outline=YELLOW_DARK,
              width=int(0.8 * S))


def arrow(d, x0, x1, y, colour, right=True, head=4.5, width=2.4):
    """A horizontal arrow from x0 to x1 (the head at x1 when right, else at x0)."""
    a, b = (x0, x1) if right else (x1, x0)
    tip = b
    base = b - head if right else b + head
    d.line(pts((a, y), (base, y)), fill=colour, width=int(width * S))
    d.polygon(pts((tip, y), (base, y - head * 0.8), (base, y + head * 0.8)), fill=colour)


# Toolbar pictures, 28 x 27.
W, H = 28, 27


def tb_new(name):
    img, d = canvas(W, H)
    d.polygon(pts((7, 3), (17, 3), (22, 8), (22, 24), (7, 24)), fill=PAPER, outline=INK,
              width=int(1.3 * S))
    d.polygon(pts((17, 3), (17, 8), (22, 8)), fill=SHADE, outline=INK, width=int(1.0 * S))
    for yy in (12, 15, 18):
        d.line(pts((10, yy), (19, yy)), fill=SHADE, width=int(1.0 * S))
    finish(img, W, H, name)


def tb_open(name):
    img, d = canvas(W, H)
    d.polygon(pts((3, 7), (10, 7), (12, 9), (21, 9), (21, 22), (3, 22)), fill=YELLOW_DARK,
              outline=INK, width=int(1.2 * S))
    d.polygon(pts((6, 12), (25, 12), (21, 22), (3, 22)), fill=YELLOW, outline=INK,
              width=int(1.2 * S))
    finish(img, W, H, name)


def tb_save(name):
    img, d = canvas(W, H)
    d.rounded_rectangle(box(5, 4, 23, 23), radius=1.5 * S, fill=BLUE, outline=INK,
                        width=int(1.2 * S))
    d.rectangle(box(8.5, 4.6, 19.5, 11), fill=PAPER)
    d.rectangle(box(15.5, 5.6, 18, 10), fill=INK)
    d.rectangle(box(8, 15, 20, 22.4), fill=SHADE)
    finish(img, W, H, name)


# The transfer pictures must tell apart at a glance at 28 x 27: each has a shape of its own
# (one icon, a block of four, an icon left as an empty dashed place, a waste bin), drawn in
# dark outlines with strong colours, and a heavy outlined arrow towards the other pane.
DARK = (24, 28, 36, 255)
COPY_GREEN = (16, 150, 48, 255)
MOVE_ORANGE = (236, 120, 0, 255)
BIN_RED = (200, 24, 24, 255)


def solid_tile(d, x, y, size):
    d.rectangle(box(x, y, x + size, y + size), fill=BLUE, outline=DARK, width=int(1.4 * S))
    m = size * 0.3
    d.ellipse(box(x + m, y + m, x + size - m, y + size - m), fill=YELLOW, outline=DARK,
              width=int(0.8 * S))


def dashed_place(d, x, y, size):
    """Where an icon was: a dashed dark outline, empty inside."""
    dash, gap = 2.2, 1.6
    edges = (((x, y), (x + size, y)), ((x + size, y), (x + size, y + size)),
             ((x + size, y + size), (x, y + size)), ((x, y + size), (x, y)))
    for (ax, ay), (bx, by) in edges:
        length = abs(bx - ax) + abs(by - ay)
        t = 0.0
        while t < length:
            t1 = min(t + dash, length)
            fx, fy = ax + (bx - ax) * t / length, ay + (by - ay) * t / length
            tx, ty = ax + (bx - ax) * t1 / length, ay + (by - ay) * t1 / length
            d.line(pts((fx, fy), (tx, ty)), fill=DARK, width=int(1.4 * S))
            t = t1 + gap


def heavy_arrow(d, x0, x1, y, colour, right=True):
    """A thick arrow with a dark outline, so that it holds against any toolbar colour."""
    a, b = (x0, x1) if right else (x1, x0)
    head, half = 5.5, 2.0
    base = b - head if right else b + head
    shape = pts((a, y - half), (base, y - half), (base, y - head * 0.95), (b, y),
                (base, y + head * 0.95), (base, y + half), (a, y + half))
    d.polygon(shape, fill=colour, outline=DARK, width=int(1.1 * S))


def tb_copy(name, right):
    img, d = canvas(W, H)
    src, dst = (1.5, 15.5) if right else (15.5, 1.5)
    solid_tile(d, src, 2, 11)
    solid_tile(d, dst, 14, 11)
    heavy_arrow(d, 6, 22, 13.5, COPY_GREEN, right)
    finish(img, W, H, name)


def tb_copy_all(name, right):
    img, d = canvas(W, H)
    src, dst = (1, 15) if right else (15, 1)
    for ox, oy in ((src, 0.5), (dst, 13.5)):
        for col in (0, 1):
            for row in (0, 1):
                x, y = ox + col * 6.5, oy + row * 6.5
                d.rectangle(box(x, y, x + 5.5, y + 5.5), fill=YELLOW, outline=DARK,
                            width=int(1.1 * S))
    heavy_arrow(d, 6, 22, 13.5, COPY_GREEN, right)
    finish(img, W, H, name)


def tb_move(name, right):
    img, d = canvas(W, H)
    src, dst = (1.5, 15.5) if right else (15.5, 1.5)
    dashed_place(d, src, 2, 11)
    solid_tile(d, dst, 14, 11)
    heavy_arrow(d, 6, 22, 13.5, MOVE_ORANGE, right)
    finish(img, W, H, name)


def tb_delete(name):
    img, d = canvas(W, H)
    # A waste bin: lid with its handle, and a tapering body with ribs.
    d.rectangle(box(10.5, 1.8, 17.5, 4.2), fill=BIN_RED, outline=DARK, width=int(1.1 * S))
    d.rectangle(box(5, 4, 23, 7.4), fill=BIN_RED, outline=DARK, width=int(1.3 * S))
    d.polygon(pts((6.5, 8.5), (21.5, 8.5), (20, 25), (8, 25)), fill=BIN_RED, outline=DARK,
              width=int(1.3 * S))
    for x0, x1 in ((10.5, 11), (14, 14), (17.5, 17)):
        d.line(pts((x0, 11), (x1, 22.5)), fill=PAPER, width=int(1.5 * S))
    finish(img, W, H, name)


def tb_print(name):
    img, d = canvas(W, H)
    d.rectangle(box(8, 3, 20, 11), fill=PAPER, outline=INK, width=int(1.1 * S))
    d.rounded_rectangle(box(3, 10, 25, 19), radius=1.5 * S, fill=SHADE, outline=INK,
                        width=int(1.2 * S))
    d.rectangle(box(8, 16, 20, 24), fill=PAPER, outline=INK, width=int(1.1 * S))
    d.line(pts((10, 19), (18, 19)), fill=SHADE, width=int(0.9 * S))
    d.line(pts((10, 21.5), (18, 21.5)), fill=SHADE, width=int(0.9 * S))
    d.ellipse(box(20.5, 12, 22.5, 14), fill=GREEN)
    finish(img, W, H, name)


def toolbar():
    # File 1 toolbar (transfers point to the right, towards File 2) and File 2 toolbar.
    for pane, new, open_, save, copy, copy_all, move, delete, print_ in (
        (1, 32777, 32778, 32780, 32804, 32810, 32805, 32797, 32782),
        (2, 32784, 32785, 32787, 32794, 32811, 32806, 32801, 32789),
    ):
        right = pane == 1
        tb_new(f"tb_{new}.png")
        tb_open(f"tb_{open_}.png")
        tb_save(f"tb_{save}.png")
        tb_copy(f"tb_{copy}.png", right)
        tb_copy_all(f"tb_{copy_all}.png", right)
        tb_move(f"tb_{move}.png", right)
        tb_delete(f"tb_{delete}.png")
        tb_print(f"tb_{print_}.png")


def program_icon():
    # A binder of icons: four small pictures on a page in a blue cover.
    size = 64
    img, d = canvas(size, size)  # 256 pixels: the largest size written
    d.rounded_rectangle(box(6, 4, 58, 60), radius=6 * S, fill=BLUE, outline=INK, width=int(2 * S))
    d.rounded_rectangle(box(13, 9, 54, 55), radius=3 * S, fill=PAPER, outline=INK,
                        width=int(1.5 * S))
    for yy in (14, 24, 34, 44):
        d.ellipse(box(7.5, yy, 11.5, yy + 4), fill=SHADE, outline=INK, width=int(0.8 * S))
    cells = [(17, 13), (35, 13), (17, 33), (35, 33)]
    d.rounded_rectangle(box(*cells[0], cells[0][0] + 15, cells[0][1] + 15), radius=2 * S,
                        fill=(255, 226, 226, 255), outline=INK, width=int(1 * S))
    d.ellipse(box(cells[0][0] + 3, cells[0][1] + 3, cells[0][0] + 12, cells[0][1] + 12), fill=RED)
    x, y = cells[1]
    d.rounded_rectangle(box(x, y, x + 15, y + 15), radius=2 * S, fill=(226, 246, 230, 255),
                        outline=INK, width=int(1 * S))
    d.polygon(pts((x + 7.5, y + 2.5), (x + 13, y + 12.5), (x + 2, y + 12.5)), fill=GREEN)
    x, y = cells[2]
    d.rounded_rectangle(box(x, y, x + 15, y + 15), radius=2 * S, fill=(255, 244, 214, 255),
                        outline=INK, width=int(1 * S))
    star = [(7.5, 2), (9.2, 6), (13.5, 6.3), (10.2, 9), (11.3, 13.2), (7.5, 10.8), (3.7, 13.2),
            (4.8, 9), (1.5, 6.3), (5.8, 6)]
    d.polygon(pts(*[(x + a, y + b) for a, b in star]), fill=YELLOW, outline=YELLOW_DARK)
    x, y = cells[3]
    d.rounded_rectangle(box(x, y, x + 15, y + 15), radius=2 * S, fill=(224, 234, 252, 255),
                        outline=INK, width=int(1 * S))
    d.rectangle(box(x + 3.5, y + 3.5, x + 11.5, y + 11.5), fill=BLUE)
    big = img
    for px in (256, 128, 96, 64, 48, 32, 24, 22, 16):
        big.resize((px, px), Image.LANCZOS).save(os.path.join(OUT, f"glyphary_{px}.png"))


def stop_disc():
    img, d = canvas(32, 32)
    d.ellipse(box(6, 6, 26, 26), fill=RED, outline=(130, 20, 20, 255), width=int(1.5 * S))
    d.ellipse(box(10, 9, 17, 14), fill=(240, 130, 130, 200))
    finish(img, 32, 32, "stop_134.png")


def several_icons():
    img, d = canvas(32, 32)
    for off in (2, 8, 14):
        d.rectangle(box(off, off, off + 15, off + 15), fill=PAPER, outline=(0, 0, 0, 255),
                    width=int(1.2 * S))
    finish(img, 32, 32, "several_142.png")


def main():
    os.makedirs(OUT, exist_ok=True)
    toolbar()
    program_icon()
    stop_disc()
    several_icons()


if __name__ == "__main__":
    main()
