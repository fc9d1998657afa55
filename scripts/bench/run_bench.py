#!/usr/bin/env python3
"""Time the fill programs on generated data; called by scripts/bench.sh.

    run_bench.py BIN_DIR DATA_DIR RUNS [--peers PEER_DIR]

For each case and size: the program's median wall and CPU (user + system) seconds and peak
resident memory over RUNS runs, the output's document.xml size, and the engine's own
load-and-save of that output (docx-resave) as a yardstick; then the growth from one size to the
next (CPU and memory per size step, 10x the work each). With --peers the record-table case is
also filled by docxtemplater (node) and python-docx (Debian's python3), and Python's zipfile
re-zips the outputs at its default level; the ratios are printed. Each run is the whole process,
timed by the kernel's account of it (wait4). Commands compared are run in turn, round after
round, and each ratio is the median of the rounds' ratios.
"""

import os
import statistics
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))

CASES = [
    # (case, program, sizes)
    ("rows", "fill-row-sections", [1000, 10000, 100000]),
    ("blocks", "fill-repeated-blocks", [30, 300, 3000]),
    ("lots", "fill-refined-lots", [40, 400, 4000]),
]
UNITS = {"rows": "records", "blocks": "groups", "lots": "lots"}
PYTHON_DOCX_SIZES = [1000]


def run_once(command, cwd):
    """Wall, CPU and peak memory (MB) of one run of `command`.

    CPU and peak come from the kernel's own account of the child (wait4), to the microsecond:
    /usr/bin/time's hundredths would leave the small sizes' ratios mostly rounding."""
    start = time.monotonic()
    child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    error = child.stderr.read()
    child.stderr.close()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(command), error.decode()[-2000:]))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


class Rounds:
    """Commands run in turn, `runs` rounds of one run each, so that a machine slowing down or
    speeding up for a while weighs on every command alike; a ratio is the median of the
    rounds' own ratios, as a paired measurement gives it. Each round starts one command further
    on, so that none always follows the same one (a peer that leaves 800 MB of freed pages
    behind changes what the next command pays for its own); the first round runs them in the
    order given, as a command may read what the one before it wrote."""

    def __init__(self, commands, cwd, runs):
        self.samples = [[None] * runs for _ in commands]
        for round_number in range(runs):
            for step in range(len(commands)):
                i = (round_number + step) % len(commands)
                self.samples[i][round_number] = run_once(commands[i], cwd)

    def median(self, i, what):
        return statistics.median(sample[what] for sample in self.samples[i])

    def cpu_ratio(self, i, j):
        return statistics.median(a[CPU] / b[CPU] for a, b in zip(self.samples[i], self.samples[j]))


WALL, CPU, PEAK = 0, 1, 2


def document_xml_mb(package):
    with zipfile.ZipFile(package) as z:
        return z.getinfo("word/document.xml").file_size / 2**20


def generate(case, size, data_dir):
    stem = os.path.join(data_dir, "%s_%d" % (case, size))
    if not os.path.exists(stem + ".txt"):
        subprocess.run([sys.executable, os.path.join(HERE, "make_bench_data.py"), case, str(size), data_dir], check=True)
    return stem


def row_line(cells, widths):
    return "  ".join(str(c).rjust(w) for c, w in zip(cells, widths))


def main():
    args = sys.argv[1:]
    bin_dir, data_dir, runs = os.path.abspath(args[0]), os.path.abspath(args[1]), int(args[2])
    peer_dir = os.path.abspath(args[args.index("--peers") + 1]) if "--peers" in args else None
    os.makedirs(data_dir, exist_ok=True)
    resave = os.path.join(bin_dir, "docx-resave")

    header = ["case", "size", "unit", "wall s", "cpu s", "peak MB", "doc.xml MB", "peak/xml",
              "resave cpu", "fill/resave", "cpu growth", "mem growth"]
    widths = [6, 7, 8, 8, 8, 8, 10, 8, 10, 11, 10, 10]
    print("median of %d runs each; growth = this size over the previous one (10x the work)" % runs)
    print(row_line(header, widths))
    for case, program, sizes in CASES:
        previous = None
        for size in sizes:
            stem = generate(case, size, data_dir)
            output = stem + ".filled.docx"
            # Each round fills, then loads and saves what that fill wrote.
            rounds = Rounds([[os.path.join(bin_dir, program), stem + ".txt"], [resave, output, stem + ".resaved.docx"]],
                            data_dir, runs)
            wall, cpu, peak = rounds.median(0, WALL), rounds.median(0, CPU), rounds.median(0, PEAK)
            xml_mb = document_xml_mb(output)
            growth = ("%.1fx" % (cpu / previous[0]), "%.1fx" % (peak / previous[1])) if previous else ("", "")
            print(row_line([case, size, UNITS[case], "%.3f" % wall, "%.3f" % cpu, "%.0f" % peak, "%.1f" % xml_mb,
                            "%.2f" % (peak / xml_mb), "%.3f" % rounds.median(1, CPU), "%.2f" % rounds.cpu_ratio(0, 1)]
                           + list(growth), widths), flush=True)
            previous = (cpu, peak)

    if not peer_dir:
        return
    print()
    print("peers on the same records (record table, five fields a row); ratio = theirs / ours")
    header = ["size", "ours cpu", "ours MB", "docxt cpu", "docxt MB", "cpu ratio", "mem ratio",
              "pydocx cpu", "pydocx MB", "cpu ratio", "zipfile cpu", "resave/zipfile"]
    widths = [7, 9, 8, 9, 8, 9, 9, 10, 9, 9, 11, 14]
    print(row_line(header, widths))
    node_driver = os.path.join(HERE, "peer_docxtemplater.js")
    python_driver = os.path.join(HERE, "peer_python_docx.py")
    rezip = os.path.join(HERE, "rezip.py")
    template = os.path.join(data_dir, "peer_rows_template.docx")
    os.environ["NODE_PATH"] = os.path.join(peer_dir, "node_modules")
    for size in CASES[0][2]:
        stem = os.path.join(data_dir, "rows_%d" % size)
        # Ours, docxtemplater, zipfile and our load-and-save in turn, round after round.
        rounds = Rounds([[os.path.join(bin_dir, "fill-row-sections"), stem + ".txt"],
                         ["node", node_driver, template, stem + ".json", stem + ".docxt.docx"],
                         ["/usr/bin/python3", rezip, stem + ".filled.docx", stem + ".rezipped.docx"],
                         [resave, stem + ".filled.docx", stem + ".resaved.docx"]], data_dir, runs)
        cpu, peak = rounds.median(0, CPU), rounds.median(0, PEAK)
        if size in PYTHON_DOCX_SIZES:
            # One run: it takes the better part of a minute, far beyond any noise.
            _, pyd_cpu, pyd_peak = run_once(["/usr/bin/python3", python_driver, stem + ".doc", stem + ".txt",
                                             stem + ".pydocx.docx"], data_dir)
            pyd = ["%.3f" % pyd_cpu, "%.0f" % pyd_peak, "%.0fx" % (pyd_cpu / cpu)]
        else:
            pyd = ["-", "-", "-"]
        print(row_line([size, "%.3f" % cpu, "%.0f" % peak, "%.3f" % rounds.median(1, CPU), "%.0f" % rounds.median(1, PEAK),
                        "%.1fx" % rounds.cpu_ratio(1, 0), "%.2fx" % (rounds.median(1, PEAK) / peak)] + pyd +
                       ["%.3f" % rounds.median(2, CPU), "%.2f" % rounds.cpu_ratio(3, 2)], widths), flush=True)


if __name__ == "__main__":
    main()
