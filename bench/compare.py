"""Prints the table of bench/compare.sh from the JSON files and peak memories it collected."""
import glob
import json
import os
import statistics
import sys

out, rounds = sys.argv[1], int(sys.argv[2])


def collect(name):
    times = {}  # benchmark -> [(cpu ms, real ms) per round]
    order = []
    wall = set()  # benchmarks that use more than one thread: measured in real time
    for path in sorted(glob.glob(os.path.join(out, f"{name}.*.*_bench.json"))):
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError):
            continue
        for b in doc.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            key = b["name"]
            if key.endswith("/real_time"):
                key = key[: -len("/real_time")]
                wall.add(key)
            if key not in times:
                order.append(key)
            times.setdefault(key, []).append((b["cpu_time"] * unit, b["real_time"] * unit))
    return times, order, wall


def rss(name, turn):
    values = []
    for path in glob.glob(os.path.join(out, f"{name}.*.rss-{turn}")):
        try:
            values.append(int(open(path).read().split()[-1]) / 1024)
        except (OSError, ValueError, IndexError):
            pass
    return statistics.median(values) if values else None


before, _, _ = collect("before")
after, order, wall = collect("after")
# CPU time, but real time for the benchmarks the after build measures so (in both builds).
before = {k: [r if k in wall else c for c, r in v] for k, v in before.items()}
after = {k: [r if k in wall else c for c, r in v] for k, v in after.items()}
med = lambda xs: statistics.median(xs) if xs else None
fmt = lambda v: "-" if v is None else (f"{v:.3g}" if v < 100 else f"{v:.0f}")

print(f"CPU-time medians of {rounds} alternating rounds, in ms (real time for {', '.join(sorted(wall)) or 'none'})")
print()
print("| benchmark | before | after | after/before |")
print("|---|---|---|---|")
slower = []
for key in order:
    b, a = med(before.get(key, [])), med(after.get(key, []))
    ratio = f"{a / b:.2f}" if a is not None and b else "new"
    if a is not None and b and a / b > 1.05:
        ratio += " (slower)"
        slower.append(key)
    print(f"| `{key}` | {fmt(b)} | {fmt(a)} | {ratio} |")
for turn in ("large", "huge"):
    b, a = rss("before", turn), rss("after", turn)
    if a is None:
        continue
    ratio = f"{a / b:.2f}" if b else "new"
    print(f"| viewer peak memory, {turn} turn (MB) | {fmt(b)} | {fmt(a)} | {ratio} |")

# The figures the viewer aims at, from the after build's medians.
A = {k: med(v) for k, v in after.items()}


def first(prefix):
    for k in order:
        if k == prefix or k.startswith(prefix + "/"):
            return A[k]
    return None


goals = [
    ("load / tight read and split", first("BM_LoadLargeTurn"), first("BM_ReadAndSplitTight"), 5.0, "x"),
    ("full paint 1600 x 1000", first("BM_PaintLargeTurn"), None, 12.0, "ms"),
    ("full paint 3840 x 2160", first("BM_PaintLargeTurn4K"), None, 16.0, "ms"),
    ("step between large turns", first("BM_StepBetweenLargeTurns"), None, 100.0, "ms"),
    ("one order given", max((v for k, v in A.items() if k.startswith("BM_GiveOrderLargeTurn")), default=None), None, 1.0, "ms"),
    ("grid fill 20,000 rows", first("BM_GridWindowFill20k"), None, 50.0, "ms"),
    ("order check of 2,000 orders", first("BM_CheckOrders"), None, 5.0, "ms"),
    ("viewer peak memory, large turn", rss("after", "large"), None, 80.0, "MB"),
    ("ten times: load / large load", first("BM_LoadHugeTurn"), first("BM_LoadLargeTurn"), 11.0, "x"),
    ("ten times: paint 1600 x 1000", first("BM_PaintHugeTurn"), None, 33.0, "ms"),
    ("ten times: viewer peak memory", rss("after", "huge"), None, 500.0, "MB"),
    ("ten times: grid fill", first("BM_GridWindowFillHuge"), None, 300.0, "ms"),
]
print()
print("| goal | after | limit | met |")
print("|---|---|---|---|")
for name, value, over, limit, unit in goals:
    if value is not None and over:
        value = value / over
    elif over is not None:
        value = None
    met = "-" if value is None else ("yes" if value <= limit else "NO")
    print(f"| {name} | {fmt(value)}{'' if value is None else ' ' + unit} | {limit:g} {unit} | {met} |")
if slower:
    print()
    print("More than 5% slower: " + ", ".join(slower))
