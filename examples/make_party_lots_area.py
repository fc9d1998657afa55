#!/usr/bin/env python3
"""Generate the examples of the party-details, lot-sections and lot-area programs.

Run from anywhere:  python3 examples/make_party_lots_area.py

Writes, each a template (OOXML package despite the .doc name) and its data
file (Windows-1251, CRLF):
  party_details_lot/party_details_lot.doc, .txt   fill-party-details-lot,
                                                  an individual with SNILS
  party_details/party_details.doc, .txt           fill-party-details,
                                                  an organisation
  party_details/party_details_individual.doc, .txt
                                                  fill-party-details, an individual
                                                  with an identity document and address
  lot_sections/lot_sections.doc, .txt             fill-lot-sections
  lot_sections_short/lot_sections_short.doc, .txt fill-lot-sections-short
  area_accuracy/area_accuracy.doc, .txt           fill-area-accuracy

The output is deterministic (fixed zip timestamps), as with make_examples.py,
whose building blocks this script uses.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_examples as ox  # noqa: E402

HERE = ox.HERE
W = ox.TEXT_W
GREY = "D9D9D9"


# --------------------------------------------------------------------------
# Shared pieces
# --------------------------------------------------------------------------

def caption(text):
    """A bold caption standing before a table."""
    return ox.para(ox.run(text, bold=True), before=240, after=60, keep_next=True)


def gap():
    """A small empty paragraph between two tables (two tables side by side would merge)."""
    return ox.para(mark=dict(size=8))


def header_cells(titles, widths, size=20):
    return [ox.text_cell(t, w, bold=True, align="center", shade=GREY, size=size)
            for t, w in zip(titles, widths)]


def blank_cell(width, size=22):
    """An empty cell whose typed text will be centred and of the given size."""
    return ox.cell(ox.para(align="center", mark=dict(size=size)), width)


def record_table(titles, widths, numbered=True, size=22):
    """A record table: a header row, a row of column numbers, the empty row for the first record
    (its typed text centred, of the given size)."""
    rows = [ox.row(header_cells(titles, widths, size=min(20, size)), header=True)]
    if numbered:
        rows.append(ox.row([ox.text_cell(str(i + 1), w, align="center", size=18)
                            for i, w in enumerate(widths)]))
    rows.append(ox.row([blank_cell(w, size) for w in widths]))
    return ox.table(widths, rows)


def value_table(bm, items, label_width=4300):
    """Label | value rows; a value cell holds a bookmark (name) or a fixed text (str in a tuple)."""
    value_width = W - label_width
    rows = []
    for label, value in items:
        if isinstance(value, tuple):
            rows.append(ox.row([ox.text_cell(label, label_width, bold=True),
                                ox.text_cell(value[0], value_width)]))
        else:
            rows.append(ox.row([ox.text_cell(label, label_width, bold=True),
                                ox.cell(ox.para(bm(value)), value_width)]))
    return ox.table([label_width, value_width], rows)


def heading_table(label):
    """A one-row table whose second cell takes a section's heading line."""
    a = 4300
    return ox.table([a, W - a], [ox.row([ox.text_cell(label, a, bold=True, shade=GREY),
                                         blank_cell(W - a, size=24)])])


def check_bookmarks(bm, expected, what):
    if sorted(bm.names) != sorted(expected):
        raise AssertionError("%s: bookmark set differs: %r" % (what, sorted(set(bm.names) ^ set(expected))))


def count_tables(body):
    return sum(fragment.count("<w:tbl>") for fragment in body)


# --------------------------------------------------------------------------
# Party details: fill-party-details-lot and fill-party-details
# --------------------------------------------------------------------------

ENGINEER = [
    "Общество с ограниченной ответственностью «Геодезия и кадастр»",            # KadInName
    "50-11-123",                                                                # KadInAtestat
    "+7 (495) 123-45-67",                                                       # KadInTel
    "143000, Московская область, г. Одинцово, ул. Маршала Жукова, д. 5, оф. 12, petrov@geokad.ru",  # KadInAdres
    "ООО «Геодезия и кадастр»",                                                 # KadInNameS
    "Петров Сергей Иванович",                                                   # KadInFIO
    "12345",                                                                    # KadInNReg
    "987-654-321 00",                                                           # KadInSNILS
    "Ассоциация СРО «Объединение кадастровых инженеров»",                       # KadInSRO
]

SURVEY = [
    "15.03.2024",                                                               # not used
    "Кадастровый инженер",                                                      # Post
    "Кадастровый план территории от 01.02.2024 № КУВИ-001/2024-12345678",       # KadPla
    "Топографический план М 1:500, ООО «Геодезия и кадастр», 2023 г.",          # TopPlan
    "МСК-50, зона 2",                                                           # CK
]

PARTY_SECTIONS = [
    "#10",
    "1;Выписка из ЕГРН об объекте недвижимости;КУВИ-001/2024-23456789;05.02.2024;"
    "Управление Росреестра по Московской области",
    "2;Кадастровый план территории;КУВИ-001/2024-12345678;01.02.2024;"
    "Управление Росреестра по Московской области;на 14 л.",
    "#11",                      # ends section 10 and opens section 11
    "1;Ивановка, пирамида;ГГС 3 класса;472310,15;2186900,42;сохранился;сохранился;сохранилась;10.03.2024",
    "2;Луговая, сигнал;ГГС 4 класса;471905,33;2187420,18;утрачен;сохранился;сохранилась;10.03.2024",
    "#",
    "#12",
    "1;Аппаратура геодезическая спутниковая Trimble R8s;рег. № 56247-14;"
    "свидетельство о поверке № С-ГСХ/12-05-2023/254871, действительно до 11.05.2024",
    "2;Тахеометр электронный Leica TS07;рег. № 66214-16;"
    "свидетельство о поверке № С-ГСХ/20-06-2023/262114, действительно до 19.06.2024",
    "#",
]


def party_lines(lot_lines, party):
    """The data file of fill-party-details(-lot) for a party (kind, name, A, B)."""
    lines = ["Межевой план"]
    if lot_lines:
        lines.append("50:20:0030405:123")                                         # KadNumLot5
    lines += [
        "уточнением местоположения границ и (или) площади земельного участка "
        "с кадастровым номером 50:20:0030405:123",                               # ViewWorkText
        "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, з/у 12",  # AddressLot
    ]
    lines += party                                                                 # kind, name, A, B
    lines.append("143050, Московская область, д. Ивановка, ул. Луговая, д. 12, ivanov@mail.ru")  # UsesPod
    lines += ENGINEER + SURVEY
    if lot_lines:
        lines += ["1200", "1200 ± 12"]                                            # not used, AreaLot_
    return lines + PARTY_SECTIONS


PARTY_BOOKMARKS = ["ViewWorkText", "AddressLot", "KadUses", "SNILS", "UsesDoc", "UsesAdr", "Uses",
                   "UsesINN", "UsesOGRN", "UsesPod", "KadInName", "KadInAtestat", "KadInTel",
                   "KadInAdres", "KadInNameS", "KadInFIO", "KadInNReg", "KadInSNILS", "KadInSRO",
                   "Post", "KadPla", "TopPlan", "CK"]


def party_body(bm, lot_lines):
    a = 4600
    b = W - a

    def section_row(text):
        return ox.row([ox.text_cell(text, W, bold=True, span=2, shade=GREY)])

    def item(label, name):
        return ox.row([ox.text_cell(label, a), ox.cell(ox.para(bm(name)), b)])

    body = [
        ox.para(ox.run("Межевой план"), style="Title"),
        ox.para(ox.run("Общие сведения о кадастровых работах", bold=True), align="center", after=240),
    ]
    rows = [
        section_row("1. Межевой план подготовлен в результате выполнения кадастровых работ в связи с:"),
        ox.row([ox.cell(ox.para(bm("ViewWorkText")), W, span=2)]),
        item("Адрес (местоположение) земельного участка", "AddressLot"),
    ]
    if lot_lines:
        rows.append(item("Кадастровый номер земельного участка", "KadNumLot5"))
    rows += [
        section_row("2. Сведения о заказчике кадастровых работ:"),
        ox.row([ox.text_cell("физическое лицо:", W, span=2, align="center")]),
        item("Фамилия, имя, отчество (последнее — при наличии)", "KadUses"),
        item("Страховой номер индивидуального лицевого счета", "SNILS"),
        item("Документ, удостоверяющий личность", "UsesDoc"),
        item("Адрес постоянного места жительства", "UsesAdr"),
        ox.row([ox.text_cell("юридическое лицо:", W, span=2, align="center")]),
        item("Полное наименование", "Uses"),
        item("Идентификационный номер налогоплательщика", "UsesINN"),
        item("Основной государственный регистрационный номер", "UsesOGRN"),
        item("Почтовый адрес и адрес электронной почты для связи с заказчиком", "UsesPod"),
        section_row("3. Сведения о кадастровом инженере:"),
        item("Фамилия, имя, отчество (последнее — при наличии)", "KadInFIO"),
        item("Должность", "Post"),
        item("Страховой номер индивидуального лицевого счета", "KadInSNILS"),
        item("Номер квалификационного аттестата", "KadInAtestat"),
        item("Номер регистрации в государственном реестре лиц, осуществляющих кадастровую деятельность",
             "KadInNReg"),
        item("Контактный телефон", "KadInTel"),
        item("Почтовый адрес и адрес электронной почты", "KadInAdres"),
        item("Наименование саморегулируемой организации кадастровых инженеров", "KadInSRO"),
        item("Наименование юридического лица, работником которого является кадастровый инженер",
             "KadInName"),
        item("Сокращенное наименование юридического лица", "KadInNameS"),
    ]
    body.append(ox.table([a, b], rows))                                   # table 1

    body.append(ox.para(ox.run("Исходные данные"), style="Heading1"))
    # The values go in after the labels and take their formatting, so the labels are plain.
    body.append(ox.para(ox.run("Сведения о кадастровом плане территории: "), bm("KadPla"),
                        align="both", after=60))
    body.append(ox.para(ox.run("Картографическая основа: "), bm("TopPlan"), align="both", after=60))
    body.append(ox.para(ox.run("Система координат: "), bm("CK"), after=60))
    if lot_lines:
        body.append(ox.para(ox.run("Площадь земельного участка, кв. м: "), bm("AreaLot_"), after=60))

    body.append(caption("1. Перечень документов, использованных при подготовке межевого плана"))
    w2 = [500, 2500, 1900, 1300, 2155, 1000]
    body.append(record_table(["№ п/п", "Наименование документа", "Номер документа", "Дата документа",
                              "Орган, выдавший документ", "Примечание"], w2))          # table 2

    body.append(caption("2. Сведения о геодезической основе, использованной при подготовке межевого плана"))
    w3 = [400, 1700, 1000, 1150, 1150, 1000, 1000, 1000, 955]
    body.append(record_table(["№ п/п", "Название пункта и тип знака геодезической сети",
                              "Класс геодезической сети", "X, м", "Y, м", "Состояние наружного знака",
                              "Состояние центра пункта", "Состояние марки", "Дата обследования"],
                             w3, size=16))                                          # table 3

    body.append(caption("3. Сведения о средствах измерений"))
    w4 = [600, 3200, 1800, 3755]
    body.append(record_table(["№ п/п", "Наименование прибора (инструмента, аппаратуры)",
                              "Сведения об утверждении типа средств измерений",
                              "Реквизиты свидетельства о поверке прибора"], w4))      # table 4
    body.extend(ox.signature_block())
    return body


def make_party(out_dir, name, lot_lines, party):
    bm = ox.Bookmarks()
    body = party_body(bm, lot_lines)
    check_bookmarks(bm, PARTY_BOOKMARKS + (["KadNumLot5", "AreaLot_"] if lot_lines else []), name)
    if count_tables(body) != 4:
        raise AssertionError("%s: four tables expected" % name)
    ox.write_package(os.path.join(out_dir, name + ".doc"), "Межевой план. Общие сведения", body)
    ox.write_data(os.path.join(out_dir, name + ".txt"), party_lines(lot_lines, party))


INDIVIDUAL_BY_SNILS = ["1", "Иванов Иван Иванович", "123-456-789 01", ""]
INDIVIDUAL_BY_DOCUMENT = ["1", "Смирнова Ольга Петровна",
                          "паспорт гражданина Российской Федерации серия 46 12 № 345678, "
                          "выдан ТП УФМС России по Московской области 14.06.2012",
                          "143050, Московская область, Одинцовский городской округ, д. Ивановка, "
                          "ул. Луговая, д. 12"]
ORGANISATION = ["2", "Общество с ограниченной ответственностью «Вектор-Строй»", "5032000123",
                "1025003000456"]


# --------------------------------------------------------------------------
# Lot sections: fill-lot-sections and fill-lot-sections-short (one data layout)
# --------------------------------------------------------------------------

LOT_SECTIONS_DATA = [
    "Описание местоположения",                                                  # 1 not used
    ":ЗУ1",                                                                     # 2 NameLot..NameLot4
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, з/у 12",  # 3 AddressLot..5
    "для индивидуального жилищного строительства",                              # 4 KadUses, KadUses2
    "Земли населенных пунктов",                                                 # 5 UsesPod
    "Общество с ограниченной ответственностью «Геодезия и кадастр»",            # 6 KadInName
    "50-11-123",                                                                # 7 KadInAtestat
    "1155032001234",                                                            # 8 OGRN
    "143000, Московская область, г. Одинцово, ул. Маршала Жукова, д. 5, оф. 12",  # 9 KadInAdres
    "+7 (495) 123-45-67",                                                       # 10 not used
    "Петров Сергей Иванович",                                                   # 11 KadInFIO
    "petrov@geokad.ru",                                                         # 12 not used
    "Кадастровый инженер",                                                      # 13 Post
    "123-456-789 01",                                                           # 14 not used
    "15.03.2024",                                                               # 15 not used
    "МСК-50",                                                                   # 16 not used
    "Метод спутниковых геодезических измерений (определений)",                  # 17 not used
    "1200 ± 12",                                                                # 18 AreaLot
    "4",                                                                        # 19 not used
    "12",                                                                       # 20 deltaP
    "#7",                                                                       # 21: section 7
    "МСК-50, зона 2",                                                           # heading line
    "н1;472315,42;2186904,17;0,10;металлический штырь;Метод спутниковых геодезических измерений",
    "н2;472338,05;2186951,63;0,10;металлический штырь;Метод спутниковых геодезических измерений",
    "н3;472313,91;2186962,88;0,10;деревянный столб;Метод спутниковых геодезических измерений",
    "н4;472291,27;2186915,40;0,10;металлический штырь;Метод спутниковых геодезических измерений",
    "н1;472315,42;2186904,17;0,10;металлический штырь;Метод спутниковых геодезических измерений",
    "#8",                                                                       # ends 7, opens 8
    "н1;н2;52,51",
    "н2;н3;26,74",
    "н3;н4;52,41",
    "н4;н1;26,78",
    "#",
    "#9",
    ":ЗУ1/чзу1",                                                                # heading line
    "н5;472320,10;2186915,00;0,10;Метод спутниковых геодезических измерений;"
    "Mt = 0,10;закрепление отсутствует",
    "н6;472327,84;2186931,25;0,10;Метод спутниковых геодезических измерений;"
    "Mt = 0,10;закрепление отсутствует",
    "#",
    "#10",
    "н5;н6;18,00;по оси воздушной линии электропередачи",
    "н6;н5;18,00;по границе охранной зоны",
    "#",
]

LOT_SECTIONS_BOOKMARKS = ["NameLot", "NameLot2", "NameLot3", "NameLot4", "AddressLot", "AddressLot2",
                          "AddressLot3", "AddressLot4", "AddressLot5", "KadUses", "KadUses2", "UsesPod",
                          "KadInName", "KadInAtestat", "OGRN", "KadInAdres", "KadInFIO", "Post",
                          "AreaLot", "deltaP"]

POINT_COLUMNS = ["Обозначение характерной точки", "X, м", "Y, м",
                 "Средняя квадратическая погрешность положения характерной точки (Mt), м",
                 "Описание закрепления точки", "Метод определения координат"]
POINT_WIDTHS5 = [1700, 1700, 1700, 2055, 2200]
POINT_WIDTHS6 = [1300, 1450, 1450, 1700, 1655, 1800]
BORDER3 = (["от т.", "до т.", "Горизонтальное проложение (S), м"], [2400, 2400, 4555])
PART_POINTS7 = (["Обозначение характерной точки", "X, м", "Y, м", "Mt, м", "Метод определения координат",
                 "Формула расчета Mt", "Описание закрепления точки"],
                [1000, 1350, 1350, 800, 1900, 1300, 1655])
BORDER4 = (["от т.", "до т.", "Горизонтальное проложение (S), м", "Описание прохождения части границы"],
           [1300, 1300, 2100, 4655])


def lot_title(bm):
    return [
        ox.para(ox.run("Описание местоположения границ земельного участка"), style="Title"),
        ox.para(ox.run("Земельный участок ", bold=True, size=26), bm("NameLot"), align="center",
                mark=dict(bold=True, size=26)),
        ox.para(ox.run("Адрес (местоположение): "), bm("AddressLot"), align="center", after=240),
    ]


def lot_general(bm):
    return [
        ox.para(ox.run("Раздел 1. Сведения о земельном участке"), style="Heading1"),
        value_table(bm, [("Обозначение земельного участка", "NameLot2"),
                         ("Адрес (местоположение)", "AddressLot2"),
                         ("Категория земель", "UsesPod"),
                         ("Вид разрешенного использования", "KadUses"),
                         ("Площадь земельного участка, кв. м", "AreaLot"),
                         ("Предельная допустимая погрешность определения площади (ΔP), кв. м", "deltaP")]),
        ox.para(ox.run("Раздел 2. Сведения о кадастровом инженере"), style="Heading1"),
        value_table(bm, [("Фамилия, имя, отчество", "KadInFIO"),
                         ("Должность", "Post"),
                         ("Номер квалификационного аттестата", "KadInAtestat"),
                         ("Наименование юридического лица", "KadInName"),
                         ("ОГРН юридического лица", "OGRN"),
                         ("Почтовый адрес", "KadInAdres")]),
    ]


def lot_sections_body(bm):
    """fill-lot-sections: eighteen tables; sections into 7/9, 12, 13/15 and 18."""
    body = lot_title(bm) + lot_general(bm)                                          # tables 1, 2
    body.append(ox.para(ox.run("Раздел 3. Сведения о выполненных измерениях"), style="Heading1"))
    body.append(caption("Сведения о геодезической основе"))
    g = [600, 3355, 1800, 1800, 1800]
    body.append(ox.table(g, [
        ox.row(header_cells(["№ п/п", "Название пункта и тип знака", "Класс сети", "X, м", "Y, м"], g),
               header=True),
        ox.row([ox.text_cell(t, w, align="center", size=22) for t, w in
                zip(["1", "Ивановка, пирамида", "ГГС 3 класса", "472310,15", "2186900,42"], g)]),
        ox.row([ox.text_cell(t, w, align="center", size=22) for t, w in
                zip(["2", "Луговая, сигнал", "ГГС 4 класса", "471905,33", "2187420,18"], g)]),
    ]))                                                                             # table 3
    body.append(caption("Сведения о средствах измерений"))
    m = [600, 4000, 4755]
    body.append(ox.table(m, [
        ox.row(header_cells(["№ п/п", "Наименование прибора", "Реквизиты свидетельства о поверке"], m),
               header=True),
        ox.row([ox.text_cell(t, w, align="center", size=22) for t, w in
                zip(["1", "Trimble R8s", "№ С-ГСХ/12-05-2023/254871 до 11.05.2024"], m)]),
    ]))                                                                             # table 4
    body.append(ox.para(ox.run("Раздел 4. Сведения о местоположении границ земельного участка"),
                        style="Heading1"))
    body.append(value_table(bm, [("Обозначение земельного участка", "NameLot3"),
                                 ("Адрес (местоположение)", "AddressLot3")]))        # table 5
    body.append(gap())
    body.append(value_table(bm, [("Вид разрешенного использования", "KadUses2"),
                                 ("Адрес (местоположение)", "AddressLot4")]))        # table 6
    body.append(caption("1. Сведения о характерных точках границ земельного участка"))
    body.append(heading_table("Система координат"))                                 # table 7
    body.append(gap())
    body.append(value_table(bm, [("Метод определения координат",
                                  ("Метод спутниковых геодезических измерений (определений)",))]))  # table 8
    body.append(gap())
    body.append(record_table(POINT_COLUMNS[:5], POINT_WIDTHS5))                     # table 9
    body.append(caption("2. Сведения о частях границ земельного участка"))
    body.append(value_table(bm, [("Обозначение земельного участка", "NameLot4")]))  # table 10
    body.append(gap())
    body.append(value_table(bm, [("Адрес (местоположение)", "AddressLot5")]))       # table 11
    body.append(gap())
    body.append(record_table(*BORDER3))                                             # table 12
    body.append(ox.para(ox.run("Раздел 5. Сведения о частях земельного участка"), style="Heading1"))
    body.append(caption("1. Сведения о характерных точках границ части земельного участка"))
    body.append(heading_table("Учетный номер (обозначение) части"))                 # table 13
    body.append(gap())
    body.append(value_table(bm, [("Содержание ограничения (обременения)",
                                  ("Охранная зона воздушной линии электропередачи 10 кВ",))]))  # table 14
    body.append(gap())
    body.append(record_table(*PART_POINTS7, size=18))                               # table 15
    body.append(caption("2. Сведения о частях границ части земельного участка"))
    body.append(value_table(bm, [("Система координат", ("МСК-50, зона 2",))]))      # table 16
    body.append(gap())
    body.append(value_table(bm, [("Метод определения горизонтальных проложений",
                                  ("Вычисление по координатам",))]))                # table 17
    body.append(gap())
    body.append(record_table(*BORDER4))                                             # table 18
    body.extend(ox.signature_block())
    return body


def lot_sections_short_body(bm):
    """fill-lot-sections-short: ten tables; sections into 3/5, 7/9 and 10."""
    body = lot_title(bm) + lot_general(bm)                                          # tables 1, 2
    body.append(ox.para(ox.run("Раздел 3. Сведения о местоположении границ земельного участка"),
                        style="Heading1"))
    body.append(caption("1. Сведения о характерных точках границ земельного участка"))
    body.append(heading_table("Система координат"))                                 # table 3
    body.append(gap())
    body.append(value_table(bm, [("Обозначение земельного участка", "NameLot3"),
                                 ("Адрес (местоположение)", "AddressLot3")]))        # table 4
    body.append(gap())
    body.append(record_table(POINT_COLUMNS, POINT_WIDTHS6, size=18))                # table 5
    body.append(ox.para(ox.run("Раздел 4. Сведения о частях земельного участка"), style="Heading1"))
    body.append(value_table(bm, [("Вид разрешенного использования", "KadUses2"),
                                 ("Адрес (местоположение)", "AddressLot4")]))        # table 6
    body.append(caption("1. Сведения о характерных точках границ части земельного участка"))
    body.append(heading_table("Учетный номер (обозначение) части"))                 # table 7
    body.append(gap())
    body.append(value_table(bm, [("Обозначение земельного участка", "NameLot4"),
                                 ("Адрес (местоположение)", "AddressLot5")]))        # table 8
    body.append(gap())
    body.append(record_table(*PART_POINTS7, size=18))                               # table 9
    body.append(caption("2. Сведения о частях границ части земельного участка"))
    body.append(record_table(*BORDER4))                                             # table 10
    body.extend(ox.signature_block())
    return body


def make_lot_sections(out_dir, name, make_body, tables):
    bm = ox.Bookmarks()
    body = make_body(bm)
    check_bookmarks(bm, LOT_SECTIONS_BOOKMARKS, name)
    if count_tables(body) != tables:
        raise AssertionError("%s: %d tables expected, not %d" % (name, tables, count_tables(body)))
    ox.write_package(os.path.join(out_dir, name + ".doc"),
                     "Описание местоположения границ земельного участка", body)
    ox.write_data(os.path.join(out_dir, name + ".txt"), LOT_SECTIONS_DATA)


# --------------------------------------------------------------------------
# Lot area: fill-area-accuracy
# --------------------------------------------------------------------------

AREA_DATA = [
    "Сведения о площади",                                                       # 1 not used
    "Московская область, Одинцовский городской округ, д. Ивановка, ул. Луговая, з/у 12",  # 2 AddressLot
    "для индивидуального жилищного строительства",                              # 3 KadUses
    "Земли населенных пунктов",                                                 # 4 UsesPod
    "Общество с ограниченной ответственностью «Геодезия и кадастр»",            # 5 KadInName
    "50-11-123",                                                                # 6 KadInAtestat
    "+7 (495) 123-45-67",                                                       # 7 KadInTel
    "143000, Московская область, г. Одинцово, ул. Маршала Жукова, д. 5, оф. 12",  # 8 KadInAdres
    "ООО «Геодезия и кадастр»",                                                 # 9 KadInNameS
    "Петров Сергей Иванович",                                                   # 10 KadInFIO
    "123-456-789 01",                                                           # 11 not used
    "Кадастровый инженер",                                                      # 12 Post
    "Кадастровый план территории от 01.02.2024 № КУВИ-001/2024-12345678",       # 13 KadPla
    "Топографический план М 1:500, 2023 г.",                                    # 14 TopPlan
    "МСК-50, зона 2",                                                           # 15 CK
    "Метод спутниковых геодезических измерений (определений)",                  # 16 not used
    "1200",                                                                     # 17 AreaLot, AreaLot2, AreaLot_
    "0,10",                                                                     # 18 Mp, Mp_
    "12",                                                                       # 19 deltaP
    "#7",                                                                       # section 7
    "н1;472315,42;2186904,17",
    "н2;472338,05;2186951,63",
    "н3;472313,91;2186962,88",
    "н4;472291,27;2186915,40",
    "н1;472315,42;2186904,17",
    "#",
    "Формула",                                                                  # read, not used
    "н1–н4;Метод спутниковых геодезических измерений (определений);0,10",       # formula line
]

AREA_BOOKMARKS = ["AddressLot", "KadUses", "UsesPod", "KadInName", "KadInAtestat", "KadInTel",
                  "KadInAdres", "KadInNameS", "KadInFIO", "Post", "KadPla", "TopPlan", "CK",
                  "AreaLot", "AreaLot2", "AreaLot_", "Mp", "Mp_", "deltaP"]


def area_body(bm):
    body = [
        ox.para(ox.run("Сведения о площади земельного участка и точности ее определения"), style="Title"),
        ox.para(ox.run("Раздел 1. Общие сведения"), style="Heading1"),
        value_table(bm, [("Адрес (местоположение) земельного участка", "AddressLot"),
                         ("Вид разрешенного использования", "KadUses"),
                         ("Категория земель", "UsesPod")]),                          # table 1
        ox.para(ox.run("Раздел 2. Сведения о кадастровом инженере"), style="Heading1"),
        value_table(bm, [("Фамилия, имя, отчество", "KadInFIO"),
                         ("Должность", "Post"),
                         ("Номер квалификационного аттестата", "KadInAtestat"),
                         ("Контактный телефон", "KadInTel"),
                         ("Почтовый адрес", "KadInAdres"),
                         ("Наименование юридического лица", "KadInName"),
                         ("Сокращенное наименование юридического лица", "KadInNameS")]),  # table 2
        ox.para(ox.run("Раздел 3. Исходные данные"), style="Heading1"),
        value_table(bm, [("Сведения о кадастровом плане территории", "KadPla"),
                         ("Картографическая основа", "TopPlan"),
                         ("Система координат", "CK")]),                              # table 3
        ox.para(ox.run("Раздел 4. Сведения о площади земельного участка"), style="Heading1"),
        value_table(bm, [("Площадь земельного участка (P), кв. м", "AreaLot"),
                         ("Предельная допустимая погрешность определения площади (ΔP), кв. м", "deltaP"),
                         ("Средняя квадратическая погрешность положения характерных точек (Mt), м",
                          "Mp_")]),                                                  # table 4
        caption("Оценка расхождения площади"),
    ]
    c = [3100, 3100, W - 6200]
    body.append(ox.table(c, [
        ox.row(header_cells(["Площадь по сведениям ЕГРН, кв. м", "Площадь уточненная (P), кв. м",
                             "Оценка расхождения"], c), header=True),
        ox.row([ox.text_cell("1150", c[0], align="center"), ox.cell(ox.para(bm("AreaLot2"), align="center"), c[1]),
                ox.text_cell("не превышает 10 % площади по сведениям ЕГРН", c[2], align="center")]),
    ]))                                                                             # table 5
    body.append(caption("Сведения о характерных точках границ земельного участка"))
    p = [3100, 3100, W - 6200]
    body.append(ox.table(p, [
        ox.row(header_cells(["Обозначение характерной точки", "X, м", "Y, м"], p), header=True),
        ox.row([blank_cell(w) for w in p]),                                         # row 2: first record
    ]))                                                                             # table 6
    body.append(caption("Сведения о точности определения координат характерных точек"))
    f = [2200, 3900, W - 6100]
    # The formula row is inserted above the row that holds "Mp", under the header.
    body.append(ox.table(f, [
        ox.row(header_cells(["Обозначение характерных точек", "Метод определения координат",
                             "Формулы, примененные для расчета средней квадратической погрешности "
                             "положения характерных точек (Mt), м"], f), header=True),
        ox.row([ox.text_cell("Все точки", f[0], align="center", size=22),
                ox.text_cell("Средняя квадратическая погрешность, принятая для расчета ΔP (Mp), м",
                             f[1], size=22),
                ox.cell(ox.para(bm("Mp"), align="center", mark=dict(size=22)), f[2])]),
    ]))                                                                             # table 7
    body.append(ox.para(ox.run("Заключение кадастрового инженера"), style="Heading1"))
    body.append(ox.para(ox.run("Площадь земельного участка, определенная с учетом установленных "
                               "в соответствии с федеральным законом требований, составляет "),
                        bm("AreaLot_"), ox.run(" кв. м."), align="both", indent_first=709))
    body.extend(ox.signature_block())
    return body


def make_area(out_dir):
    bm = ox.Bookmarks()
    body = area_body(bm)
    check_bookmarks(bm, AREA_BOOKMARKS, "area_accuracy")
    if count_tables(body) != 7:
        raise AssertionError("area_accuracy: seven tables expected")
    ox.write_package(os.path.join(out_dir, "area_accuracy.doc"),
                     "Сведения о площади земельного участка", body)
    ox.write_data(os.path.join(out_dir, "area_accuracy.txt"), AREA_DATA)


# --------------------------------------------------------------------------

def folder(name):
    out_dir = os.path.join(HERE, name)
    os.makedirs(out_dir, exist_ok=True)
    print("wrote", os.path.relpath(out_dir, os.getcwd()))
    return out_dir


def main():
    make_party(folder("party_details_lot"), "party_details_lot", True, INDIVIDUAL_BY_SNILS)
    party_dir = folder("party_details")
    make_party(party_dir, "party_details", False, ORGANISATION)
    make_party(party_dir, "party_details_individual", False, INDIVIDUAL_BY_DOCUMENT)
    make_lot_sections(folder("lot_sections"), "lot_sections", lot_sections_body, 18)
    make_lot_sections(folder("lot_sections_short"), "lot_sections_short", lot_sections_short_body, 10)
    make_area(folder("area_accuracy"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
