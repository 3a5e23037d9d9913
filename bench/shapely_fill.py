"""Peer of the lattice layout for the whole-process benchmark.

Reads the strokes of a Lumidot project file and fills each with lamp
centres the plain way: one prepared polygon per stroke (the main outline
minus its holes), tested at every lattice centre inside the stroke's
bounds. Prints the number of centres inside.

    python3 shapely_fill.py PROJECT.lmd
"""

import math
import sys

from shapely.geometry import Point, Polygon
from shapely.prepared import prep


def read_project(path):
    """The lattice pitches and every stroke as (outline, [holes])."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    params = {}
    strokes = []
    i = 0

    def point_block(i):
        # "Begin PolygonPts", "Count = n", n lines "x=y", "End PolygonPts"
        n = int(lines[i + 1].split("=", 1)[1])
        points = []
        for line in lines[i + 2:i + 2 + n]:
            x, y = line.split("=", 1)
            points.append((float(x), float(y)))
        return points, i + n + 3

    while i < len(lines):
        line = lines[i]
        if line == "Begin Hole":
            i += 1
            while lines[i] != "End Hole":
                key, _, value = lines[i].partition("=")
                params[key] = value
                i += 1
        elif line == "Begin BHM":
            outline, i = point_block(i + 1)
            strokes.append((outline, []))
            continue
        elif line == "Begin Polygon":
            hole, i = point_block(i + 1)
            strokes[-1][1].append(hole)
            continue
        i += 1
    return float(params["FRealWidth"]), float(params["FRealHeight"]), strokes


def fill(width, height, strokes):
    pitch_x = round(width)
    pitch_y = round(height)
    inside = 0
    for outline, holes in strokes:
        if len(outline) < 4:
            continue
        shape = Polygon(outline, [h for h in holes if len(h) >= 4])
        if not shape.is_valid:
            shape = shape.buffer(0)
        test = prep(shape)
        min_x, min_y, max_x, max_y = shape.bounds
        # Lamp centres sit half a pitch into the cells, whose corners lie on
        # whole multiples of the rounded pitches.
        first_col = math.floor((min_x - width / 2) / pitch_x)
        first_row = math.floor((min_y - height / 2) / pitch_y)
        x = first_col * pitch_x + width / 2
        while x <= max_x:
            y = first_row * pitch_y + height / 2
            while y <= max_y:
                if test.contains(Point(x, y)):
                    inside += 1
                y += pitch_y
            x += pitch_x
    return inside


def main():
    width, height, strokes = read_project(sys.argv[1])
    print(fill(width, height, strokes))


if __name__ == "__main__":
    main()
