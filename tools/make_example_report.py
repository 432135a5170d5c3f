#!/usr/bin/env python3
"""Writes examples/REPORT.PRN: a 132-column report in code page 437, with
box drawing and a form feed before each new page, of the kind Tor-Vel
prints sideways. Run from the repository root."""

import random

WIDTH = 132
REGIONS = ["North", "South", "East", "West", "Central", "Coastal", "Highlands",
           "Lakeside", "Riverside", "Valley", "Harbour", "Plains"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def box_line(left, fill, cross, right, widths):
    return left + cross.join(fill * w for w in widths) + right


def row(cells, widths, aligns):
    parts = []
    for text, w, a in zip(cells, widths, aligns):
        parts.append((" " + text + " ").rjust(w) if a == "r" else (" " + text).ljust(w))
    return "\u2551" + "\u2502".join(parts) + "\u2551"


def table(rng, widths, aligns, low, high, all_totals):
    lines = [box_line("\u2554", "\u2550", "\u2564", "\u2557", widths),
             row(["Region"] + MONTHS + ["Year"], widths, aligns),
             box_line("\u255f", "\u2500", "\u253c", "\u2562", widths)]
    totals = [0] * 13
    for name in REGIONS:
        figures = [rng.randint(low, high) for _ in MONTHS]
        figures.append(sum(figures))
        totals = [t + f for t, f in zip(totals, figures)]
        lines.append(row([name] + [f"{f:,}" for f in figures], widths, aligns))
    lines.append(box_line("\u255f", "\u2500", "\u253c", "\u2562", widths))
    lines.append(row(["TOTAL"] + [f"{t:,}" for t in totals], widths, aligns))
    lines.append(box_line("\u255a", "\u2550", "\u2567", "\u255d", widths))
    all_totals.append(totals)
    return lines


def page(title, number, rng):
    widths = [11] + [8] * 12 + [10]
    aligns = ["l"] + ["r"] * 13
    lines = []
    head = f"ACME WIDGETS LTD.  \u2500  {title}"
    lines.append(head + f"Page {number}".rjust(WIDTH - len(head)))
    totals = []
    for caption, low, high in (("Monthly sales by region, in units shipped", 400, 7800),
                               ("Monthly returns by region, in units", 0, 380)):
        lines.append(caption)
        lines.append("")
        lines.extend(table(rng, widths, aligns, low, high, totals))
        lines.append("")
    totals = totals[0]
    best = max(range(12), key=lambda m: totals[m])
    lines.append(f"Best month: {MONTHS[best]} with {totals[best]:,} units.  "
                 f"Average per region and month: {totals[12] // (12 * len(REGIONS)):,} units.  "
                 "Figures \u00b1 2%, \u00bd of returns netted.")
    lines.append("")
    shade = "\u2591" * 20 + "\u2592" * 20 + "\u2593" * 20 + "\u2588" * 20
    lines.append(f"Scale of shading:  {shade}")
    return lines


def main():
    rng = random.Random(1989)
    pages = [page(t, n + 1, rng) for n, t in enumerate(
        ["1988 ACTUALS", "1989 ACTUALS", "1990 PLAN"])]
    out = []
    for n, lines in enumerate(pages):
        for k, text in enumerate(lines):
            prefix = "\f" if n > 0 and k == 0 else ""
            assert len(text) <= WIDTH, (len(text), text)
            out.append(prefix + text)
    data = "\r\n".join(out) + "\r\n"
    with open("examples/REPORT.PRN", "wb") as f:
        f.write(data.encode("cp437"))


if __name__ == "__main__":
    main()
