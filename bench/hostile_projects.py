"""Writes the two project files whose layout used to cost a product of two
sizes, for the whole-process benchmark:

- many_vertices.lmd: one stroke whose outline has 200,000 vertices (a wavy
  disc 300 mm across), lamps at 1 mm pitch (diameter 0.5, gaps 0.5);
- many_holes.lmd: one stroke 1400 x 700 mm with 20,000 square holes of
  3 mm, lamps at 10 mm pitch (diameter 5, gaps 5).

    python3 hostile_projects.py FOLDER
"""

import math
import os
import sys

FONT = b"00000000FFFFFFC8002A006008610004\xcb\xce\xcc\xe5"  # SimSun, bold


def number(value):
    """The project file's number format for the values written here."""
    text = "%.15g" % value
    return "0" if text == "-0" else text


def header(name, diameter, gap):
    pitch = number(diameter + gap)
    lines = ["Begin Words", "Name=" + name, "Begin Hole",
             "FRealWidth=" + pitch, "FRealHeight=" + pitch,
             "FRealInterH=" + number(gap), "FRealInterV=" + number(gap),
             "FRealDiameter=" + number(diameter),
             "FWordHeight=1000", "FWordWidth=1000"]
    lines += ["FRelativeH=0", "FRelativeW=0", "FRelativeD=0", "FRelativeSH=0", "FRelativeSW=0",
              "FEnableCoverLine=1", None, "LayPtType=0", "End Hole",
              "Begin Word", "FText=A", "FRealBound.Left=20", "FRealBound.Top=0",
              "FRealBound.Width=1000", "FRealBound.Height=1000", "Begin BHS", "Begin BH"]
    return lines


def point_block(points):
    closed = points + [points[0]]
    lines = ["Begin PolygonPts", "Count = %d" % len(closed)]
    lines += ["%s=%s" % (number(x), number(y)) for x, y in closed]
    lines.append("End PolygonPts")
    return lines


def project(name, diameter, gap, outline, holes):
    lines = header(name, diameter, gap)
    lines += ["Begin BHM"] + point_block(outline) + ["End BHM", "Begin BHSub", "Begin Polygons"]
    for hole in holes:
        lines += ["Begin Polygon"] + point_block(hole) + ["End Polygon"]
    lines += ["End Polygons", "End BHSub", "Begin BHC", "Begin Circle", "End  Circle", "End BHC",
              "End BH", "End BHS", "End Word", "End Words"]
    data = bytearray()
    for line in lines:
        data += b"FFont=" + FONT if line is None else line.encode()
        data += b"\r\n"
    return bytes(data)


def many_vertices():
    count = 200_000
    points = []
    for i in range(count):
        t = 2 * math.pi * i / count
        r = 150 + 2 * math.sin(400 * t)
        points.append((round(200 + r * math.cos(t), 4), round(200 + r * math.sin(t), 4)))
    return project("many_vertices", 0.5, 0.5, points, [])


def many_holes():
    outline = [(20, 20), (1420, 20), (1420, 720), (20, 720)]
    holes = []
    for row in range(100):
        for col in range(200):
            x = 22 + col * 7
            y = 22 + row * 7
            holes.append([(x, y), (x, y + 3), (x + 3, y + 3), (x + 3, y)])
    return project("many_holes", 5, 5, outline, holes)


def main():
    folder = sys.argv[1]
    for name, make in (("many_vertices.lmd", many_vertices), ("many_holes.lmd", many_holes)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
