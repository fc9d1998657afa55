#!/usr/bin/env python3
"""Makes the templates the recipe fuzz targets fill: each shipped example's template (and a
second document beside it) with its main part rid of the layout no fill reads: font sizes,
justification, spacing, indents, cell widths, vertical alignment, shading, borders, table
widths, margins and look, row options. Every paragraph, text, bookmark, table, row, cell and
merge stays where it was, and bold, italic and vertical alignment, which typed text copies, stay
too; so a fill reaches what it reaches in the example, over a smaller tree.

    python3 fuzz/slim_templates.py    (writes fuzz/templates/<example>/<document>)
"""
import pathlib
import re
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLES = ["plan_text", "repeated_blocks", "refined_lots", "party_details_lot", "row_sections"]

LAYOUT_ELEMENTS = "sz|szCs|bCs|iCs|jc|spacing|keepNext|ind|tcW|vAlign|shd|tblW|tblLayout|tblLook"
LAYOUT_CONTAINERS = "tblBorders|tblCellMar|tcBorders|trPr"


def slimmed(xml: str) -> str:
    xml = re.sub(r"<w:(?:%s)\b[^>]*/>" % LAYOUT_ELEMENTS, "", xml)
    xml = re.sub(r"<w:(%s)\b[^>]*>.*?</w:\1>" % LAYOUT_CONTAINERS, "", xml, flags=re.S)
    # Property holders left empty, innermost first.
    for holder in ("rPr", "pPr", "tcPr"):
        xml = re.sub(r"<w:%s></w:%s>|<w:%s/>" % (holder, holder, holder), "", xml)
    return xml


def slim(source: pathlib.Path, target: pathlib.Path) -> None:
    target.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for info in zin.infolist():
            data = zin.read(info.filename)
            if info.filename == "word/document.xml":
                data = slimmed(data.decode("utf-8")).encode("utf-8")
            zout.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED)


for example in EXAMPLES:
    for document in sorted((ROOT / "examples" / example).glob("*.doc")):
        slim(document, ROOT / "fuzz" / "templates" / example / document.name)
