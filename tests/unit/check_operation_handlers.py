#!/usr/bin/env python3
"""The handler column of core/operations.def names the function that the
registration puts in the OperationTable: every `[Op::Name] = handler;` of
the sources matches its row, and every row with a handler is registered."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
rows = {}
for line in (root / "core/operations.def").read_text(encoding="utf-8").splitlines():
    if line.startswith("OP("):
        cells = [c.strip() for c in line[3:line.rindex(")")].split(",")]
        rows[cells[0]] = cells[8]

registered = {}
faults = []
for path in sorted(root.glob("*/*.cpp")):
    if path.parts[-2] in ("build", "tests"):
        continue
    for m in re.finditer(r"\[Op::(\w+)\] = &?(\w+);", path.read_text(encoding="utf-8")):
        name, handler = m.groups()
        where = f"{path.relative_to(root)}: Op::{name}"
        if name not in rows:
            faults.append(f"{where} has no row")
        elif rows[name] != handler:
            faults.append(f"{where} registers {handler}, the row says {rows[name]}")
        registered.setdefault(name, []).append(where)

for name, handler in rows.items():
    places = registered.get(name, [])
    if handler != "none" and not places:
        faults.append(f"Op::{name}: the row names {handler}, nothing registers it")
    if handler == "none" and places:
        faults.append(f"Op::{name}: the row says none, registered in {places[0]}")
    if len(places) > 1:
        faults.append(f"Op::{name}: registered twice ({', '.join(places)})")

for f in faults:
    print(f)
print(f"{len(rows)} operations, {sum(map(len, registered.values()))} registrations, {len(faults)} faults")
sys.exit(1 if faults else 0)
