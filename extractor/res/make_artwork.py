#!/usr/bin/python3
"""Draws Skimlet's pictures: the program icon, a small window holding a row of icons, one
of them selected, with a magnifying glass over the row, drawn once large and scaled down to
16 to 256 pixels (the larger ones serve screens of twice the density); the folder list's
open and closed folders and the drive list's kinds of drive (fixed, removable, optical,
network), each 16 x 16 and twice that (name@2x.png). Drawing large and scaling down gives
clean edges.

Run it from anywhere; it writes the PNGs into the icons/ folder beside this script.
"""
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "icons")
N = 512  # master size

INK = (40, 48, 64, 255)
PAPER = (250, 251, 253, 255)
FRAME = (196, 204, 218, 255)
TITLE = (38, 96, 184, 255)
TITLE_LIGHT = (98, 150, 226, 255)
SELECT = (255, 214, 102, 255)
RED = (214, 56, 48, 255)
GREEN = (44, 160, 84, 255)
BLUE = (52, 120, 214, 255)
GLASS = (210, 232, 255, 170)
HANDLE = (120, 72, 36, 255)


def u(v):
    return int(round(v * N / 128))


def box(x0, y0, x1, y1):
    return [u(x0), u(y0), u(x1), u(y1)]


def master():
    img = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # The window with its title strip.
    d.rounded_rectangle(box(6, 14, 122, 114), radius=u(12), fill=PAPER, outline=INK, width=u(4))
    d.rounded_rectangle(box(8, 16, 120, 38), radius=u(10), fill=TITLE)
    d.rectangle(box(8, 30, 120, 38), fill=TITLE)
    d.ellipse(box(14, 21, 26, 33), fill=TITLE_LIGHT)
    d.line([(u(8), u(38)), (u(120), u(38))], fill=INK, width=u(3))
    # The row of icons: the middle one selected.
    d.rounded_rectangle(box(16, 50, 112, 86), radius=u(5), fill=(236, 239, 245, 255),
                        outline=FRAME, width=u(2))
    d.rounded_rectangle(box(47, 52, 81, 84), radius=u(4), fill=SELECT)
    d.ellipse(box(22, 56, 42, 76), fill=RED, outline=INK, width=u(2))
    d.polygon([(u(64), u(56)), (u(76), u(78)), (u(52), u(78))], fill=GREEN, outline=INK)
    d.rounded_rectangle(box(88, 57, 106, 75), radius=u(3), fill=BLUE, outline=INK, width=u(2))
    # The magnifying glass over the row.
    d.line([(u(96), u(100)), (u(120), u(122))], fill=HANDLE, width=u(12))
    lens = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    ImageDraw.Draw(lens).ellipse(box(62, 66, 104, 108), fill=GLASS)
    img = Image.alpha_composite(img, lens)
    d = ImageDraw.Draw(img)
    d.ellipse(box(62, 66, 104, 108), outline=INK, width=u(6))
    d.arc(box(69, 73, 97, 101), start=200, end=260, fill=(255, 255, 255, 230), width=u(3))
    return img


def g(v):
    """A length on the 16-unit grid of the folder and drive pictures, in master pixels."""
    return int(round(v * N / 16))


def grid_canvas():
    """An empty master picture and a pen on it."""
    img = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


FOLDER = (242, 196, 84, 255)
FOLDER_BACK = (214, 162, 58, 255)
FOLDER_INK = (128, 88, 24, 255)


def folder(opened):
    """A manila folder on a 16-unit grid: closed, or open with its front leaning forward."""
    img, d = grid_canvas()
    line = max(1, g(0.9))
    # The back with its tab.
    d.polygon([(g(1), g(3)), (g(6), g(3)), (g(7.5), g(4.5)), (g(15), g(4.5)), (g(15), g(13.5)),
               (g(1), g(13.5))], fill=FOLDER_BACK if opened else FOLDER, outline=FOLDER_INK,
              width=line)
    if opened:
        # A sheet inside, then the front leaning out over it.
        d.rectangle([g(3), g(5.5), g(13), g(10)], fill=PAPER, outline=FRAME, width=line)
        d.polygon([(g(3.5), g(7)), (g(15.5), g(7)), (g(13), g(13.5)), (g(1), g(13.5))],
                  fill=FOLDER, outline=FOLDER_INK, width=line)
    else:
        d.line([(g(1), g(6)), (g(15), g(6))], fill=FOLDER_INK, width=line)
    return img


METAL = (196, 200, 208, 255)
METAL_DARK = (120, 126, 138, 255)
LED = (60, 190, 90, 255)


def drive(kind):
    """A drive on a 16-unit grid: a disk box, a removable stick, a disc or a networked box."""
    img, d = grid_canvas()
    line = max(1, g(0.9))
    if kind == "optical":
        d.ellipse([g(1), g(1), g(15), g(15)], fill=(218, 224, 236, 255), outline=METAL_DARK,
                  width=line)
        d.arc([g(3), g(3), g(13), g(13)], start=200, end=280, fill=PAPER, width=line)
        d.ellipse([g(6), g(6), g(10), g(10)], fill=PAPER, outline=METAL_DARK, width=line)
        return img
    if kind == "removable":
        d.rectangle([g(5), g(1), g(11), g(5)], fill=METAL, outline=METAL_DARK, width=line)
        d.rounded_rectangle([g(3), g(4.5), g(13), g(15)], radius=g(1.5), fill=BLUE,
                            outline=INK, width=line)
        d.rectangle([g(6), g(2), g(7), g(3)], fill=INK)
        d.rectangle([g(9), g(2), g(10), g(3)], fill=INK)
        return img
    top = 2 if kind == "network" else 4.5
    bottom = 10 if kind == "network" else 12.5
    d.rounded_rectangle([g(1), g(top), g(15), g(bottom)], radius=g(1.5), fill=METAL,
                        outline=METAL_DARK, width=line)
    d.line([(g(3), g(bottom - 3)), (g(9), g(bottom - 3))], fill=METAL_DARK, width=line)
    d.ellipse([g(11), g(bottom - 4), g(13), g(bottom - 2)], fill=LED)
    if kind == "network":
        d.line([(g(8), g(bottom)), (g(8), g(13.5))], fill=INK, width=line)
        d.line([(g(2), g(13.5)), (g(14), g(13.5))], fill=INK, width=line)
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    big = master()
    for size in (16, 32, 48, 64, 96, 128, 256):
        big.resize((size, size), Image.LANCZOS).save(os.path.join(OUT, f"skimlet_{size}.png"))
    for name, opened in (("folder_open", True), ("folder_closed", False)):
        art = folder(opened)
        art.resize((16, 16), Image.LANCZOS).save(os.path.join(OUT, f"{name}.png"))
        art.resize((32, 32), Image.LANCZOS).save(os.path.join(OUT, f"{name}@2x.png"))
    for kind in ("fixed", "removable", "optical", "network"):
        art = drive(kind)
        art.resize((16, 16), Image.LANCZOS).save(os.path.join(OUT, f"drive_{kind}.png"))
        art.resize((32, 32), Image.LANCZOS).save(os.path.join(OUT, f"drive_{kind}@2x.png"))


if __name__ == "__main__":
    main()
