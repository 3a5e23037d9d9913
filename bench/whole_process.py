"""Whole-process benchmark of the layout at sign scale.

Runs whole `lumidot` processes, each case once per round, the cases
interleaved, and prints the median wall time, processor time (user + system)
and peak memory of each, then the ratios the speed targets are stated in,
each the median of the ratios within a round:

- layout and relayout of the sign 欢迎光临本店铺发光字广告制作中心联系电话
  repeated to 20, 40 and 80 characters (diameter 5, gaps 5);
- relayout of a stroke with 200,000 vertices at 1 mm pitch and of a stroke
  with 20,000 holes (hostile_projects.py);
- the peer: shapely_fill.py filling the 20-character sign's strokes with
  lattice centres, run by Debian's python3 with python3-shapely (installed
  here when missing).

With --memory it measures instead the peak memory of relayouts at a million
lamps, once each: the 80-character sign at diameter 2, gaps 1.4 (about 1.4
million lamps) and the 320-character sign at diameter 5, gaps 5 (about
540,000), with the bytes per lamp of the whole process.

    python3 bench/whole_process.py [--lumidot PATH] [--runs N] [--work DIR] [--memory]

Without --lumidot the Release build in build/release is built and used.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIGN = "欢迎光临本店铺发光字广告制作中心联系电话"
LAMPS = ["--diameter", "5", "--gap-h", "5", "--gap-v", "5"]
PYTHON = "/usr/bin/python3"  # Debian's, which python3-shapely installs into


def release_lumidot():
    build = os.path.join(ROOT, "build", "release")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "lumidot"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "bin", "lumidot")


def ensure_shapely():
    probe = [PYTHON, "-c", "import shapely"]
    if subprocess.run(probe, stderr=subprocess.DEVNULL).returncode == 0:
        return
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "install", "-y", "python3-shapely"], check=True, env=env,
                   stdout=subprocess.DEVNULL)


def run(command):
    """Runs one whole process; (wall s, user + system s, peak resident MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # wait4 gives this child's own usage, its peak memory included.
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), error))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


# The memory cases: characters, lamp options, and the peak the whole
# relayout process may reach.
MEMORY_CASES = (
    (80, ["--diameter", "2", "--gap-h", "1.4", "--gap-v", "1.4"], 400),
    (320, LAMPS, 160),
)


def memory_figures(lumidot, work):
    """Peak memory of relayouts of signs of about a million lamps."""
    print("%-34s %10s %10s %12s %8s" % ("relayout", "lamps", "peak MB", "bytes/lamp", "target"))
    for n, options, target in MEMORY_CASES:
        project = os.path.join(work, "memory%d_%s.lmd" % (n, options[1]))
        subprocess.run([lumidot, "layout", "--quiet", "--text", SIGN * (n // len(SIGN))] +
                       options + ["-o", project], check=True, stdout=subprocess.DEVNULL)
        lamps = int(subprocess.run([lumidot, "count", "--quiet", project], check=True,
                                   capture_output=True, text=True).stdout)
        _, _, peak = run([lumidot, "relayout", "--quiet", project,
                          "-o", os.path.join(work, "out", "memory.lmd")])
        name = "%d characters, diameter %s" % (n, options[1])
        print("%-34s %10d %10.1f %12.0f %8s" % (name, lamps, peak, peak * 1024 * 1024 / lamps,
                                               "<= %d" % target))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lumidot", help="the lumidot executable (default: Release build)")
    parser.add_argument("--runs", type=int, default=5, help="counted rounds (default 5)")
    parser.add_argument("--work", help="folder for the projects (default: a temporary one)")
    parser.add_argument("--memory", action="store_true",
                        help="only the peak memory of relayouts at a million lamps")
    args = parser.parse_args()

    lumidot = args.lumidot or release_lumidot()
    if args.memory:
        work = args.work or tempfile.mkdtemp(prefix="lumidot-bench-")
        os.makedirs(os.path.join(work, "out"), exist_ok=True)
        memory_figures(lumidot, work)
        return
    ensure_shapely()
    work = args.work or tempfile.mkdtemp(prefix="lumidot-bench-")
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)

    # Inputs: the signs as the layout writes them, and the hostile strokes.
    texts = {n: SIGN * (n // len(SIGN)) for n in (20, 40, 80)}
    for n, text in texts.items():
        subprocess.run([lumidot, "layout", "--quiet", "--text", text] + LAMPS +
                       ["-o", os.path.join(work, "sign%d.lmd" % n)], check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run([PYTHON, os.path.join(HERE, "hostile_projects.py"), work], check=True)

    cases = {}
    for n, text in texts.items():
        cases["layout %d" % n] = [lumidot, "layout", "--quiet", "--text", text] + LAMPS + [
            "-o", os.path.join(out, "layout%d.lmd" % n)]
    for n in texts:
        cases["relayout %d" % n] = [lumidot, "relayout", "--quiet",
                                    os.path.join(work, "sign%d.lmd" % n),
                                    "-o", os.path.join(out, "relayout%d.lmd" % n)]
    cases["shapely peer 20"] = [PYTHON, os.path.join(HERE, "shapely_fill.py"),
                                os.path.join(work, "sign20.lmd")]
    for name in ("many_vertices", "many_holes"):
        cases["relayout " + name] = [lumidot, "relayout", "--quiet",
                                     os.path.join(work, name + ".lmd"),
                                     "-o", os.path.join(out, name + ".lmd")]

    # One warm-up round, then the counted ones, the cases taking turns.
    results = {name: [] for name in cases}
    for round_ in range(args.runs + 1):
        for name, command in cases.items():
            figures = run(command)
            if round_ > 0:
                results[name].append(figures)

    print("%-24s %10s %10s %10s" % ("case", "wall s", "cpu s", "peak MB"))
    for name, rows in results.items():
        print("%-24s %10.3f %10.3f %10.1f" % (name, statistics.median(r[0] for r in rows),
                                               statistics.median(r[1] for r in rows),
                                               statistics.median(r[2] for r in rows)))

    def ratio(a, b, column):
        return statistics.median(x[column] / y[column] for x, y in zip(results[a], results[b]))

    print()
    print("%-44s %8s %8s %8s" % ("ratio (median of rounds)", "wall", "cpu", "target"))
    for a, b, target in (("layout 80", "layout 20", "<= 4.5"),
                         ("relayout 80", "relayout 20", "<= 4.5"),
                         ("relayout 20", "shapely peer 20", "<= 0.2")):
        print("%-44s %8.3f %8.3f %8s" % (a + " / " + b, ratio(a, b, 0), ratio(a, b, 1), target))
    print()
    print("targets: relayout many_vertices and many_holes < 2 s; layout 80 peak <= 150 MB")


if __name__ == "__main__":
    main()
