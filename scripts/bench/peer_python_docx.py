#!/usr/bin/python3
"""Benchmark peer: python-docx appends one row a record to the record table and fills it.

    peer_python_docx.py TEMPLATE.doc DATA.txt OUT.docx

DATA.txt is the record-table case's data file (Windows-1251): its "#1" section's records, five
fields each, go into the template's second table, as fill-row-sections puts them.
"""
import sys

import docx

template, data, out = sys.argv[1:]
with open(data, "rb") as f:
    lines = f.read().decode("cp1251").split("\r\n")
records = []
for line in lines[1:]:
    if line.startswith("#"):
        break
    records.append(line.split(";"))
document = docx.Document(template)
table = document.tables[1]
for fields in records:
    cells = table.add_row().cells
    for cell, value in zip(cells, fields):
        cell.text = value
document.save(out)
