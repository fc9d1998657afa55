#!/usr/bin/python3
"""Yardstick: Python's zipfile reads every entry of a package and deflates it anew at its default level.

    rezip.py IN.docx OUT.docx
"""
import sys
import zipfile

source, target = sys.argv[1:]
with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
    for info in zin.infolist():
        zout.writestr(info.filename, zin.read(info.filename))
