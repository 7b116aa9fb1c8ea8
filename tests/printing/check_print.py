#!/usr/bin/env python3
"""Checks the pages a print test printed, by their pixels.

    check_print.py CHECK OUT.PS WORKDIR [PAGE_IMAGE_PREFIX]

The PostScript file is rendered with Ghostscript at the printer's 600 dots
per inch (one page at a time, into WORKDIR) and the pages are measured:
where the coloured cells stand, how wide they and their borders are. With a
PAGE_IMAGE_PREFIX the pages are also kept as small PNG images
(PREFIX_page1.png, ...). Prints what it measured; exits 1 on a failure.
"""
import os
import subprocess
import sys

DPI = 600
BLUE, GREEN, MAGENTA, RED, BLACK, WHITE = (0, 0, 255), (0, 255, 0), (255, 0, 255), (255, 0, 0), (0, 0, 0), (255, 255, 255)
# Sheet pixels at 96 per inch, printed at 600 dots per inch and zoom 100.
SCALE = 600 / 96

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


class Page:
    """One rendered page: a binary PPM read into memory."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields, pos = [], 0
        while len(fields) < 4:  # magic, width, height, maxval; "#" starts a comment
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        assert fields[0] == b"P6"
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def find(self, colour, step=4):
        """The bounding box (left, top, right, bottom) of a colour, or None."""
        rows = [y for y in range(0, self.height, step) if self.row_has(y, colour)]
        if not rows:
            return None
        top, bottom = rows[0], rows[-1]
        while top > 0 and self.row_has(top - 1, colour):
            top -= 1
        while bottom + 1 < self.height and self.row_has(bottom + 1, colour):
            bottom += 1
        xs = [x for y in range(top, bottom + 1, step) for x in self.xs_of(y, colour)]
        return (min(xs), top, max(xs), bottom)

    def row_has(self, y, colour):
        return next(self.xs_candidates(y, colour), None) is not None

    def row_bytes(self, y):
        start = 3 * y * self.width
        return self.pixels[start:start + 3 * self.width]

    def xs_candidates(self, y, colour):
        row, c, i = self.row_bytes(y), bytes(colour), 0
        while True:
            i = row.find(c, i)
            if i < 0:
                return
            if i % 3 == 0:
                yield i // 3
            i += 1

    def xs_of(self, y, colour):
        xs = list(self.xs_candidates(y, colour))
        return [xs[0], xs[-1]] if xs else []

    def run(self, x, y, dx, dy):
        """How many pixels from (x, y) on, stepping by (dx, dy), share its colour."""
        colour, n = self.at(x, y), 0
        while 0 <= x < self.width and 0 <= y < self.height and self.at(x, y) == colour:
            n, x, y = n + 1, x + dx, y + dy
        return n

    def count_near(self, colour, tolerance=40, step=8):
        """Pixels (sampled every `step` in both directions) close to a colour."""
        n = 0
        for y in range(0, self.height, step):
            row = self.row_bytes(y)
            for x in range(0, self.width, step):
                p = row[3 * x:3 * x + 3]
                if all(abs(p[k] - colour[k]) <= tolerance for k in range(3)):
                    n += 1
        return n


def render(ps, work, keep_prefix):
    """Renders every page; returns the list of PPM paths (one per page)."""
    pattern = os.path.join(work, "page%d.ppm")
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", f"-r{DPI}",
                    f"-sOutputFile={pattern}", ps], check=True)
    if keep_prefix:
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r50",
                        f"-sOutputFile={keep_prefix}_page%d.png", ps], check=True)
    pages, n = [], 1
    while os.path.exists(pattern % n):
        pages.append(pattern % n)
        n += 1
    return pages


def near(value, expected, tolerance):
    return abs(value - expected) <= tolerance


def check_tall(pages, landscape):
    """50 rows of 50 pixels: rows 1-20 blue, 21-40 green, 41-50 magenta in
    column 1 (60 pixels wide), column 2 red, a border of code 2 left of cell (2, 3)."""
    check(len(pages) == 3, f"a sheet of three pages' height prints 3 pages (got {len(pages)})")
    if len(pages) != 3:
        return
    tops = []
    for number, (path, colour, rows) in enumerate(zip(pages, (BLUE, GREEN, MAGENTA), (20, 20, 10)), 1):
        p = Page(path)
        box = p.find(colour)
        check(box is not None, f"page {number} shows its own rows")
        if not box:
            continue
        left, top, right, bottom = box
        tops.append(top)
        height = p.run(left + 10, top, 0, 1)
        check(near(height, rows * 50 * SCALE, 10), f"page {number}: {rows} rows of 312.5 dots, {height} dots tall")
        if number == 1:
            width = p.run(left, top + 100, 1, 0)
            check(near(width, 60 * SCALE, 1), f"a cell 60 pixels wide prints 375 dots wide (got {width})")
            # The border of code 2 at the left of cell (2, 3), half way down row 2.
            y = top + int(75 * SCALE)
            x = left + int(120 * SCALE) - 20
            while x < p.width and p.at(x, y) != BLACK:
                x += 1
            line = p.run(x, y, 1, 0) if x < p.width else 0
            check(line in (8, 9), f"a border of code 2 prints a line 8 dots wide (got {line})")
    check(len(tops) == 3 and max(tops) - min(tops) <= 1, f"every page starts at the top margin (tops {tops})")


def check_range(pages, landscape):
    """Pages 2 to 2 of the tall sheet: exactly its second page."""
    check(len(pages) == 1, f"the range 2-2 prints one page (got {len(pages)})")
    if pages:
        p = Page(pages[0])
        check(p.find(GREEN) is not None and p.find(BLUE) is None and p.find(MAGENTA) is None,
              "the page printed is the second one (rows 21-40)")


def check_wide(pages, landscape):
    """14 columns of 60 pixels, 2 rows: column 1 blue, column 12 green."""
    check(len(pages) == 2, f"a sheet wider than the page prints a second band (got {len(pages)} pages)")
    if len(pages) != 2:
        return
    first, second = Page(pages[0]), Page(pages[1])
    a, b = first.find(BLUE), second.find(GREEN)
    check(a is not None and b is not None, "column 1 on the first band, column 12 on the second")
    if a and b:
        check(abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1,
              f"the second band starts at the page's left and top margins ({b[:2]} and {a[:2]})")
        check(second.find(BLUE) is None, "the second band does not print the first again")


def check_mono(pages, landscape):
    """Landscape, black and white: cell (1, 1) red, (1, 2) black."""
    check(len(pages) == 1, f"one page (got {len(pages)})")
    if not pages:
        return
    p = Page(pages[0])
    check(landscape, "the document is printed in landscape")
    check(p.count_near(RED) == 0, "in black and white a red background prints white")
    box = p.find(BLACK)
    check(box is not None, "a black background prints black")
    if box:
        # Landscape turns the sheet by a quarter on the paper: the cell, 60 ×
        # 18 pixels, stands 18 × 60 (plus the one-pixel overlap of a fill).
        width, height = box[2] - box[0] + 1, box[3] - box[1] + 1
        check(near(width, 18 * SCALE + SCALE, 2) and near(height, 60 * SCALE + SCALE, 2),
              f"the cell stands turned on the paper ({width} x {height} dots)")


def check_preview(pages, landscape):
    """The preview's sheet printed from the preview: 50 rows of 50 pixels,
    column 2 red, cell (1, 3) black, in landscape and black and white."""
    check(len(pages) > 1, f"the sheet takes more than one landscape page (got {len(pages)})")
    check(landscape, "the document is printed in landscape")
    for number, path in enumerate(pages, 1):
        p = Page(path)
        check(p.count_near(RED) == 0, f"page {number}: the red backgrounds print white")
        if number == 1:
            check(p.find(BLACK) is not None, "page 1: the black background prints black")


def check_zoom(pages, landscape):
    """Zoom 200: cells (1, 1) and (2, 1) blue, column 2 red, cell (3, 1) green."""
    check(len(pages) == 1, f"one page (got {len(pages)})")
    if not pages:
        return
    p = Page(pages[0])
    box = p.find(BLUE)
    check(box is not None, "the blue cells are printed")
    if box:
        left, top = box[0], box[1]
        width, height = p.run(left, top + 10, 1, 0), p.run(left + 10, top, 0, 1)
        check(near(width, 2 * 60 * SCALE, 1), f"at 200 % a cell 60 pixels wide prints 750 dots wide (got {width})")
        check(near(height, 2 * 2 * 18 * SCALE, 2), f"at 200 % two rows of 18 pixels print 450 dots tall (got {height})")


def check_picture(pages, landscape):
    """Cell (1, 1) holds a blue picture of 12 × 10 pixels, cell (2, 1) a green
    one of 100 × 10 (wider than the cell, 60 pixels), cell (1, 2) a picture
    file that does not exist."""
    check(len(pages) == 1, f"one page (got {len(pages)})")
    if not pages:
        return
    p = Page(pages[0])
    blue, green = p.find(BLUE), p.find(GREEN)
    check(blue is not None and green is not None, "both pictures are printed")
    if not (blue and green):
        return
    width, height = blue[2] - blue[0] + 1, blue[3] - blue[1] + 1
    check(near(width, 12 * SCALE, 2) and near(height, 10 * SCALE, 2),
          f"a picture of 12 x 10 pixels prints 75 x 62.5 dots (got {width} x {height})")
    wide = green[2] - green[0] + 1
    check(green[0] == blue[0] and 55 * SCALE <= wide <= 60 * SCALE,
          f"a picture wider than its cell is cut at the cell's edge ({wide} dots from {green[0]}, the cell 375)")
    check(p.count_near(BLACK, tolerance=90, step=4) == 0, "the missing picture prints nothing")


def check_editor(pages, landscape):
    """The program editor's three lines printed: one page with dark text and
    none of the screen's syntax colours (printing does not colour words)."""
    check(len(pages) == 1, f"three lines print one page (got {len(pages)})")
    if not pages:
        return
    p = Page(pages[0])
    dark = p.count_near(BLACK, tolerance=90, step=4)
    check(dark > 100, f"the lines are printed ({dark} dark samples)")
    coloured = sum(p.count_near(c, tolerance=60, step=4) for c in ((0, 0, 224), (0, 128, 0), (255, 128, 0)))
    check(coloured == 0, f"no syntax colours on paper (got {coloured} coloured samples)")


def check_printed(pages, landscape):
    check(len(pages) >= 1, f"something was printed (got {len(pages)} pages)")


def check_cancelled(pages, landscape):
    check(len(pages) == 0, f"a cancelled print dialog prints nothing (got {len(pages)} pages)")


CHECKS = {"tall": check_tall, "range": check_range, "wide": check_wide, "mono": check_mono,
          "cancelled": check_cancelled, "printed": check_printed, "editor": check_editor,
          "zoom": check_zoom, "picture": check_picture,
          "preview": check_preview}


def main():
    name, ps, work = sys.argv[1], sys.argv[2], sys.argv[3]
    keep = sys.argv[4] if len(sys.argv) > 4 else None
    printed = os.path.exists(ps) and os.path.getsize(ps) > 0
    pages = render(ps, work, keep) if printed else []
    with open(ps, "rb") if printed else open(os.devnull, "rb") as f:
        landscape = b"%%Orientation: Landscape" in f.read()
    CHECKS[name](pages, landscape)
    for path in pages:
        os.remove(path)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
