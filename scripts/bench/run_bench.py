#!/usr/bin/env python3
"""Time the fill programs on generated data; called by scripts/bench.sh.

    run_bench.py BIN_DIR DATA_DIR RUNS [--peers PEER_DIR] [--sizes CASE=N,N,N ...]

For each case and size: the program's median wall and CPU (user + system) seconds and peak
resident memory over RUNS runs, the output's document.xml size, and the engine's own
load-and-save of that output (docx-resave) as a yardstick; then the growth from one size to the
next (CPU and memory per size step, 10x the work each). With --peers the record-table case is
also filled by docxtemplater (node) and python-docx (Debian's python3), and Python's zipfile
re-zips the outputs at its default level; the ratios are printed. Each run is the whole process,
timed by the kernel's account of it (wait4).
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


def measure(command, cwd, runs):
    """Median wall, CPU and peak memory (MB) of `runs` runs of `command`.

    CPU and peak come from the kernel's own account of the child (wait4), to the microsecond:
    /usr/bin/time's hundredths would leave the small sizes' ratios mostly rounding."""
    walls, cpus, peaks = [], [], []
    for _ in range(runs):
        start = time.monotonic()
        child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        error = child.stderr.read()
        child.stderr.close()
        _, status, usage = os.wait4(child.pid, 0)
        walls.append(time.monotonic() - start)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(command), error.decode()[-2000:]))
        cpus.append(usage.ru_utime + usage.ru_stime)
        peaks.append(usage.ru_maxrss / 1024)
    return statistics.median(walls), statistics.median(cpus), statistics.median(peaks)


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

    results = {}
    header = ["case", "size", "unit", "wall s", "cpu s", "peak MB", "doc.xml MB", "peak/xml",
              "resave cpu", "fill/resave", "cpu growth", "mem growth"]
    widths = [6, 7, 8, 8, 8, 8, 10, 8, 10, 11, 10, 10]
    print("median of %d runs each; growth = this size over the previous one (10x the work)" % runs)
    print(row_line(header, widths))
    for case, program, sizes in CASES:
        previous = None
        for size in sizes:
            stem = generate(case, size, data_dir)
            wall, cpu, peak = measure([os.path.join(bin_dir, program), stem + ".txt"], data_dir, runs)
            output = stem + ".filled.docx"
            xml_mb = document_xml_mb(output)
            _, resave_cpu, _ = measure([resave, output, stem + ".resaved.docx"], data_dir, runs)
            growth = ("%.1fx" % (cpu / previous[0]), "%.1fx" % (peak / previous[1])) if previous else ("", "")
            print(row_line([case, size, UNITS[case], "%.3f" % wall, "%.3f" % cpu, "%.0f" % peak, "%.1f" % xml_mb,
                            "%.2f" % (peak / xml_mb), "%.3f" % resave_cpu, "%.2f" % (cpu / resave_cpu)] + list(growth),
                           widths), flush=True)
            results[(case, size)] = (cpu, peak, resave_cpu)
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
        cpu, peak, resave_cpu = results[("rows", size)]
        _, docxt_cpu, docxt_peak = measure(["node", node_driver, template, stem + ".json", stem + ".docxt.docx"],
                                           data_dir, runs)
        if size in PYTHON_DOCX_SIZES:
            # One run: it takes the better part of a minute, far beyond any noise.
            _, pyd_cpu, pyd_peak = measure(["/usr/bin/python3", python_driver, stem + ".doc", stem + ".txt",
                                            stem + ".pydocx.docx"], data_dir, 1)
            pyd = ["%.3f" % pyd_cpu, "%.0f" % pyd_peak, "%.0fx" % (pyd_cpu / cpu)]
        else:
            pyd = ["-", "-", "-"]
        _, zip_cpu, _ = measure(["/usr/bin/python3", rezip, stem + ".filled.docx", stem + ".rezipped.docx"],
                                data_dir, runs)
        print(row_line([size, "%.3f" % cpu, "%.0f" % peak, "%.3f" % docxt_cpu, "%.0f" % docxt_peak,
                        "%.1fx" % (docxt_cpu / cpu), "%.2fx" % (docxt_peak / peak)] + pyd +
                       ["%.3f" % zip_cpu, "%.2f" % (resave_cpu / zip_cpu)], widths), flush=True)


if __name__ == "__main__":
    main()
