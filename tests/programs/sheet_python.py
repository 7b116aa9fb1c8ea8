#!/usr/bin/env python3
"""Sheet files written by another program, and the export read back.

Writes sheet files with Python's csv writer (TAB, CR LF, code page 1251):
merged cells, fonts, borders, sizes in twips, with and without the five
extra columns; runs a program that opens them and writes what it reads;
then reads the sheet's export with Python's csv reader.

    sheet_python.py INTERPRETER   (the native runner)
"""
import csv
import os
import subprocess
import sys
import tempfile

COLUMNS = ["Номер", "Строка", "Колонка", "Значение", "ГорПоложение", "ВерПоложение", "Шрифт", "ШрифтНомер",
           "Жирный", "Курсив", "Подчеркнутый", "ЦветБукв", "ЦветФона", "РамкаСверху", "РамкаСнизу", "РамкаСлева",
           "РамкаСправа", "ЦветРамки", "Ширина", "Высота", "Верх", "Лево", "Формула", "РодСтрока", "РодКолонка", "Имя"]


def cell(row, column, value="", hor=1, vert=1, font="", size=8, bold=0, fore=0, back=0, borders=(0, 0, 0, 0),
         frame_colour=0, width=900, height=270, formula="", parent=(0, 0), extra=None):
    fields = [0, row, column, value, hor, vert, font, size, bold, 0, 0, fore, back, *borders, frame_colour,
              width, height, 0, 0, formula, parent[0], parent[1], "имя"]
    return fields + (extra or [])


def write_sheet(path, rows, columns, cells, extra_columns=False):
    """The first record is not read; the last gives rows and columns."""
    by_place = {(c[1], c[2]): c for c in cells}
    records = [cell(0, 0, "первая запись")]
    for r in range(1, rows + 1):
        for c in range(1, columns + 1):
            records.append(by_place.get((r, c), cell(r, c)))
    last = records.pop()  # the cell (rows, columns): it must stay the last record
    # The other cells in any order.
    records = records[:1] + list(reversed(records[1:])) + [last]
    with open(path, "w", encoding="cp1251", newline="") as f:
        w = csv.writer(f, delimiter="\t", lineterminator="\r\n", quoting=csv.QUOTE_NONE, escapechar=None)
        w.writerow(COLUMNS + (["ЦветСверху", "ЦветСнизу", "ЦветСлева", "ЦветСправа", "Строк"]
                              if extra_columns else []))
        for n, rec in enumerate(records, 1):
            rec[0] = n
            w.writerow(rec)


PROGRAM = """Действие Начало().
    пс = Символ(13) & Символ(10).
    Л Это Модуль("Лист").
    р = "1 " & Л:Открыть("merged.sht") & " " & Л:КоличествоСтрок() & " " & Л:КоличествоКолонок() & пс.
    р = р & "2 " & Л:Получить(1; 1) & "|" & Л:Шрифт(1; 1) & "|" & Л:РазмерШрифта(1; 1) & "|" & Л:Жирный(1; 1) & "|" & Л:ГорПоложение(1; 1) & пс.
    р = р & "3 " & Л:ШиринаЯчейки(1; 1) & " " & Л:ШиринаЯчейки(1; 2) & " " & Л:ЛевоЯчейки(1; 3) & " " & Л:ВысотаЯчейки(2; 1) & " " & Л:ВерхЯчейки(3; 1) & пс.
    р = р & "4 " & Л:ЛинияСверху(2; 2) & " " & Л:ЛинияСнизу(2; 2) & " " & Л:ЛинияСлева(2; 2) & " " & Л:ЛинияСправа(2; 2) & " " & Л:ЦветЛиний(2; 2) & " " & Л:ЦветФона(2; 2) & " " & Л:ЦветБукв(2; 2) & пс.
    р = р & "5 " & Л:Формула(3; 3) & " " & Л:Получить(3; 3) & " " & Л:Получить(2; 3) & пс.
    р = р & "6 " & Л:Открыть("wide.sht") & " " & Л:Перенос(1; 1) & " " & Л:Получить(1; 2) & пс.
    р = р & "7 " & Л:Открыть("broken.sht") & " " & Л:КоличествоСтрок() & пс.
    Л:Открыть("merged.sht").
    Л:Установить(1; 2; "007").
    Л:Установить(2; 3; "две" & Символ(10) & "строки").
    Л:РазмерШрифта(3; 1; 0).
    Л:Экспорт().
    Удалить("out.txt").
    ОткрытьФайл("out.txt"; 0).
    Записать(0; р).
    Конец.
КонецДействия.
"""

EXPECTED = [
    "1 merged.sht 3 4",
    "2 Итого по отделу|Times New Roman|12|1|2",
    "3 100 80 180 30 48",
    "4 1 2 1001 1 255 65535 128",
    "5 Пересчёт 12.5 ",  # the table reader's decimal-comma rule
    "6 wide.sht 3 вторая",
    "7 0 1",
]


def main():
    interpreter = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="tivar-sheet-python.") as work:
        # 3 × 4: (1, 1) merged over (1, 2) and (2, 1); column 1 100 px wide, column 2 80, row 2 30 high.
        write_sheet(os.path.join(work, "merged.sht"), 3, 4, [
            cell(1, 1, "Итого по отделу", hor=2, font="Times New Roman", size=12, bold=1, width=1500),
            cell(1, 2, "", parent=(1, 1), width=1200),
            cell(2, 1, "", parent=(1, 1), height=450),
            cell(2, 2, "рамка", borders=(1, 2, 1001, 1), frame_colour=255, back=65535, fore=128, width=4500,
                 height=4500),
            cell(2, 3, "", formula=""),
            cell(3, 3, "12,5", formula="Пересчёт"),
        ])
        write_sheet(os.path.join(work, "wide.sht"), 1, 2, [
            cell(1, 1, "перенос", extra=[1, 2, 3, 4, 3]),
            cell(1, 2, "вторая", extra=[1, 2, 3, 4, 0]),
        ], extra_columns=True)
        with open(os.path.join(work, "broken.sht"), "w", encoding="cp1251", newline="") as f:
            f.write("\t".join(COLUMNS) + "\r\n" + "1\t0\t0\r\n2\t2\t2\r\n")  # 2 records for 2 × 2 cells
        os.mkdir(os.path.join(work, "TIVAR"))
        with open(os.path.join(work, "TIVAR", "tivar-excel.vbs"), "w") as f:
            f.write("' opens the data file\n")
        with open(os.path.join(work, "sheet.v"), "w", encoding="utf-8") as f:
            f.write(PROGRAM)
        run = subprocess.run([interpreter, "--answer=yes", "--boxes=boxes.txt", "sheet.v"], cwd=work,
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            failures.append(f"exit code {run.returncode}: {run.stderr.decode(errors='replace')}")
        with open(os.path.join(work, "out.txt"), encoding="cp1251", newline="") as f:
            lines = f.read().split("\r\n")
        for i, want in enumerate(EXPECTED):
            got = lines[i] if i < len(lines) else "<missing>"
            if got != want:
                failures.append(f"line {i + 1}: {got!r}, expected {want!r}")
        boxes = open(os.path.join(work, "boxes.txt"), encoding="utf-8").read() if os.path.exists(
            os.path.join(work, "boxes.txt")) else ""
        if boxes.count("== ") != 1 or "Неправильный формат таблицы" not in boxes:
            failures.append(f"boxes: expected the one report of broken.sht, got {boxes!r}")

        # The export, read as any program would.
        with open(os.path.join(work, "TIVAR", "t5file.u"), encoding="cp1251", newline="") as f:
            table = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
        header, records = table[0], table[1:]
        if header != COLUMNS + ["Изображение"]:
            failures.append(f"export header {header!r}")
        if len(records) != 12 or any(len(r) != 27 for r in records):
            failures.append(f"export: {len(records)} records of {sorted({len(r) for r in records})} fields")
        else:
            by_cell = {(int(r[1]), int(r[2])): r for r in records}
            checks = [
                ([r[0] for r in records], [str(n) for n in range(1, 13)], "running numbers"),
                (by_cell[(1, 2)][3], "'007", "apostrophe before a leading 0"),
                (by_cell[(2, 3)][3], "две строки", "line break as a blank"),
                (by_cell[(3, 1)][7], "8", "font size 0 exported as 8"),
                (by_cell[(1, 1)][7], "12", "font size"),
                (by_cell[(1, 2)][23:25], ["1", "1"], "merge origin"),
                ((by_cell[(3, 4)][18], by_cell[(3, 4)][21]), ("60", "240"), "width and left in pixels"),
                ((by_cell[(3, 4)][19], by_cell[(3, 4)][20]), ("18", "48"), "height and top in pixels"),
                (by_cell[(3, 3)][22], "Пересчёт", "formula"),
                (by_cell[(2, 2)][13:18], ["1", "2", "1001", "1", "255"], "borders and their colour"),
            ]
            for got, want, what in checks:
                if got != want:
                    failures.append(f"export {what}: {got!r}, expected {want!r}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
