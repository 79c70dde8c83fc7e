#!/usr/bin/env python3
"""Tiles PNG files into one contact sheet, left to right, top to bottom, in the order given.

    tools/screenshots/sheet.py OUT.png [--columns N] [--cell-width PIXELS] IN.png ...
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import png  # noqa: E402

GAP = 8
BACKGROUND = (40, 40, 40)


def main(argv):
    parser = argparse.ArgumentParser(description="Tile PNG files into one contact sheet.")
    parser.add_argument("out")
    parser.add_argument("inputs", nargs="+")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--cell-width", type=int, default=240)
    args = parser.parse_args(argv)
    try:
        cells = [png.scaled(png.read(p), args.cell_width) for p in args.inputs]
    except (OSError, ValueError) as e:
        print(f"sheet.py: {e}", file=sys.stderr)
        return 2
    columns = max(1, min(args.columns, len(cells)))
    cell_h = max(c.height for c in cells)
    rows_n = (len(cells) + columns - 1) // columns
    width = columns * args.cell_width + (columns + 1) * GAP
    height = rows_n * cell_h + (rows_n + 1) * GAP
    sheet = png.Image(width, height, [bytearray(bytes(BACKGROUND) * width) for _ in range(height)])
    for i, cell in enumerate(cells):
        x0 = GAP + (i % columns) * (args.cell_width + GAP)
        y0 = GAP + (i // columns) * (cell_h + GAP)
        for y, row in enumerate(cell.rows):
            sheet.rows[y0 + y][x0 * 3:(x0 + cell.width) * 3] = row
    png.write(args.out, sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
