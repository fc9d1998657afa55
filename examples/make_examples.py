#!/usr/bin/env python3
"""Generate the shipped example documents and data files.

Run from anywhere:  python3 examples/make_examples.py

For every example a folder examples/<name>/ is (re)written holding
  <name>.doc  - a template document (OOXML / WordprocessingML package,
                despite the .doc name, as the Linux build expects);
  <name>.txt  - the data file, Windows-1251, CRLF line ends.

The output is deterministic: the zip entries carry a fixed timestamp and
fixed attributes, so re-running gives byte-identical files.

Only the Python standard library is used; the XML is written by hand.
"""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))

# --------------------------------------------------------------------------
# Namespaces and constants
# --------------------------------------------------------------------------

W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

ZIP_DATE = (1980, 1, 1, 0, 0, 0)
CREATED = "2024-01-01T00:00:00Z"

# A4 portrait, margins: left 30 mm, right 15 mm, top/bottom 20 mm.
PAGE_W, PAGE_H = 11906, 16838
MARGIN_L, MARGIN_R, MARGIN_T, MARGIN_B = 1701, 850, 1134, 1134
TEXT_W = PAGE_W - MARGIN_L - MARGIN_R  # 9355 twips


def attr(value):
    """Escape a value for use inside a double-quoted XML attribute."""
    return escape(str(value), {'"': "&quot;"})


# --------------------------------------------------------------------------
# Document building blocks (each returns an XML fragment as a string)
# --------------------------------------------------------------------------

class Bookmarks:
    """Hands out unique w:id values and checks each name is used once."""

    def __init__(self):
        self.next_id = 0
        self.names = []

    def __call__(self, name):
        if name in self.names:
            raise ValueError("bookmark used twice: " + name)
        self.names.append(name)
        bid = self.next_id
        self.next_id += 1
        return ('<w:bookmarkStart w:id="%d" w:name="%s"/>'
                '<w:bookmarkEnd w:id="%d"/>' % (bid, attr(name), bid))


def rpr(bold=False, italic=False, size=None, underline=False, caps=False):
    parts = []
    if bold:
        parts.append("<w:b/><w:bCs/>")
    if italic:
        parts.append("<w:i/><w:iCs/>")
    if caps:
        parts.append("<w:caps/>")
    if underline:
        parts.append('<w:u w:val="single"/>')
    if size is not None:
        parts.append('<w:sz w:val="%d"/><w:szCs w:val="%d"/>' % (size, size))
    return "<w:rPr>%s</w:rPr>" % "".join(parts) if parts else ""


def run(text, **fmt):
    space = ' xml:space="preserve"' if text != text.strip() or "  " in text else ""
    return "<w:r>%s<w:t%s>%s</w:t></w:r>" % (rpr(**fmt), space, escape(text))


def para(*content, style=None, align=None, before=None, after=None,
         indent_first=None, keep_next=False, mark=None):
    """A paragraph. content: run / bookmark fragments. mark: rPr kwargs
    for the paragraph mark (so an empty paragraph keeps a formatting)."""
    ppr = []
    if style:
        ppr.append('<w:pStyle w:val="%s"/>' % style)
    if keep_next:
        ppr.append("<w:keepNext/>")
    if before is not None or after is not None:
        sp = ""
        if before is not None:
            sp += ' w:before="%d"' % before
        if after is not None:
            sp += ' w:after="%d"' % after
        ppr.append("<w:spacing%s/>" % sp)
    if indent_first is not None:
        ppr.append('<w:ind w:firstLine="%d"/>' % indent_first)
    if align:
        ppr.append('<w:jc w:val="%s"/>' % align)
    if mark:
        ppr.append(rpr(**mark))
    ppr_xml = "<w:pPr>%s</w:pPr>" % "".join(ppr) if ppr else ""
    return "<w:p>%s%s</w:p>" % (ppr_xml, "".join(content))


def cell(paragraphs, width, span=1, shade=None, valign="center"):
    """A table cell. paragraphs: one fragment or a list of fragments."""
    if isinstance(paragraphs, str):
        paragraphs = [paragraphs]
    tcpr = ['<w:tcW w:w="%d" w:type="dxa"/>' % width]
    if span > 1:
        tcpr.append('<w:gridSpan w:val="%d"/>' % span)
    if shade:
        tcpr.append('<w:shd w:val="clear" w:color="auto" w:fill="%s"/>' % shade)
    tcpr.append('<w:vAlign w:val="%s"/>' % valign)
    return "<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>" % ("".join(tcpr), "".join(paragraphs))


def row(cells, header=False, cant_split=True):
    trpr = []
    if cant_split:
        trpr.append("<w:cantSplit/>")
    if header:
        trpr.append("<w:tblHeader/>")
    trpr_xml = "<w:trPr>%s</w:trPr>" % "".join(trpr) if trpr else ""
    return "<w:tr>%s%s</w:tr>" % (trpr_xml, "".join(cells))


def table(grid, rows, borders=True):
    """grid: column widths in twips; rows: row fragments."""
    total = sum(grid)
    if borders:
        edge = '<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>'
    else:
        edge = '<w:%s w:val="nil"/>'
    border_xml = "<w:tblBorders>%s</w:tblBorders>" % "".join(
        edge % side for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
    tblpr = ('<w:tblPr><w:tblStyle w:val="%s"/><w:tblW w:w="%d" w:type="dxa"/>'
             '%s<w:tblLayout w:type="fixed"/>'
             '<w:tblCellMar><w:left w:w="85" w:type="dxa"/><w:right w:w="85" w:type="dxa"/></w:tblCellMar>'
             '<w:tblLook w:val="04A0" w:firstRow="1" w:lastRow="0" w:firstColumn="1" '
             'w:lastColumn="0" w:noHBand="0" w:noVBand="1"/></w:tblPr>'
             % ("TableGrid" if borders else "TableNormal", total, border_xml))
    grid_xml = "<w:tblGrid>%s</w:tblGrid>" % "".join(
        '<w:gridCol w:w="%d"/>' % w for w in grid)
    return "<w:tbl>%s%s%s</w:tbl>" % (tblpr, grid_xml, "".join(rows))


def text_cell(text, width, bold=False, align="left", span=1, shade=None, size=None):
    return cell(para(run(text, bold=bold, size=size), align=align, mark=dict(bold=bold, size=size)),
                width, span=span, shade=shade)


def empty_cell(width, span=1, content=""):
    """An empty value cell; content: optional bookmark fragment."""
    return cell(para(content), width, span=span)


# --------------------------------------------------------------------------
# Package parts
# --------------------------------------------------------------------------

def document_xml(body):
    # Word always ends a body with a paragraph: a last table is followed by an empty one, which
    # converters (LibreOffice's Word 97 export) also need to keep that table.
    if body and body[-1].endswith("</w:tbl>"):
        body = list(body) + ["<w:p/>"]
    sect = ('<w:sectPr><w:pgSz w:w="%d" w:h="%d"/>'
            '<w:pgMar w:top="%d" w:right="%d" w:bottom="%d" w:left="%d" '
            'w:header="709" w:footer="709" w:gutter="0"/>'
            '<w:cols w:space="708"/><w:docGrid w:linePitch="360"/></w:sectPr>'
            % (PAGE_W, PAGE_H, MARGIN_T, MARGIN_R, MARGIN_B, MARGIN_L))
    return (XML_DECL + '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>%s%s</w:body></w:document>'
            % (W_NS, R_NS, "".join(body), sect))


STYLES_XML = XML_DECL + """<w:styles xmlns:w="%s">
<w:docDefaults>
<w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:szCs w:val="24"/><w:lang w:val="ru-RU" w:eastAsia="ru-RU" w:bidi="ar-SA"/></w:rPr></w:rPrDefault>
<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault>
</w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="0" w:after="120"/><w:jc w:val="center"/></w:pPr><w:rPr><w:b/><w:bCs/><w:caps/><w:sz w:val="28"/><w:szCs w:val="28"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="240" w:after="120"/><w:jc w:val="center"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:bCs/><w:sz w:val="26"/><w:szCs w:val="26"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing w:before="240" w:after="60"/><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/><w:bCs/></w:rPr></w:style>
<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/><w:unhideWhenUsed/></w:style>
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
<w:style w:type="table" w:styleId="TableGrid"><w:name w:val="Table Grid"/><w:basedOn w:val="TableNormal"/><w:uiPriority w:val="59"/><w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/></w:tblBorders></w:tblPr></w:style>
<w:style w:type="numbering" w:default="1" w:styleId="NoList"><w:name w:val="No List"/><w:uiPriority w:val="99"/><w:semiHidden/><w:unhideWhenUsed/></w:style>
</w:styles>""" % W_NS

SETTINGS_XML = XML_DECL + """<w:settings xmlns:w="%s">
<w:zoom w:percent="100"/>
<w:defaultTabStop w:val="708"/>
<w:characterSpacingControl w:val="doNotCompress"/>
<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat>
<w:themeFontLang w:val="ru-RU"/>
<w:decimalSymbol w:val=","/>
<w:listSeparator w:val=";"/>
</w:settings>""" % W_NS

CONTENT_TYPES_XML = XML_DECL + """<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>
<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>
<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>
<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>
</Types>"""

PACKAGE_RELS_XML = XML_DECL + """<Relationships xmlns="%s">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>
</Relationships>""" % PKG_REL_NS

DOCUMENT_RELS_XML = XML_DECL + """<Relationships xmlns="%s">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>
</Relationships>""" % PKG_REL_NS


def core_xml(title):
    return XML_DECL + (
        '<cp:coreProperties '
        'xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
        'xmlns:dc="http://purl.org/dc/elements/1.1/" '
        'xmlns:dcterms="http://purl.org/dc/terms/" '
        'xmlns:dcmitype="http://purl.org/dc/dcmitype/" '
        'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
        '<dc:title>%s</dc:title><dc:creator>make_examples.py</dc:creator>'
        '<dc:language>ru-RU</dc:language>'
        '<cp:lastModifiedBy>make_examples.py</cp:lastModifiedBy><cp:revision>1</cp:revision>'
        '<dcterms:created xsi:type="dcterms:W3CDTF">%s</dcterms:created>'
        '<dcterms:modified xsi:type="dcterms:W3CDTF">%s</dcterms:modified>'
        '</cp:coreProperties>' % (escape(title), CREATED, CREATED))


APP_XML = XML_DECL + (
    '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
    'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
    '<Template>Normal.dotm</Template><Application>make_examples.py</Application>'
    '<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>'
    '<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>'
    '<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0000</AppVersion>'
    '</Properties>')


def write_package(path, title, body):
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES_XML),
        ("_rels/.rels", PACKAGE_RELS_XML),
        ("word/document.xml", document_xml(body)),
        ("word/_rels/document.xml.rels", DOCUMENT_RELS_XML),
        ("word/styles.xml", STYLES_XML),
        ("word/settings.xml", SETTINGS_XML),
        ("docProps/core.xml", core_xml(title)),
        ("docProps/app.xml", APP_XML),
    ]
    with zipfile.ZipFile(path, "w") as zf:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=ZIP_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0
            zf.writestr(info, text.encode("utf-8"), compresslevel=9)


def write_data(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            if "\r" in line or "\n" in line:
                raise ValueError("line break inside a value: %r" % line)
            f.write(line.encode("cp1251") + b"\r\n")


def signature_block(date_line=True):
    out = [para(run("Кадастровый инженер  ___________________  /  ______________________  /"),
                before=480),
           para(run("(подпись)", italic=True, size=18), indent_first=3400)]
    if date_line:
        out.append(para(run("«____» ________________ 20___ г."), before=240))
        out.append(para(run("М.П."), before=120))
    return out


# --------------------------------------------------------------------------
# Example 1: single_table
# --------------------------------------------------------------------------

SINGLE_TABLE_DATA = [
    "#1",                                               # 1 kind line
    "2",                                                # 2 not used
    "50:20:0030405:123",                                # 3 -> table 1 (1,2)
    "Земли населенных пунктов",                         # 4 -> table 1 (4,3)
    "Для индивидуального жилищного строительства",      # 5 -> table 1 (5,3)
]


def single_table_body():
    c1, c2, c3 = 700, 4500, TEXT_W - 700 - 4500
    body = [
        para(run("Сведения о земельном участке"), style="Title"),
        para(run("(выписка из документа, подготовленного кадастровым инженером)",
                 italic=True, size=20), align="center", after=240),
        para(run("Таблица 1. Основные характеристики земельного участка", bold=True),
             after=60, keep_next=True),
        # Table 1: the program fills (1,2), (4,3) and (5,3).
        table([c1, c2, c3], [
            row([text_cell("Кадастровый номер земельного участка", c1 + c2, bold=True, span=2),
                 empty_cell(c3)]),                                     # (1,2) <- line 3
            row([text_cell("№ п/п", c1, bold=True, align="center", shade="D9D9D9"),
                 text_cell("Наименование характеристики", c2, bold=True, align="center", shade="D9D9D9"),
                 text_cell("Значение характеристики", c3, bold=True, align="center", shade="D9D9D9")]),
            row([text_cell("1", c1, align="center"),
                 text_cell("Площадь земельного участка, кв. м", c2),
                 text_cell("1200 ± 12", c3)]),
            row([text_cell("2", c1, align="center"),
                 text_cell("Категория земель", c2),
                 empty_cell(c3)]),                                     # (4,3) <- line 4
            row([text_cell("3", c1, align="center"),
                 text_cell("Вид разрешенного использования", c2),
                 empty_cell(c3)]),                                     # (5,3) <- line 5
            row([text_cell("4", c1, align="center"),
                 text_cell("Адрес (местоположение)", c2),
                 text_cell("Московская область, Одинцовский район, д. Ивановка, ул. Луговая, 12", c3)]),
        ]),
        para(run("Таблица 2. Сведения о правообладателях", bold=True),
             before=360, after=60, keep_next=True),
    ]
    d1, d2, d3, d4 = 700, 3900, 2355, 2400
    body.append(table([d1, d2, d3, d4], [
        row([text_cell("№ п/п", d1, bold=True, align="center", shade="D9D9D9"),
             text_cell("Правообладатель", d2, bold=True, align="center", shade="D9D9D9"),
             text_cell("Вид права", d3, bold=True, align="center", shade="D9D9D9"),
             text_cell("Дата регистрации", d4, bold=True, align="center", shade="D9D9D9")],
            header=True),
        row([text_cell("1", d1, align="center"),
             text_cell("Иванов Иван Иванович", d2),
             text_cell("Собственность", d3),
             text_cell("12.05.2015", d4, align="center")]),
    ]))
    body.append(para(run("Сведения подготовлены на основании данных Единого государственного "
                         "реестра недвижимости и результатов кадастровых работ."),
                     before=360, align="both", indent_first=709))
    body.extend(signature_block())
    return body


# --------------------------------------------------------------------------
# Example 2: lot_bookmarks
# --------------------------------------------------------------------------

LOT_BOOKMARKS_DATA = [
    "1",                                                                        # 1 not used
    ":ЗУ1",                                                                     # 2 NameLot..NameLot6
    "Московская область, Одинцовский район, д. Ивановка, ул. Луговая, 12",     # 3 AddressLot, AddressLot2
    "для индивидуального жилищного строительства",                              # 4 KadUses, KadUses2, KadUses3
    "Земли населенных пунктов",                                                 # 5 UsesPod
    "Общество с ограниченной ответственностью «Геодезия и кадастр»",            # 6 KadInName
    "50-11-123",                                                                # 7 not used
    "+7 (495) 123-45-67",                                                       # 8 not used
    "143000, Московская область, г. Одинцово, ул. Маршала Жукова, д. 5, оф. 12",  # 9 KadInAdres
    "ООО «Геодезия и кадастр»",                                                 # 10 KadInNameS
    "Петров Сергей Иванович",                                                   # 11 KadInFIO, KadInFIO2
    "petrov@geokad.ru",                                                         # 12 not used
    "Кадастровый инженер",                                                      # 13 Post
    "123-456-789 01",                                                           # 14 not used
    "15.03.2024",                                                               # 15 not used
    "МСК-50",                                                                   # 16 CK
    "Метод спутниковых геодезических измерений",                                # 17 not used
    "1200 ± 12 кв. м",                                                          # 18 AreaLot
    "4",                                                                        # 19 not used
    "0,10",                                                                     # 20 not used
    "50:20:0030405:123",                                                        # 21 KadNumber
    "50:20:0030405",                                                            # 22 KadNumberKv
    "Межевой план",                                                             # 23 read, not used
]

LOT_BOOKMARK_NAMES = [
    "NameLot", "NameLot2", "NameLot3", "NameLot4", "NameLot5", "NameLot6",
    "AddressLot", "AddressLot2", "KadUses", "KadUses2", "KadUses3", "UsesPod",
    "KadInName", "KadInAdres", "KadInNameS", "KadInFIO", "KadInFIO2", "Post",
    "CK", "AreaLot", "KadNumber", "KadNumberKv",
]


def lot_bookmarks_body(bm):
    body = [
        para(run("Описание местоположения земельного участка"), style="Title"),
        # NameLot: title line, bookmark right after the label run.
        para(run("Сведения о земельном участке ", bold=True, size=26), bm("NameLot"),
             align="center", after=240, mark=dict(bold=True, size=26)),
        para(run("1. Общие сведения о земельном участке"), style="Heading2"),
    ]

    # Table: label column | value column; value cells hold only a bookmark.
    a, b = 4200, TEXT_W - 4200
    rows = [row([text_cell("Наименование характеристики", a, bold=True, align="center", shade="D9D9D9"),
                 text_cell("Значение", b, bold=True, align="center", shade="D9D9D9")], header=True)]
    for label, name in [
        ("Обозначение земельного участка", "NameLot2"),
        ("Кадастровый номер земельного участка", "KadNumber"),
        ("Номер кадастрового квартала", "KadNumberKv"),
        ("Адрес (местоположение)", "AddressLot"),
        ("Категория земель", "UsesPod"),
        ("Вид разрешенного использования", "KadUses"),
        ("Площадь земельного участка", "AreaLot"),
        ("Система координат", "CK"),
    ]:
        rows.append(row([text_cell(label, a), empty_cell(b, content=bm(name))]))
    body.append(table([a, b], rows))

    # Section 2: boundary description, NameLot3 in the section heading.
    body.append(para(run("2. Сведения о местоположении границ земельного участка "),
                     bm("NameLot3"), style="Heading2"))
    body.append(para(run("Земельный участок "), bm("NameLot4"),
                     run(" образуется в границах кадастрового квартала, координаты "
                         "характерных точек его границ определены в принятой "
                         "для ведения Единого государственного реестра недвижимости "
                         "системе координат."),
                     align="both", indent_first=709, after=120))
    g = [1900, 2300, 2300, TEXT_W - 6500]
    hdr = dict(bold=True, align="center", shade="D9D9D9", size=22)
    pts = [("н1", "472 315,42", "2 186 904,17"), ("н2", "472 338,05", "2 186 951,63"),
           ("н3", "472 313,91", "2 186 962,88"), ("н4", "472 291,27", "2 186 915,40"),
           ("н1", "472 315,42", "2 186 904,17")]
    coord_rows = [row([text_cell("Обозначение характерной точки", g[0], **hdr),
                       text_cell("X, м", g[1], **hdr), text_cell("Y, м", g[2], **hdr),
                       text_cell("Средняя квадратическая погрешность, м", g[3], **hdr)],
                      header=True)]
    for name, x, y in pts:
        coord_rows.append(row([text_cell(name, g[0], align="center"),
                               text_cell(x, g[1], align="center"),
                               text_cell(y, g[2], align="center"),
                               text_cell("0,10", g[3], align="center")]))
    body.append(table(g, coord_rows))

    # Section 3: location, more copies.
    body.append(para(run("3. Местоположение земельного участка "), bm("NameLot5"),
                     style="Heading2"))
    body.append(para(run("Адрес (местоположение) земельного участка: ", bold=True),
                     bm("AddressLot2"), align="both", after=60))
    body.append(para(run("Разрешенное использование: ", bold=True),
                     bm("KadUses2"), align="both", after=60))

    # Section 4: engineer details, value cells hold only a bookmark.
    body.append(para(run("4. Сведения о кадастровом инженере"), style="Heading2"))
    rows = []
    for label, name in [
        ("Фамилия, имя, отчество", "KadInFIO"),
        ("Должность", "Post"),
        ("Наименование юридического лица", "KadInName"),
        ("Сокращенное наименование юридического лица", "KadInNameS"),
        ("Почтовый адрес", "KadInAdres"),
    ]:
        rows.append(row([text_cell(label, a, bold=True), empty_cell(b, content=bm(name))]))
    body.append(table([a, b], rows))

    # Section 5: conclusion, bookmarks within running text.
    body.append(para(run("5. Заключение кадастрового инженера"), style="Heading2"))
    body.append(para(run("Земельный участок "), bm("NameLot6"),
                     run(" образуется с видом разрешенного использования: "),
                     bm("KadUses3"),
                     run(". Пересечений границ образуемого земельного участка с границами "
                         "смежных земельных участков не выявлено."),
                     align="both", indent_first=709))

    # Signature: a borderless table, the label run and the bookmark share a cell.
    body.append(para(before=240))
    body.append(table([TEXT_W], [
        row([cell([para(run("Кадастровый инженер ______________ "), bm("KadInFIO2")),
                   para(run("(подпись)", italic=True, size=18), indent_first=2700)], TEXT_W)]),
    ], borders=False))
    body.append(para(run("«____» ________________ 20___ г."), before=240))
    body.append(para(run("М.П."), before=120))
    return body


# --------------------------------------------------------------------------

def make_single_table(out_dir):
    write_package(os.path.join(out_dir, "single_table.doc"),
                  "Сведения о земельном участке", single_table_body())
    write_data(os.path.join(out_dir, "single_table.txt"), SINGLE_TABLE_DATA)


def make_lot_bookmarks(out_dir):
    bm = Bookmarks()
    body = lot_bookmarks_body(bm)
    if sorted(bm.names) != sorted(LOT_BOOKMARK_NAMES):
        raise AssertionError("bookmark set differs: %r" % bm.names)
    write_package(os.path.join(out_dir, "lot_bookmarks.doc"),
                  "Описание местоположения земельного участка", body)
    if len(LOT_BOOKMARKS_DATA) != 23 or any(v.startswith("#") for v in LOT_BOOKMARKS_DATA):
        raise AssertionError("lot data must be 23 plain lines")
    write_data(os.path.join(out_dir, "lot_bookmarks.txt"), LOT_BOOKMARKS_DATA)


EXAMPLES = {
    "single_table": make_single_table,
    "lot_bookmarks": make_lot_bookmarks,
}


def generate(examples):
    """Run each maker into examples/<name>/, creating the folder."""
    for name, make in examples.items():
        out_dir = os.path.join(HERE, name)
        os.makedirs(out_dir, exist_ok=True)
        make(out_dir)
        print("wrote", os.path.relpath(out_dir, os.getcwd()))
    return 0


def main():
    return generate(EXAMPLES)


if __name__ == "__main__":
    sys.exit(main())
