#!/usr/bin/env python3
"""Prints the width and height of the preview's page on a screenshot.

    page_shape.py SHOT.png X Y

(X, Y) is a screen point just inside the page's top margin (white); the page
is the white run through it, left and right, and down its left margin
(from Y on).
"""
import subprocess
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from check_print import Page  # noqa: E402

shot, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ppm = shot + ".ppm"
subprocess.run(["convert", shot, "ppm:" + ppm], check=True)
p = Page(ppm)
white = (255, 255, 255)
if p.at(x, y) != white:
    print("0 0")
    sys.exit(0)
left = x - p.run(x, y, -1, 0) + 1
width = p.run(left, y, 1, 0)
height = p.run(left + 2, y, 0, 1)
print(width, height)
__import__("os").remove(ppm)
