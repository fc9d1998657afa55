#!/usr/bin/env python3
"""Generate the examples of the repeated-block programs.

Run from anywhere:  python3 examples/make_repeated_blocks.py

Writes examples/<name>/<name>.doc (an OOXML package despite the name) and
<name>.txt (Windows-1251, CRLF) for repeated_blocks, repeated_blocks_named and
repeated_blocks_narrow. Each template holds table 1 and one block of three
tables (a title table, a record table with a header row and one empty row, a
two-value table), the block being the document's last tables; the programs
append a copy of the block for every further group of the data file.

The coordinates are made up; the direction angles, lengths, areas and
perimeters are computed from them, so every data file is consistent. The
output is deterministic (fixed zip timestamps, no randomness).
"""

import math
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_examples as ox  # noqa: E402

HERE = ox.HERE

# --------------------------------------------------------------------------
# Page setup: the nine-column catalogue needs a landscape page.
# --------------------------------------------------------------------------

LANDSCAPE_W = ox.PAGE_H - 1134 - 1134  # text width with 20 mm margins all round


def document_xml(body, landscape):
    if landscape:
        size = '<w:pgSz w:w="%d" w:h="%d" w:orient="landscape"/>' % (ox.PAGE_H, ox.PAGE_W)
        margins = (1134, 1134, 1134, 1134)
    else:
        size = '<w:pgSz w:w="%d" w:h="%d"/>' % (ox.PAGE_W, ox.PAGE_H)
        margins = (ox.MARGIN_T, ox.MARGIN_R, ox.MARGIN_B, ox.MARGIN_L)
    sect = ('<w:sectPr>%s<w:pgMar w:top="%d" w:right="%d" w:bottom="%d" w:left="%d" '
            'w:header="709" w:footer="709" w:gutter="0"/>'
            '<w:cols w:space="708"/><w:docGrid w:linePitch="360"/></w:sectPr>' % ((size,) + margins))
    return (ox.XML_DECL + '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>%s%s</w:body></w:document>'
            % (ox.W_NS, ox.R_NS, "".join(body), sect))


def write_package(path, title, body, landscape=False):
    parts = [
        ("[Content_Types].xml", ox.CONTENT_TYPES_XML),
        ("_rels/.rels", ox.PACKAGE_RELS_XML),
        ("word/document.xml", document_xml(body, landscape)),
        ("word/_rels/document.xml.rels", ox.DOCUMENT_RELS_XML),
        ("word/styles.xml", ox.STYLES_XML),
        ("word/settings.xml", ox.SETTINGS_XML),
        ("docProps/core.xml", ox.core_xml(title)),
        ("docProps/app.xml", ox.APP_XML),
    ]
    with zipfile.ZipFile(path, "w") as zf:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=ox.ZIP_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0
            zf.writestr(info, text.encode("utf-8"), compresslevel=9)


# --------------------------------------------------------------------------
# Geometry: made-up contours and the values derived from them
# --------------------------------------------------------------------------

# Each contour: its designation and its points (name, X, Y), X north and Y east, in metres.
CONTOURS = [
    (":ЗУ1(1)", [("н1", 472315.42, 2186904.17), ("н2", 472338.05, 2186951.63),
                 ("н3", 472313.91, 2186962.88), ("н4", 472291.27, 2186915.40)]),
    (":ЗУ1(2)", [("н5", 472352.18, 2187010.44), ("н6", 472366.90, 2187041.02),
                 ("н7", 472344.53, 2187051.87), ("н8", 472329.74, 2187021.35)]),
    (":ЗУ1(3)", [("н9", 472281.06, 2186980.12), ("н10", 472296.33, 2187003.58),
                 ("н11", 472270.41, 2187012.95)]),
]

FASTENINGS = ["Металлический штырь", "Деревянный столб", "Закрепление отсутствует"]


def fastening(i, points):
    """How point i of the closed ring is fastened; the closing point is the first one again."""
    return FASTENINGS[(i % len(points)) % len(FASTENINGS)]


def number(value, digits=2):
    """A decimal number with a decimal comma, as the Russian documents write it."""
    return ("%.*f" % (digits, value)).replace(".", ",")


def direction(a, b):
    """The direction angle from point a to point b, in degrees and minutes."""
    angle = math.degrees(math.atan2(b[2] - a[2], b[1] - a[1])) % 360.0
    degrees = int(angle)
    minutes = int(round((angle - degrees) * 60))
    if minutes == 60:
        degrees, minutes = (degrees + 1) % 360, 0
    return "%d°%02d'" % (degrees, minutes)


def length(a, b):
    return math.hypot(b[1] - a[1], b[2] - a[2])


def area(points):
    s = 0.0
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        s += p[1] * q[2] - q[1] * p[2]
    return abs(s) / 2.0


def perimeter(points):
    return sum(length(p, points[(i + 1) % len(points)]) for i, p in enumerate(points))


def closed(points):
    """The points in catalogue order: the first point repeated at the end."""
    return points + [points[0]]


# --------------------------------------------------------------------------
# Shared template pieces
# --------------------------------------------------------------------------

HDR = dict(bold=True, align="center", shade="D9D9D9", size=18)


def caption(text, before=240):
    return ox.para(ox.run(text, bold=True), before=before, after=60, keep_next=True)


def value_cell(width, size=None, align="center"):
    """An empty cell whose paragraph mark carries the formatting typed text takes."""
    mark = dict(size=size) if size else None
    return ox.cell(ox.para(align=align, mark=mark), width)


def general_table(rows):
    a, b = 4200, ox.TEXT_W - 4200
    return ox.table([a, b], [ox.row([ox.text_cell(label, a, bold=True), ox.text_cell(value, b)])
                             for label, value in rows])


def two_value_table(width, labels):
    a = width - 2600
    return ox.table([a, 2600], [ox.row([ox.text_cell(label, a, bold=True), value_cell(2600)])
                                for label in labels])


def record_table(widths, headers, size=18):
    return ox.table(widths, [
        ox.row([ox.text_cell(h, w, **dict(HDR, size=size)) for h, w in zip(headers, widths)], header=True),
        ox.row([value_cell(w, size=size) for w in widths]),
    ])


def group_lines(title, records, values):
    """One group of the data file: "#1", title, records, "#2", value A, value B."""
    return ["#1", title] + [";".join(r).rstrip(";") for r in records] + ["#2"] + list(values)


def check_data(lines, groups):
    starts = [i for i, line in enumerate(lines) if line == "#1"]
    if len(starts) != groups or starts[0] != 0:
        raise AssertionError("expected %d groups starting at line 1" % groups)


# --------------------------------------------------------------------------
# fill-repeated-blocks: nine-column catalogue, title in (1, 2)
# --------------------------------------------------------------------------

CATALOGUE_HEADERS = [
    "Обозначение характерной точки", "X, м", "Y, м", "Метод определения координат",
    "Формула для расчета средней квадратической погрешности", "Средняя квадратическая погрешность (Mt), м",
    "Описание закрепления точки", "Дирекционный угол", "Горизонтальное проложение (S), м",
]
CATALOGUE_WIDTHS = [1600, 1450, 1550, 2000, 1900, 1500, 1870, 1400, 1300]


def catalogue_records(points):
    rows = []
    ring = closed(points)
    for i, p in enumerate(ring):
        last = i + 1 == len(ring)
        rows.append([p[0], number(p[1]), number(p[2]), "Спутниковые геодезические измерения",
                     "Mt = sqrt(m0^2 + m1^2)", "0,10", fastening(i, points),
                     "" if last else direction(p, ring[i + 1]), "" if last else number(length(p, ring[i + 1]))])
    return rows


def repeated_blocks_data():
    lines = []
    for title, points in CONTOURS:
        lines += group_lines(title, catalogue_records(points),
                             (number(area(points), 0), number(perimeter(points))))
    return lines


def repeated_blocks_body():
    width = sum(CATALOGUE_WIDTHS)
    assert width == LANDSCAPE_W, width
    a = 5000
    return [
        ox.para(ox.run("Сведения о характерных точках границ многоконтурного земельного участка"), style="Title"),
        ox.para(ox.run("(каталог координат по контурам)", italic=True, size=20), align="center", after=240),
        caption("1. Общие сведения о земельном участке", before=0),
        ox.table([a, width - a], [
            ox.row([ox.text_cell(label, a, bold=True), ox.text_cell(value, width - a)]) for label, value in [
                ("Кадастровый номер земельного участка", "50:20:0030405:123"),
                ("Адрес (местоположение)", "Московская область, Одинцовский район, д. Ивановка, ул. Луговая, 12"),
                ("Система координат", "МСК-50, зона 2"),
            ]]),
        caption("2. Сведения о контуре земельного участка"),
        ox.table([a, width - a], [ox.row([ox.text_cell("Учетный номер (обозначение) контура", a, bold=True),
                                          value_cell(width - a, align="left")])]),
        caption("Сведения о характерных точках границ контура"),
        record_table(CATALOGUE_WIDTHS, CATALOGUE_HEADERS),
        caption("Площадь и периметр контура"),
        two_value_table(9000, ["Площадь контура, кв. м", "Периметр контура, м"]),
        ox.para(),
    ]


# --------------------------------------------------------------------------
# fill-repeated-blocks-named: five columns, title at the bookmark Name
# --------------------------------------------------------------------------

NAMED_HEADERS = ["Обозначение характерной точки", "X, м", "Y, м",
                 "Средняя квадратическая погрешность (Mt), м", "Описание закрепления точки"]
NAMED_WIDTHS = [2000, 1700, 1800, 1800, ox.TEXT_W - 7300]
NAMED_TITLE = "50:20:0030405:123"


def named_records(points):
    return [[p[0], number(p[1]), number(p[2]), "0,10", fastening(i, points)]
            for i, p in enumerate(closed(points))]


def repeated_blocks_named_data():
    lines = []
    for _, points in CONTOURS:
        lines += group_lines(NAMED_TITLE, named_records(points),
                             (number(area(points), 0), number(perimeter(points))))
    return lines


def repeated_blocks_named_body():
    # The bookmark Name encloses a placeholder: the first group's title replaces both.
    name = ('<w:bookmarkStart w:id="0" w:name="Name"/>%s<w:bookmarkEnd w:id="0"/>'
            % ox.run("____________________", bold=True, size=26))
    a = 5200
    return [
        ox.para(ox.run("Описание местоположения границ"), style="Title"),
        ox.para(ox.run("земельного участка ", bold=True, size=26), name,
                align="center", after=240, mark=dict(bold=True, size=26)),
        caption("1. Общие сведения", before=0),
        general_table([
            ("Адрес (местоположение)", "Московская область, Одинцовский район, д. Ивановка, ул. Луговая, 12"),
            ("Категория земель", "Земли населенных пунктов"),
            ("Система координат", "МСК-50, зона 2"),
        ]),
        caption("2. Сведения о местоположении границ контура"),
        ox.table([a, ox.TEXT_W - a], [ox.row([
            ox.text_cell("Сведения о характерных точках границ контура", a, bold=True, shade="D9D9D9"),
            ox.text_cell("Метод определения координат: спутниковые геодезические измерения", ox.TEXT_W - a,
                         size=20)])]),
        caption("Каталог координат"),
        record_table(NAMED_WIDTHS, NAMED_HEADERS, size=20),
        caption("Площадь и периметр контура"),
        two_value_table(ox.TEXT_W, ["Площадь контура, кв. м", "Периметр контура, м"]),
        ox.para(),
    ]


# --------------------------------------------------------------------------
# fill-repeated-blocks-narrow: three columns, title in (1, 1), a closing "#0"
# --------------------------------------------------------------------------

NARROW_HEADERS = ["Обозначение характерной точки", "X, м", "Y, м"]
NARROW_WIDTHS = [3000, 3000, 3000]


def narrow_records(points):
    return [[p[0], number(p[1]), number(p[2])] for p in closed(points)]


def repeated_blocks_narrow_data():
    lines = []
    for title, points in CONTOURS:
        lines += group_lines("Контур " + title, narrow_records(points),
                             (number(area(points), 0), number(perimeter(points))))
    return lines + ["#0"]


def repeated_blocks_narrow_body():
    width = sum(NARROW_WIDTHS)
    title_cell = ox.cell(ox.para(align="center", mark=dict(bold=True)), width, shade="F2F2F2")
    return [
        ox.para(ox.run("Координаты характерных точек контуров"), style="Title"),
        ox.para(ox.run("земельного участка с кадастровым номером 50:20:0030405:123", bold=True),
                align="center", after=240),
        caption("Исходные данные", before=0),
        general_table([
            ("Система координат", "МСК-50, зона 2"),
            ("Средняя квадратическая погрешность положения точек (Mt), м", "0,10"),
        ]),
        caption("Контур земельного участка"),
        ox.table([width], [ox.row([title_cell])]),
        caption("Координаты характерных точек"),
        record_table(NARROW_WIDTHS, NARROW_HEADERS, size=22),
        caption("Площадь и периметр"),
        two_value_table(width, ["Площадь, кв. м", "Периметр, м"]),
        ox.para(),
    ]


# --------------------------------------------------------------------------

EXAMPLES = {
    "repeated_blocks": ("Сведения о характерных точках границ", repeated_blocks_body, repeated_blocks_data, True),
    "repeated_blocks_named": ("Описание местоположения границ", repeated_blocks_named_body,
                              repeated_blocks_named_data, False),
    "repeated_blocks_narrow": ("Координаты характерных точек контуров", repeated_blocks_narrow_body,
                               repeated_blocks_narrow_data, False),
}


def main():
    for name, (title, body, data, landscape) in EXAMPLES.items():
        out_dir = os.path.join(HERE, name)
        os.makedirs(out_dir, exist_ok=True)
        lines = data()
        check_data(lines, len(CONTOURS))
        write_package(os.path.join(out_dir, name + ".doc"), title, body(), landscape)
        ox.write_data(os.path.join(out_dir, name + ".txt"), lines)
        print("wrote", os.path.relpath(out_dir, os.getcwd()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
