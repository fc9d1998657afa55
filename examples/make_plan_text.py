#!/usr/bin/env python3
"""Generate the examples of the boundary-plan text part.

Run from anywhere:  python3 examples/make_plan_text.py

Writes
  examples/plan_text/plan_text.doc, plan_text.txt              - for fill-plan-text
  examples/plan_text_short/plan_text_short.doc, .txt           - for fill-plan-text-short

The .doc files are OOXML packages (despite the name); the .txt files are
Windows-1251 with CRLF line ends. The output is deterministic.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_examples as ox  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W = ox.TEXT_W
HEAD = dict(bold=True, align="center", shade="D9D9D9", size=20)

# --------------------------------------------------------------------------
# Building blocks of the boundary-plan layout
# --------------------------------------------------------------------------


def heading(text):
    return ox.para(ox.run(text), style="Heading1")


def caption(text):
    """The bold caption above a table."""
    return ox.para(ox.run(text, bold=True), before=240, after=60, keep_next=True, align="both")


def label_value(label, bookmark):
    """A bold label and, in the paragraph below it, the value's bookmark."""
    return [ox.para(ox.run(label, bold=True), before=120, keep_next=True),
            ox.para(bookmark, indent_first=709, mark=dict(italic=True))]


def merged_cell(text, width, merge, span=1):
    """A shaded header cell; merge: "restart" starts a vertical merge, "" continues it, None has none."""
    vmerge = {"restart": '<w:vMerge w:val="restart"/>', "": "<w:vMerge/>", None: ""}[merge]
    span_xml = '<w:gridSpan w:val="%d"/>' % span if span > 1 else ""
    content = ox.para(ox.run(text, bold=True, size=20), align="center", mark=dict(bold=True, size=20)) if text \
        else ox.para(align="center")
    return ('<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/>%s%s<w:shd w:val="clear" w:color="auto" '
            'w:fill="D9D9D9"/><w:vAlign w:val="center"/></w:tcPr>%s</w:tc>' % (width, span_xml, vmerge, content))


def numbering_row(grid):
    """The row of column numbers under a form's header."""
    return ox.row([ox.text_cell(str(k + 1), w, align="center", size=18) for k, w in enumerate(grid)], header=True)


def record_table(headers, grid, header_rows=None, size=None):
    """A record table: header row(s), column numbers and the empty row that takes the first record
    (its paragraph marks carry the font size the records are typed in)."""
    rows = header_rows if header_rows is not None else [
        ox.row([ox.text_cell(h, w, **HEAD) for h, w in zip(headers, grid)], header=True)]
    mark = dict(size=size) if size else None
    rows = rows + [numbering_row(grid), ox.row([ox.cell(ox.para(mark=mark), w) for w in grid])]
    return ox.table(grid, rows)


def single_value_table(label, title=None):
    """A small table for a preamble line: the value cell is (1, 2), or (2, 2) under a title row."""
    a, b = 4200, W - 4200
    rows = []
    if title:
        rows.append(ox.row([ox.text_cell(title, W, bold=True, align="center", span=2, shade="F2F2F2")]))
    rows.append(ox.row([ox.text_cell(label, a, bold=True), ox.empty_cell(b)]))
    return ox.table([a, b], rows)


def characteristics_table(names):
    """A block table: header, then one row per characteristic with an empty value cell (column 3)."""
    g = [700, 4300, W - 5000]
    rows = [ox.row([ox.text_cell("№ п/п", g[0], **HEAD), ox.text_cell("Наименование характеристики", g[1], **HEAD),
                    ox.text_cell("Значение характеристики", g[2], **HEAD)], header=True)]
    for k, name in enumerate(names, 1):
        rows.append(ox.row([ox.text_cell(str(k), g[0], align="center"), ox.text_cell(name, g[1]),
                            ox.empty_cell(g[2])]))
    return ox.table(g, rows)


def form_table(labels):
    """A two-column form filled by hand or through bookmarks: (label, value fragment) pairs."""
    a, b = 4200, W - 4200
    return ox.table([a, b], [ox.row([ox.text_cell(label, a), ox.empty_cell(b, content=value)])
                             for label, value in labels])


# --------------------------------------------------------------------------
# The document: general part and tables 1 to 10 (both deliverables)
# --------------------------------------------------------------------------


def general_part(bm):
    """Title sheet and general information; tables 1 and 2."""
    body = [
        ox.para(ox.run("Межевой план"), style="Title"),
        ox.para(ox.run("Текстовая часть", bold=True), align="center", after=240),
        heading("Общие сведения о кадастровых работах"),
    ]
    body += label_value("1. Межевой план подготовлен в результате выполнения кадастровых работ в связи с:",
                        bm("ViewWorkText"))
    body += label_value("2. Адрес (местоположение) земельного участка:", bm("AddressLot"))
    body += label_value("3. Вид разрешенного использования земельного участка:", bm("KadUses"))
    body += label_value("4. Категория земель:", bm("UsesPod"))
    body.append(caption("5. Сведения о заказчике кадастровых работ"))
    body.append(form_table([  # table 1: filled by hand
        ("Фамилия, имя, отчество (последнее — при наличии) физического лица", ""),
        ("Страховой номер индивидуального лицевого счета", ""),
        ("Полное наименование юридического лица", ""),
        ("Основной государственный регистрационный номер, ИНН", ""),
    ]))
    body.append(caption("6. Сведения о кадастровом инженере"))
    body.append(form_table([  # table 2: its values come through bookmarks
        ("Фамилия, имя, отчество (последнее — при наличии)", bm("KadInFIO")),
        ("Номер квалификационного аттестата кадастрового инженера", bm("KadInAtestat")),
        ("Контактный телефон", bm("KadInTel")),
        ("Почтовый адрес и адрес электронной почты, по которым осуществляется связь с кадастровым инженером",
         bm("KadInAdres")),
        ("Полное наименование юридического лица, работником которого является кадастровый инженер",
         bm("KadInName")),
        ("Сокращенное наименование юридического лица", bm("KadInNameS")),
        ("Должность", bm("Post")),
    ]))
    return body


def source_data(bm):
    """Source data and measurements: tables 3 to 10."""
    body = [heading("Исходные данные"),
            caption("1. Перечень документов, использованных при подготовке межевого плана")]
    body.append(record_table(["№ п/п", "Наименование документа", "Реквизиты документа"],
                             [700, 4300, W - 5000]))  # table 3: section 10
    body += label_value("Сведения Единого государственного реестра недвижимости о кадастровом квартале:",
                        bm("KadPla"))
    body += label_value("Картографическая основа:", bm("TopPlan"))
    body.append(caption("2. Сведения о геодезической основе, использованной при подготовке межевого плана"))
    body.append(ox.para(ox.run("Система координат: ", bold=True), bm("CK"), after=60))
    g4 = [600, 2300, 1300, 1500, 1500, W - 7200]
    body.append(record_table(None, g4, header_rows=[  # table 4: filled by hand
        ox.row([merged_cell("№ п/п", g4[0], "restart"),
                merged_cell("Название пункта и тип знака геодезической сети", g4[1], "restart"),
                merged_cell("Класс геодезической сети", g4[2], "restart"),
                merged_cell("Координаты, м", g4[3] + g4[4], None, span=2),
                merged_cell("Сведения о состоянии наружного знака пункта", g4[5], "restart")], header=True),
        ox.row([merged_cell("", g4[0], ""), merged_cell("", g4[1], ""), merged_cell("", g4[2], ""),
                ox.text_cell("X", g4[3], **HEAD), ox.text_cell("Y", g4[4], **HEAD),
                merged_cell("", g4[5], "")], header=True),
    ]))
    body.append(caption("3. Сведения о средствах измерений"))
    body.append(record_table(["№ п/п", "Наименование прибора (инструмента, аппаратуры)",
                              "Реквизиты свидетельства о поверке прибора (инструмента, аппаратуры)"],
                             [700, 4000, W - 4700]))  # table 5: section 4
    body.append(caption("4. Сведения о наличии зданий, сооружений, объектов незавершенного строительства "
                        "на исходных или измененных земельных участках"))
    body.append(record_table(["№ п/п", "Кадастровый номер земельного участка",
                              "Кадастровые номера зданий, сооружений, объектов незавершенного строительства, "
                              "расположенных на земельном участке"],
                             [700, 3300, W - 4000]))  # table 6: section 5
    body.append(heading("Сведения о выполненных измерениях и расчетах"))
    body.append(caption("1. Метод определения координат характерных точек границ земельных участков и их частей"))
    body.append(record_table(["№ п/п", "Кадастровый номер или обозначение земельного участка, части",
                              "Обозначения характерных точек границ", "Метод определения координат"],
                             [700, 2900, 2200, W - 5800]))  # table 7: section 7
    body.append(caption("2. Точность определения площади земельных участков"))
    body.append(record_table(["№ п/п", "Кадастровый номер или обозначение земельного участка", "Площадь (P), м²",
                              "Формулы, примененные для расчета предельно допустимой погрешности определения "
                              "площади земельного участка (ΔP), м²"],
                             [700, 2300, 1300, W - 4300]))  # table 8: section 6
    body.append(caption("3. Точность определения площади частей земельных участков"))
    body.append(record_table(["№ п/п", "Кадастровый номер или обозначение земельного участка",
                              "Учетный номер или обозначение части", "Площадь (P), м²",
                              "Формулы, примененные для расчета предельно допустимой погрешности определения "
                              "площади части земельного участка (ΔP), м²"],
                             [700, 1900, 1900, 1100, W - 5600]))  # table 9: section 8
    body.append(caption("4. Сведения о закреплении характерных точек долговременными межевыми знаками"))
    body.append(record_table(["№ п/п", "Обозначение характерной точки", "Описание закрепления точки"],
                             [700, 3000, W - 3700]))  # table 10: filled by hand
    return body


# --------------------------------------------------------------------------
# Tables 11 to 36 and the closing part (fill-plan-text only)
# --------------------------------------------------------------------------

POINT_GRID = [1700, 1700, 1700, 2100, W - 7200]


def new_lots():
    """The lots being formed: tables 11 to 22."""
    body = [heading("Сведения об образуемых земельных участках и их частях"),
            single_value_table("Обозначение земельного участка"),  # table 11: (1, 2)
            caption("1. Сведения о характерных точках границ образуемых земельных участков"),
            record_table(["Обозначение характерных точек границ", "X, м", "Y, м",
                          "Средняя квадратическая погрешность положения характерной точки (Mt), м",
                          "Описание закрепления точки"], POINT_GRID, size=22),  # table 12
            ox.para(before=120),
            single_value_table("Обозначение земельного участка",
                               "2. Сведения о частях границ образуемых земельных участков"),  # table 13: (2, 2)
            ox.para(),
            record_table(["Обозначение части границы от т.", "до т.", "Горизонтальное проложение (S), м",
                          "Описание прохождения части границы"], [1800, 1800, 2000, W - 5600]),  # table 14
            ox.para(before=120),
            single_value_table("Обозначение земельного участка",
                               "3. Сведения о местоположении границ частей образуемых земельных участков"),  # 15
            ox.para(),
            single_value_table("Учетный номер или обозначение части"),  # table 16: (1, 2)
            ox.para(),
            record_table(["Обозначение характерных точек границ части", "X, м", "Y, м",
                          "Средняя квадратическая погрешность положения характерной точки (Mt), м"],
                         [2800, 2000, 2000, W - 6800]),  # table 17
            ox.para(before=120),
            single_value_table("Обозначение земельного участка",
                               "4. Общие сведения об образуемых земельных участках"),  # table 18
            ox.para(),
            characteristics_table([  # table 19: blocks of 7 lines
                "Адрес (местоположение) земельного участка",
                "Категория земель",
                "Вид разрешенного использования",
                "Площадь земельного участка (P ± ΔP), м²",
                "Предельный минимальный и максимальный размеры земельного участка, м²",
                "Кадастровый номер исходного земельного участка",
                "Иные сведения",
            ]),
            ox.para(before=120),
            single_value_table("Обозначение земельного участка",
                               "5. Общие сведения о частях образуемых земельных участков"),  # table 20
            ox.para(),
            record_table(["№ п/п", "Учетный номер или обозначение части", "Площадь (P ± ΔP), м²",
                          "Характеристика части"], [700, 2800, 2000, W - 5500]),  # table 21
            caption("6. Сведения о земельных участках, посредством которых обеспечивается доступ"),
            record_table(["№ п/п", "Обозначение земельного участка",
                          "Кадастровый номер или обозначение земельного участка, посредством которого "
                          "обеспечивается доступ"], [700, 3000, W - 3700]),  # table 22: filled by hand
            ]
    return body


def refined_lot():
    """The lot being refined: tables 23 to 33."""
    g24 = [900, 1300, 1400, 1300, 1400, 1100, W - 7400]
    h24 = [
        ox.row([merged_cell("Обозначение точки", g24[0], "restart"),
                merged_cell("Существующие координаты, м", g24[1] + g24[2], None, span=2),
                merged_cell("Уточненные координаты, м", g24[3] + g24[4], None, span=2),
                merged_cell("Средняя квадратическая погрешность (Mt), м", g24[5], "restart"),
                merged_cell("Описание закрепления точки", g24[6], "restart")], header=True),
        ox.row([merged_cell("", g24[0], ""),
                ox.text_cell("X", g24[1], **HEAD), ox.text_cell("Y", g24[2], **HEAD),
                ox.text_cell("X", g24[3], **HEAD), ox.text_cell("Y", g24[4], **HEAD),
                merged_cell("", g24[5], ""), merged_cell("", g24[6], "")], header=True),
    ]
    body = [heading("Сведения об уточняемых земельных участках и их частях"),
            single_value_table("Кадастровый номер земельного участка"),  # table 23: (1, 2)
            caption("1. Сведения о характерных точках границ уточняемого земельного участка"),
            record_table(None, g24, header_rows=h24, size=18),  # table 24
            ox.para(before=120),
            single_value_table("Кадастровый номер земельного участка",
                               "2. Сведения о частях границ уточняемого земельного участка"),  # table 25
            ox.para(),
            record_table(["Обозначение части границы от т.", "до т.", "Горизонтальное проложение (S), м",
                          "Описание прохождения части границы"], [1800, 1800, 2000, W - 5600]),  # table 26
            ox.para(before=120),
            single_value_table("Кадастровый номер земельного участка",
                               "3. Сведения о местоположении границ частей уточняемого земельного участка"),  # 27
            ox.para(),
            single_value_table("Учетный номер или обозначение части"),  # table 28: (1, 2)
            ox.para(),
            record_table(["Обозначение характерных точек границ части", "X, м", "Y, м",
                          "Средняя квадратическая погрешность (Mt), м", "Описание закрепления точки"],
                         POINT_GRID, size=22),  # table 29
            ox.para(before=120),
            single_value_table("Кадастровый номер земельного участка",
                               "4. Общие сведения об уточняемом земельном участке"),  # table 30
            ox.para(),
            characteristics_table([  # table 31: blocks of 6 lines
                "Площадь земельного участка по сведениям Единого государственного реестра недвижимости, м²",
                "Площадь земельного участка, уточненная при кадастровых работах (P ± ΔP), м²",
                "Оценка расхождения площадей, м²",
                "Предельный минимальный и максимальный размеры земельного участка, м²",
                "Адрес (местоположение) земельного участка",
                "Иные сведения",
            ]),
            ox.para(before=120),
            single_value_table("Кадастровый номер земельного участка",
                               "5. Общие сведения о частях уточняемого земельного участка"),  # table 32
            ox.para(),
            record_table(["№ п/п", "Учетный номер или обозначение части", "Площадь (P), м²",
                          "Погрешность (ΔP), м²", "Характеристика части"],
                         [700, 2600, 1400, 1400, W - 6100]),  # table 33
            ]
    return body


def changed_lot_and_conclusion(bm):
    """The changed lot (tables 34, 35), the conclusion, the signature and the appendix (table 36)."""
    body = [heading("Сведения об измененных земельных участках и их частях"),
            ox.para(ox.run("Измененный земельный участок с кадастровым номером ", bold=True), bm("KadNumberLotExist"),
                    after=120, mark=dict(bold=True)),
            single_value_table("Кадастровый номер земельного участка",
                               "1. Общие сведения об измененном земельном участке"),  # table 34: (2, 2)
            caption("2. Сведения о частях измененного земельного участка"),
            record_table(["№ п/п", "Учетный номер части", "Характеристика части"],
                         [700, 3300, W - 4000]),  # table 35
            ]
    body += label_value("Адрес (местоположение) измененного земельного участка:", bm("AddressLotExist"))
    body.append(heading("Заключение кадастрового инженера"))
    body.append(ox.para(bm("Conclusion"), align="both", indent_first=709))
    body.extend(ox.signature_block())
    body.append(heading("Приложение"))
    body.append(caption("Перечень документов, включенных в приложение к межевому плану"))
    body.append(record_table(["№ п/п", "Наименование документа", "Количество листов"],
                             [700, W - 2700, 2000]))  # table 36: section 9
    return body


# --------------------------------------------------------------------------
# Data files
# --------------------------------------------------------------------------

GENERAL_DATA = [
    "1",                                                                              # 1 not used
    "образованием земельного участка путем раздела земельного участка с кадастровым номером "
    "50:20:0030405:77 и уточнением местоположения границ и площади земельного участка "
    "с кадастровым номером 50:20:0030405:123",                                        # 2 ViewWorkText
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, "
    "земельный участок 12",                                                           # 3 AddressLot
    "Для индивидуального жилищного строительства",                                    # 4 KadUses
    "Земли населенных пунктов",                                                       # 5 UsesPod
    "Общество с ограниченной ответственностью «Геодезия и кадастр»",                  # 6 KadInName
    "50-11-123",                                                                      # 7 KadInAtestat
    "+7 (495) 123-45-67",                                                             # 8 KadInTel
    "143000, Московская область, г. Одинцово, ул. Маршала Жукова, д. 5, оф. 12; "
    "petrov@geokad.ru",                                                               # 9 KadInAdres
    "ООО «Геодезия и кадастр»",                                                       # 10 KadInNameS
    "Петров Сергей Иванович",                                                         # 11 KadInFIO
    "petrov@geokad.ru",                                                               # 12 not used
    "Кадастровый инженер",                                                            # 13 Post
    "Кадастровый план территории от 12.02.2024 № КУВИ-001/2024-39578456",             # 14 KadPla
    "Ортофотоплан масштаба 1:2000, 2019 г.",                                          # 15 TopPlan
    "МСК-50, зона 2",                                                                 # 16 CK
]

SECTION_4 = ["#4", "1;Аппаратура геодезическая спутниковая EFT M4 GNSS, зав. № 1763;"
             "Свидетельство о поверке № С-ГСХ/15-02-2024/315221015, действительно до 14.02.2025",
             "2;Аппаратура геодезическая спутниковая EFT M4 GNSS, зав. № 1764;"
             "Свидетельство о поверке № С-ГСХ/15-02-2024/315221016, действительно до 14.02.2025",
             "3;Тахеометр электронный Leica TS06 plus, зав. № 1352667;"
             "Свидетельство о поверке № С-ВЯ/20-03-2024/325511207, действительно до 19.03.2025", "#"]
SECTION_5 = ["#5", "1;50:20:0030405:123;50:20:0030405:456", "2;50:20:0030405:77;-", "#"]
# Field 4: a leading "=2" asks for the elongated lot's formula.
SECTION_6 = ["#6", "1;:ЗУ1;800;=2*0,10*28,28*1,04=±6", "2;:ЗУ2;400;=3,5*0,10*20,00=±7",
             "3;50:20:0030405:123;1200;=3,5*0,10*34,64=±12", "#"]
SECTION_7 = ["#7", "1;:ЗУ1;н1-н4;Метод спутниковых геодезических измерений (определений)",
             "2;:ЗУ2;н4-н6, н2;Метод спутниковых геодезических измерений (определений)",
             "3;50:20:0030405:123;1-4, н7;Аналитический метод", "#"]
# Field 5: "-" where no accuracy is calculated.
SECTION_8 = ["#8", "1;:ЗУ1;:ЗУ1/чзу1;150;=3,5*0,10*12,25=±4",
             "2;50:20:0030405:123;50:20:0030405:123/1;60;=2*0,10*7,75*1,10=±2",
             "3;:ЗУ2;:ЗУ2/чзу1;25;-", "#"]
SECTION_9 = ["#9", "1;Копия свидетельства о поверке спутниковой аппаратуры;2",
             "2;Копия выписки из ЕГРН на земельный участок 50:20:0030405:123;4",
             "3;Схема расположения земельных участков на кадастровом плане территории;1", "#"]
SECTION_10 = ["#10", "1;Кадастровый план территории;от 12.02.2024 № КУВИ-001/2024-39578456",
              "2;Выписка из ЕГРН об объекте недвижимости;от 01.03.2024 № КУВИ-001/2024-51234567",
              "3;Решение собственника о разделе земельного участка;от 15.01.2024 б/н", "#"]

CELL_SECTIONS = [
    "#11", ":ЗУ1",
    "н1;472315,42;2186904,17;0,10;Металлический штырь",
    "н2;472338,05;2186951,63;0,10;Металлический штырь",
    "н3;472313,91;2186962,88;0,10;Деревянный столб",
    "н4;472291,27;2186915,40;0,10;-",
    "н1;472315,42;2186904,17;0,10;Металлический штырь",
    "#",
    "#12", ":ЗУ1",
    "н1;н2;52,47;По забору", "н2;н3;26,61;По забору", "н3;н4;52,52;По меже",
    "н4;н1;26,52;По стене нежилого строения",
    "#",
    "#13", ":ЗУ1", ":ЗУ1/чзу1",
    "1;472320,00;2186910,00;0,10", "2;472325,10;2186921,37;0,10", "3;472315,22;2186926,02;0,10",
    "1;472320,00;2186910,00;0,10",
    "#",
    "#14", ":ЗУ1",
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая",
    "Земли населенных пунктов",
    "Для индивидуального жилищного строительства",
    "800 ± 6",
    "400; 1500",
    "50:20:0030405:77",
    "-",
    "Московская область, Одинцовский городской округ, д. Ивановка",
    "Земли населенных пунктов",
    "Для ведения личного подсобного хозяйства",
    "400 ± 7",
    "300; 5000",
    "50:20:0030405:77",
    "Доступ обеспечен через земли общего пользования",
    "#",
    "#15", ":ЗУ1",
    "1;:ЗУ1/чзу1;150 ± 4;Охранная зона ВЛ-0,4 кВ",
    "2;:ЗУ1/чзу2;30 ± 2;Часть для обеспечения прохода к :ЗУ2",
    "#",
    "#31", "50:20:0030405:123",
    "1;472410,11;2186802,35;472410,05;2186802,41;0,10;Металлический штырь",
    "2;472436,77;2186845,90;472436,80;2186845,86;0,10;Металлический штырь",
    "3;472405,02;2186866,13;472405,02;2186866,13;0,10;Деревянный столб",
    "4;472378,55;2186823,48;472378,60;2186823,52;0,10;-",
    "н7;-;-;472394,30;2186812,90;0,10;Металлический штырь",
    "1;472410,11;2186802,35;472410,05;2186802,41;0,10;Металлический штырь",
    "#",
    "#32", "50:20:0030405:123",
    "1;2;51,33;По забору", "2;3;37,79;По забору", "3;4;50,19;По меже", "4;н7;18,98;По меже",
    "н7;1;18,94;По стене гаража",
    "#",
    "#33", "50:20:0030405:123", "50:20:0030405:123/1",
    "1;472420,00;2186820,00;0,10;-", "2;472426,10;2186831,37;0,10;-", "3;472421,22;2186836,02;0,10;-",
    "1;472420,00;2186820,00;0,10;-",
    "#",
    "#34", "50:20:0030405:123",
    "1190",
    "1200 ± 12",
    "10",
    "400; 1500",
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, земельный участок 12",
    "Граница уточнена по ограждению, существующему на местности более 15 лет",
    "#",
    "#35", "50:20:0030405:123",
    "1;50:20:0030405:123/1;60;±2;Охранная зона газопровода низкого давления",
    "#",
    "#36", "50:20:0030405:77",
    "1;50:20:0030405:77/1;Охранная зона ВЛ-0,4 кВ",
    "2;50:20:0030405:77/2;Публичный сервитут для размещения газопровода",
    "#",
]

CLOSING_DATA = [
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, земельный участок 10",
    "Межевой план подготовлен в связи с образованием двух земельных участков путем раздела земельного "
    "участка с кадастровым номером 50:20:0030405:77 и уточнением местоположения границ земельного участка "
    "с кадастровым номером 50:20:0030405:123. Местоположение уточненных границ определено по ограждениям, "
    "существующим на местности более 15 лет; площадь уточняемого земельного участка увеличилась на 10 кв. м, "
    "что не превышает предельного минимального размера. Пересечений с границами смежных земельных участков "
    "не выявлено.",
]

PLAN_TEXT_DATA = (GENERAL_DATA + SECTION_4 + SECTION_5 + SECTION_6 + SECTION_7 + SECTION_8 + SECTION_9
                  + SECTION_10 + CELL_SECTIONS + CLOSING_DATA)
# The short variant's own layout: no section 9, nothing after section 10.
PLAN_TEXT_SHORT_DATA = GENERAL_DATA + SECTION_4 + SECTION_5 + SECTION_6 + SECTION_7 + SECTION_8 + SECTION_10

GENERAL_BOOKMARKS = ["ViewWorkText", "AddressLot", "KadUses", "UsesPod", "KadInName", "KadInAtestat", "KadInTel",
                     "KadInAdres", "KadInNameS", "KadInFIO", "Post", "KadPla", "TopPlan", "CK"]
CLOSING_BOOKMARKS = ["KadNumberLotExist", "AddressLotExist", "Conclusion"]


def count_tables(body):
    return sum(fragment.count("<w:tbl>") for fragment in body)


def make_plan_text(out_dir):
    bm = ox.Bookmarks()
    body = general_part(bm) + source_data(bm) + new_lots() + refined_lot() + changed_lot_and_conclusion(bm)
    if count_tables(body) != 36:
        raise AssertionError("the plan text needs 36 tables, has %d" % count_tables(body))
    if sorted(bm.names) != sorted(GENERAL_BOOKMARKS + CLOSING_BOOKMARKS):
        raise AssertionError("bookmark set differs: %r" % bm.names)
    ox.write_package(os.path.join(out_dir, "plan_text.doc"), "Межевой план. Текстовая часть", body)
    if any(line.startswith("#") for line in GENERAL_DATA) or len(GENERAL_DATA) != 16:
        raise AssertionError("the general information is 16 plain lines")
    ox.write_data(os.path.join(out_dir, "plan_text.txt"), PLAN_TEXT_DATA)


def make_plan_text_short(out_dir):
    bm = ox.Bookmarks()
    body = general_part(bm) + source_data(bm)
    body.append(heading("Заключение кадастрового инженера"))
    body.append(ox.para(align="both", indent_first=709))
    body.extend(ox.signature_block())
    if count_tables(body) != 10:
        raise AssertionError("the short plan text has 10 tables, has %d" % count_tables(body))
    if sorted(bm.names) != sorted(GENERAL_BOOKMARKS):
        raise AssertionError("bookmark set differs: %r" % bm.names)
    ox.write_package(os.path.join(out_dir, "plan_text_short.doc"), "Межевой план. Текстовая часть", body)
    ox.write_data(os.path.join(out_dir, "plan_text_short.txt"), PLAN_TEXT_SHORT_DATA)


EXAMPLES = {
    "plan_text": make_plan_text,
    "plan_text_short": make_plan_text_short,
}


def main():
    return ox.generate(EXAMPLES)


if __name__ == "__main__":
    sys.exit(main())
