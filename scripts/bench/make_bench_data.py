#!/usr/bin/env python3
"""Write one benchmark case: a copy of a shipped example's template and a data file of a given size.

    make_bench_data.py CASE SIZE OUT_DIR

CASE is one of
  rows     fill-row-sections: SIZE records of five 53-character Cyrillic fields in section 1,
           one table row each, then the example's sections 2 and 3;
  blocks   fill-repeated-blocks: SIZE groups (the example's three contours in turn), each
           appending a copy of the three-table block;
  lots     fill-refined-lots: SIZE lots (the example's three lots in turn), each pasting the
           lot template document.

Writes OUT_DIR/CASE_SIZE.doc and OUT_DIR/CASE_SIZE.txt (Windows-1251, CRLF), as the programs
expect them. For `rows` it also writes the peers' inputs: OUT_DIR/rows_SIZE.json (the same
records) and, once, OUT_DIR/peer_rows_template.docx, a table whose second row loops over the
records with five tags. Standard library only; the output depends only on the arguments.
"""

import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
sys.path.insert(0, EXAMPLES)
import make_examples as ox  # noqa: E402

FIELD_CHARS = 53
WORDS = ["земельный", "участок", "граница", "межевой", "знак", "кадастровый", "квартал",
         "охранная", "зона", "сервитут", "площадь", "контур", "точка", "закрепление"]


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1251").split("\r\n")[:-1]


def field(record, column):
    """A 53-character Cyrillic value that differs from record to record."""
    text = "запись %d поле %d" % (record, column)
    i = record + column
    while len(text) < FIELD_CHARS:
        text += " " + WORDS[i % len(WORDS)]
        i += 3
    text = text[:FIELD_CHARS]
    # A value never ends in a space, which a filled cell would keep or lose alike.
    return text[:-1] + "а" if text.endswith(" ") else text


def records(size):
    return [[field(r, c) for c in range(1, 6)] for r in range(1, size + 1)]


def rows_case(size, out):
    example = read_lines(os.path.join(EXAMPLES, "row_sections", "row_sections.txt"))
    # The example's section 1 is two blocks; the rest (sections 2 and 3) is kept as it is.
    rest = example[example.index("#2"):]
    recs = records(size)
    lines = ["#1"] + [";".join(r) for r in recs] + rest
    shutil.copyfile(os.path.join(EXAMPLES, "row_sections", "row_sections.doc"), out + ".doc")
    ox.write_data(out + ".txt", lines)
    with open(out + ".json", "w", encoding="utf-8") as f:
        json.dump({"rows": [dict(zip("abcde", r)) for r in recs]}, f, ensure_ascii=False)
    template = os.path.join(os.path.dirname(out), "peer_rows_template.docx")
    if not os.path.exists(template):
        width = ox.TEXT_W // 5
        head = ox.row([ox.text_cell("Поле %d" % i, width, bold=True) for i in range(1, 6)], header=True)
        tags = ["{#rows}{a}", "{b}", "{c}", "{d}", "{e}{/rows}"]
        loop = ox.row([ox.text_cell(t, width) for t in tags])
        ox.write_package(template, "Records", [ox.table([width] * 5, [head, loop]), ox.para()])


def repeated_groups(lines):
    """The example's groups, each from its "#1" to its perimeter line."""
    groups, current = [], []
    for line in lines:
        if line == "#1" and current:
            groups.append(current)
            current = []
        current.append(line)
    groups.append(current)
    return groups


def example_lots(lines):
    """The example's lots: each ends with the last of the thirteen lines after its "#4"."""
    lots, start = [], 0
    for i, line in enumerate(lines):
        if line == "#4":
            lots.append(lines[start:i + 14])
            start = i + 14
    return lots


def units_case(example, split, size, out):
    """The example's template, and `size` of its units (groups, lots) repeated in turn."""
    folder = os.path.join(EXAMPLES, example)
    units = split(read_lines(os.path.join(folder, example + ".txt")))
    lines = [line for n in range(size) for line in units[n % len(units)]]
    shutil.copyfile(os.path.join(folder, example + ".doc"), out + ".doc")
    ox.write_data(out + ".txt", lines)


def blocks_case(size, out):
    units_case("repeated_blocks", repeated_groups, size, out)


def lots_case(size, out):
    units_case("refined_lots", example_lots, size, out)


CASES = {"rows": rows_case, "blocks": blocks_case, "lots": lots_case}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    case, size, out_dir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    os.makedirs(out_dir, exist_ok=True)
    CASES[case](size, os.path.join(out_dir, "%s_%d" % (case, size)))


if __name__ == "__main__":
    main()
