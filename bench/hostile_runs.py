"""Time and memory of whole `lumidot` processes on hostile and huge inputs,
each run once; prints wall time, processor time, peak memory, exit code and
the first line of stderr per case:

- 600 Add texts of one character, and the same text in one --text;
- a project of 2,400,000 vertices with long coordinates (about 83 MB, within
  the item budget) opened and counted;
- 64 MB of empty strokes, which the budget refuses;
- 1,670,000 lamps over 7.1 x 7.1 m drawn as an A4 pattern (about 990 pages);
- a character with 5,000 combining marks;
- a save whose lock file is empty and fresh;
- 100,000 and 1,000,000 lamps on one spot, counted with their wiring
  (stats);
- projects with a character box 1e9 mm wide and a gap of 1e308 mm, drawn
  as PNG, and five drawings of one whose box is 99,999,000 mm wide;
- a save whose lock names a live process called lumidot that is not
  saving, and one whose lock is 50 MB of garbage;
- saves of a large sign killed at points spread over the save: whether the
  project stayed whole, and the hidden bytes left beside it before and after
  the next save;
- short messages: render --scale 1e300, -o ..dots.lmd, a font name of
  100,000 characters; a font file without Chinese glyphs.
- a save whose lock file is empty and fresh (waited for at most 10 s);
- SVG artwork: 100,000 small shapes, one path of 200,000 segments, 20,000
  arcs retracing one circle, a gzip bomb, a 100,000-long <use> chain, a
  10,000-deep nesting of groups and an <image> naming a named pipe.

    python3 bench/hostile_runs.py [--lumidot PATH] [--work DIR] [--case NAME]
                                  [--timeout SECONDS]

Without --lumidot the Release build in build/release is built and used.
"""

import argparse
import gzip
import math
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from hostile_projects import header, number  # noqa: E402


def release_lumidot():
    build = os.path.join(ROOT, "build", "release")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "lumidot", "--", "-j2"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "bin", "lumidot")


def encode(lines):
    data = bytearray()
    for line in lines:
        data += (b"FFont=00000000FFFFFFC8002A006008610004\xcb\xce\xcc\xe5" if line is None
                 else line.encode())
        data += b"\r\n"
    return bytes(data)


def closing():
    return ["End Polygons", "End BHSub"]


def long_coordinates():
    """One stroke of 2,400,000 vertices written with 15 digits each."""
    lines = header("long", 26, 12) + ["Begin BHM", "Begin PolygonPts", "Count = 2400000"]
    for i in range(2_400_000):
        lines.append("%s=%s" % (number(20 + (i % 1000) * 0.999999999997),
                                number(0.123456789012 + i // 1000 * 0.4)))
    lines += ["End PolygonPts", "End BHM", "Begin BHSub", "Begin Polygons"] + closing()
    lines += ["Begin BHC", "Begin Circle", "End  Circle", "End BHC", "End BH", "End BHS",
              "End Word", "End Words"]
    return encode(lines)


def empty_strokes():
    """64 MB of strokes with nothing in them."""
    lines = header("empty", 26, 12)[:-1]
    lines += ["Begin BH", "End BH"] * 4_190_000
    lines += ["End BHS", "End Word", "End Words"]
    return encode(lines)


def many_lamps():
    """1,291 x 1,291 lamps of 3 mm at 5.5 mm pitch, around one square."""
    lines = header("lamps", 3, 2.5)
    side = 1291 * 5.5
    square = [(20, 0), (20 + side, 0), (20 + side, side), (20, side), (20, 0)]
    lines += ["Begin BHM", "Begin PolygonPts", "Count = 5"]
    lines += ["%s=%s" % (number(x), number(y)) for x, y in square]
    lines += ["End PolygonPts", "End BHM", "Begin BHSub", "Begin Polygons"] + closing()
    lines += ["Begin BHC", "Begin Circle"]
    for row in range(1291):
        y = number(row * 5.5 + 1.25)
        for col in range(1291):
            lines.append("%s=%s" % (number(20 + col * 5.5 + 1.25), y))
    lines += ["End  Circle", "End BHC", "End BH", "End BHS", "End Word", "End Words"]
    return encode(lines)


# The most seconds any run may take, when --timeout says.
LONGEST = [None]


def run(lumidot, name, args, work, timeout=120, quiet=True):
    if LONGEST[0]:
        timeout = min(timeout, LONGEST[0])
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    env = dict(os.environ, LUMIDOT_SETTINGS=os.path.join(work, "System.ini"))
    try:
        done = subprocess.run([lumidot] + args + (["--quiet"] if quiet else []), cwd=work,
                              env=env, capture_output=True, timeout=timeout)
        code, stderr = done.returncode, done.stderr
    except subprocess.TimeoutExpired as expired:
        code, stderr = "timeout", expired.stderr or b""
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    # ru_maxrss of the children is the largest so far: each case runs in a
    # fresh shell below, so it is this run's.
    err = stderr.decode(errors="replace").splitlines()
    first = err[0] if err else ""
    if len(first) > 160:
        first = first[:160] + "... (%d characters)" % len(first)
    print("%-34s %8.1f s %8.1f s cpu %8.0f MB  exit %s  %s"
          % (name, wall, cpu, after.ru_maxrss / 1024, code, first))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lumidot")
    parser.add_argument("--work")
    parser.add_argument("--case")
    parser.add_argument("--timeout", type=float, help="the most seconds any run may take")
    options = parser.parse_args()
    if options.timeout:
        LONGEST[0] = options.timeout
    lumidot = os.path.abspath(options.lumidot or release_lumidot())
    work = options.work or tempfile.mkdtemp(prefix="lumidot-hostile-")
    if options.case:
        case = CASES[options.case]
        case(lumidot, work)
        return
    for name in CASES:
        # One process per case, so the peak memory is the case's own.
        subprocess.run([sys.executable, __file__, "--lumidot", lumidot, "--work", work,
                        "--case", name] + (["--timeout", str(options.timeout)]
                                           if options.timeout else []), check=False)


def adds(lumidot, work):
    args = ["layout", "--text", "您"]
    for _ in range(599):
        args += ["--add", "好"]
    run(lumidot, "600 adds of one character", args + ["-o", "adds.lmd"], work)


def one_text(lumidot, work):
    run(lumidot, "600 characters in one --text",
        ["layout", "--text", "您" + "好" * 599, "-o", "one.lmd"], work)


def long_file(lumidot, work):
    path = os.path.join(work, "long.lmd")
    with open(path, "wb") as f:
        f.write(long_coordinates())
    print("long.lmd: %.1f MB" % (os.path.getsize(path) / 1e6))
    run(lumidot, "count an 83 MB project", ["count", "long.lmd"], work)


def empty(lumidot, work):
    path = os.path.join(work, "empty.lmd")
    with open(path, "wb") as f:
        f.write(empty_strokes())
    run(lumidot, "count 64 MB of empty strokes", ["count", "empty.lmd"], work)


def pattern(lumidot, work):
    path = os.path.join(work, "lamps.lmd")
    with open(path, "wb") as f:
        f.write(many_lamps())
    run(lumidot, "A4 pattern of 1.67 M lamps", ["render", "lamps.lmd", "--paper", "a4", "-o",
                                                "lamps.pdf"], work)


def marks(lumidot, work):
    run(lumidot, "5,000 combining marks",
        ["layout", "--text", "a" + "\u0301" * 5000, "-o", "marks.lmd"], work)


def lock(lumidot, work):
    open(os.path.join(work, "locked.lmd.lock"), "wb").close()
    run(lumidot, "a fresh empty lock", ["layout", "--text", "您", "-o", "locked.lmd"], work)


def stacked_lamps(count):
    """Count lamps of 26 mm on one spot inside a square of 1000 mm."""
    lines = header("stacked", 26, 12)
    square = [(20, 0), (1020, 0), (1020, 1000), (20, 1000), (20, 0)]
    lines += ["Begin BHM", "Begin PolygonPts", "Count = 5"]
    lines += ["%s=%s" % (number(x), number(y)) for x, y in square]
    lines += ["End PolygonPts", "End BHM", "Begin BHSub", "Begin Polygons"] + closing()
    lines += ["Begin BHC", "Begin Circle"] + ["500=500"] * count
    lines += ["End  Circle", "End BHC", "End BH", "End BHS", "End Word", "End Words"]
    return encode(lines)


def stacked(count):
    def case(lumidot, work):
        name = "stacked%d.lmd" % count
        with open(os.path.join(work, name), "wb") as f:
            f.write(stacked_lamps(count))
        run(lumidot, "stats of %s lamps on one spot" % format(count, ","), ["stats", name], work,
            timeout=300)
    return case


def huge_numbers(lumidot, work):
    small = stacked_lamps(10)
    for name, old, new in [("box", b"FRealBound.Width=1000", b"FRealBound.Width=1e9"),
                           ("gap", b"FRealInterH=12", b"FRealInterH=1e308")]:
        with open(os.path.join(work, "huge%s.lmd" % name), "wb") as f:
            f.write(small.replace(old, new, 1))
        run(lumidot, "render a project with a huge " + name,
            ["render", "huge%s.lmd" % name, "-o", "huge%s.png" % name], work, timeout=300)
    # Just within the limits: drawn, on every run alike.
    with open(os.path.join(work, "widebox.lmd"), "wb") as f:
        f.write(small.replace(b"FRealBound.Width=1000", b"FRealBound.Width=99999000", 1))
    for attempt in range(1, 6):
        run(lumidot, "render a box of 99,999,000 mm (%d)" % attempt,
            ["render", "widebox.lmd", "-o", "widebox.png"], work, timeout=300)


def reused_pid(lumidot, work):
    # A live process whose name is the program's, that saves nothing.
    fake = os.path.join(work, "lumidot")
    with open("/bin/sleep", "rb") as f, open(fake, "wb") as g:
        g.write(f.read())
    os.chmod(fake, 0o755)
    sleeper = subprocess.Popen([fake, "600"])
    try:
        with open(os.path.join(work, "reused.lmd.lock"), "w") as f:
            f.write("%d\nlumidot\n%s\n" % (sleeper.pid, os.uname().nodename))
        run(lumidot, "a lock of a live non-saving process",
            ["layout", "--text", "您", "-o", "reused.lmd"], work, timeout=60)
    finally:
        sleeper.kill()
        sleeper.wait()


def garbage_lock(lumidot, work):
    with open(os.path.join(work, "garbage.lmd.lock"), "wb") as f:
        f.write(b"\x01garbage" * (5 << 20))
    run(lumidot, "a 50 MB garbage lock", ["layout", "--text", "您", "-o", "garbage.lmd"], work)


def hidden(work):
    return sum(os.path.getsize(os.path.join(work, n)) for n in os.listdir(work)
               if n.startswith(".lumidot-"))


def killed_saves(lumidot, work):
    """A sign of some 200,000 lamps opened and saved as target.lmd; the run
    killed at twenty points from 30 % of its time to its end."""
    env = dict(os.environ, LUMIDOT_SETTINGS=os.path.join(work, "System.ini"))
    subprocess.run([lumidot, "layout", "--text", "您好您好您好", "--diameter", "2", "--gap-h",
                    "1", "--gap-v", "1", "--quiet", "-o", "kill.lmd"], cwd=work, env=env,
                   check=True, capture_output=True)
    save = [lumidot, "open", "kill.lmd", "--quiet", "-o", "target.lmd"]
    start = time.monotonic()
    subprocess.run(save, cwd=work, env=env, check=True, capture_output=True)
    took = time.monotonic() - start
    with open(os.path.join(work, "target.lmd"), "rb") as f:
        whole = f.read()
    broken = 0
    for step in range(20):
        child = subprocess.Popen(save, cwd=work, env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        time.sleep(took * (0.3 + 0.035 * step))
        child.kill()
        child.wait()
        with open(os.path.join(work, "target.lmd"), "rb") as f:
            broken += f.read() != whole
    left = hidden(work)
    run(lumidot, "the save after 20 killed saves", save[1:], work, quiet=False)
    print("%-34s project not whole %d of 20 times; hidden %.1f MB before the next save, "
          "%.1f MB after" % ("  killed saves", broken, left / 1e6, hidden(work) / 1e6))


def messages(lumidot, work):
    subprocess.run([lumidot, "layout", "--text", "您", "--quiet", "-o", "shop.lmd"], cwd=work,
                   env=dict(os.environ, LUMIDOT_SETTINGS=os.path.join(work, "System.ini")),
                   check=True, capture_output=True)
    run(lumidot, "render --scale 1e300", ["render", "shop.lmd", "--scale", "1e300", "-o",
                                          "huge.png"], work)
    run(lumidot, "-o ..dots.lmd", ["layout", "--text", "您", "-o", "..dots.lmd"], work)
    run(lumidot, "a font name of 100,000 characters",
        ["layout", "--text", "您", "--font", "x" * 100000, "-o", "font.lmd"], work)
    latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    if os.path.exists(latin):
        run(lumidot, "a font file without Chinese glyphs",
            ["layout", "--text", "您好", "--font-file", latin, "-o", "latin.lmd"], work)


SVG_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%dmm" height="%dmm" viewBox="0 0 %d %d">')


def svg_layout(lumidot, name, work, drawing, extra=(), timeout=120):
    """Lays the drawing out beside one character, lamps 2 mm at 3 mm."""
    path = os.path.join(work, drawing)
    run(lumidot, name, ["layout", "--text", "您", "--width", "100", "--height", "100",
                        "--diameter", "2", "--gap-h", "1", "--gap-v", "1", "--svg", path]
        + list(extra) + ["-o", os.path.splitext(drawing)[0] + ".lmd"], work, timeout)


def write(work, name, text):
    with open(os.path.join(work, name), "w") as f:
        f.write(text)


def svg_shapes(lumidot, work):
    """100,000 circles of 4 mm, 6 mm apart, about one lamp each."""
    columns = 320
    rows = (100_000 + columns - 1) // columns
    parts = [SVG_HEAD % (columns * 6, rows * 6, columns * 6, rows * 6)]
    for i in range(100_000):
        parts.append('<circle cx="%d" cy="%d" r="2"/>' % (3 + i % columns * 6, 3 + i // columns * 6))
    write(work, "shapes.svg", "".join(parts) + "</svg>")
    svg_layout(lumidot, "SVG of 100,000 small shapes", work, "shapes.svg")


def svg_long_path(lumidot, work):
    """One gear-shaped path of 200,000 segments, 1 m across."""
    points = []
    for i in range(200_000):
        angle = 2 * math.pi * i / 200_000
        radius = 500 if i % 2 == 0 else 495
        points.append("%.4f %.4f" % (500 + radius * math.cos(angle), 500 + radius * math.sin(angle)))
    write(work, "gear.svg", SVG_HEAD % (1000, 1000, 1000, 1000)
          + '<path d="M' + " L".join(points) + ' Z"/></svg>')
    svg_layout(lumidot, "SVG path of 200,000 segments", work, "gear.svg", ["--svg-height", "300"])


def svg_arcs(lumidot, work):
    """20,000 arcs retracing one circle of 100 mm, in one path."""
    arcs = "A50 50 0 1 1 0 50 A50 50 0 1 1 100 50 " * 10_000
    write(work, "arcs.svg", SVG_HEAD % (100, 100, 100, 100) + '<path d="M100 50 ' + arcs
          + 'Z"/></svg>')
    svg_layout(lumidot, "SVG of 20,000 arcs on one circle", work, "arcs.svg")


def svg_bomb(lumidot, work):
    """2 MB of gzip that inflates to 2.1 GB of blanks inside a drawing."""
    path = os.path.join(work, "bomb.svgz")
    block = b" " * (1 << 20)
    with gzip.open(path, "wb", compresslevel=9) as f:
        f.write((SVG_HEAD % (10, 10, 10, 10)).encode())
        for _ in range(2100):
            f.write(block)
        f.write(b'<rect width="10" height="10"/></svg>')
    print("bomb.svgz: %.1f MB" % (os.path.getsize(path) / 1e6))
    svg_layout(lumidot, "SVGZ inflating to 2.1 GB", work, "bomb.svgz")


def svg_use_chain(lumidot, work):
    """A chain of 100,000 <use>, each drawing the one before."""
    parts = [SVG_HEAD % (10, 10, 10, 10), '<defs><rect id="u0" width="10" height="10"/>']
    for i in range(1, 100_001):
        parts.append('<use id="u%d" xlink:href="#u%d"/>' % (i, i - 1))
    parts.append('</defs><use xlink:href="#u100000"/></svg>')
    write(work, "chain.svg", "".join(parts))
    svg_layout(lumidot, "SVG <use> chain of 100,000", work, "chain.svg", timeout=60)


def svg_deep(lumidot, work):
    """Groups nested 10,000 deep around one square."""
    write(work, "deep.svg", SVG_HEAD % (10, 10, 10, 10) + "<g>" * 10_000
          + '<rect width="10" height="10"/>' + "</g>" * 10_000 + "</svg>")
    svg_layout(lumidot, "SVG groups 10,000 deep", work, "deep.svg", timeout=60)


def svg_fifo(lumidot, work):
    """An <image> naming a named pipe beside the drawing, and a square."""
    pipe = os.path.join(work, "pipe.png")
    if not os.path.exists(pipe):
        os.mkfifo(pipe)
    write(work, "fifo.svg", SVG_HEAD % (10, 10, 10, 10) + '<rect width="10" height="10"/>'
          + '<image xlink:href="pipe.png" width="5" height="5"/></svg>')
    svg_layout(lumidot, "SVG <image> of a named pipe", work, "fifo.svg", timeout=20)


CASES = {"adds": adds, "one_text": one_text, "long_file": long_file, "empty": empty,
         "pattern": pattern, "marks": marks, "lock": lock, "stacked_100k": stacked(100_000),
         "stacked_1m": stacked(1_000_000), "huge_numbers": huge_numbers,
         "reused_pid": reused_pid, "garbage_lock": garbage_lock, "killed_saves": killed_saves,
         "messages": messages, "svg_shapes": svg_shapes, "svg_long_path": svg_long_path,
         "svg_arcs": svg_arcs, "svg_bomb": svg_bomb, "svg_use_chain": svg_use_chain,
         "svg_deep": svg_deep, "svg_fifo": svg_fifo}

if __name__ == "__main__":
    main()
