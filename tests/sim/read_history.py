"""Reads a history file with the csv module and prints how many rows follow the header."""
import csv
import sys

HEADER = ["Event", "Day", "Drawn", "Opened", "Outcome", "File", "Run length", "Day total", "Band"]

with open(sys.argv[1], newline="", encoding="utf-8-sig") as file:
    rows = list(csv.reader(file))
if rows[0] != HEADER:
    sys.exit("header %r" % rows[0])
for row in rows[1:]:
    if len(row) != len(HEADER):
        sys.exit("row %r" % row)
print(len(rows) - 1)
