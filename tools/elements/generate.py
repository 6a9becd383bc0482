#!/usr/bin/env python3
"""Write knowledge/data/elements.tsv, the five element (金 木 水 火 土) of each character.

Run from the repository root:

    python3 tools/elements/generate.py [--source PATH] [--reviewed PATH]
                                       [--opencc PATH] [--output PATH]

Inputs:
  --source    five_elements.tsv (char, element, source), default
              tools/sources/five_elements.tsv in the repository.
  --reviewed  tools/elements/reviewed.tsv (char, element, note): our element for
              each common character whose source row is only a rule-fallback guess,
              and for name-library characters the source does not list.
  --opencc    OpenCC's simplified-to-traditional character table, either the
              binary STCharacters.ocd2 (dumped with `opencc_dict`) or its text
              form (one simplified character, TAB, space-separated candidates).
              Default /usr/share/opencc/STCharacters.ocd2.

Each output row makes a character a member of one element list; the program
tests the lists in the order 土 木 火 水 金 and the last list holding a
character wins.  Rows run by element in that order, then by code point.

The generator is deterministic and stops with "file:line: problem" on bad input.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ELEMENTS = "土木火水金"          # list order of the output
REPO = Path(__file__).resolve().parents[2]

# Elements the product promises.  They override every other source.
FIXED = {
    "王": "土", "李": "火", "张": "火", "刘": "火", "陈": "火", "杨": "木",
    "黄": "土", "赵": "火", "吴": "木", "周": "金", "林": "木", "一": "土",
    "子": "水", "文": "水", "平": "水", "宇": "土", "秀": "金", "明": "水",
    "欣": "木", "军": "木", "勇": "土", "怡": "土", "芳": "木", "洋": "水",
    "娟": "木", "玲": "火", "轩": "土", "伟": "土", "英": "木", "敏": "水",
    "涛": "水", "浩": "水", "梓": "木", "强": "木", "杰": "木", "超": "金",
    "然": "金", "涵": "水", "华": "水", "娜": "火", "磊": "土", "辉": "水",
    "静": "金", "霞": "水", "丽": "火", "又": "土", "章": "火", "自": "火",
    "土": "土", "金": "金", "木": "木", "水": "水", "火": "火",
}

# The first characters of each element list, as the product describes them.
LIST_OPENINGS = {
    "土": "又一乙己山土丸",
    "木": "干工弓丌及孑巾",
    "火": "刁丁二力了彳大",
    "水": "勹卜乜凡亡下子",
    "金": "匕刀人入厶才亍",
}

# Characters that also stand in the 土 list; their own list comes later in
# the lookup order, so their own element still wins.
ALSO_EARTH = "文章自"

SOURCES = ("dictionary", "rule-fallback")


class InputError(Exception):
    pass


def fail(path, line, problem):
    raise InputError(f"{path}:{line}: {problem}")


def gb2312_code(ch):
    """The two-byte GB2312 code of a character, or None."""
    try:
        b = ch.encode("gb2312")
    except UnicodeEncodeError:
        return None
    return b[0] << 8 | b[1] if len(b) == 2 else None


def gbk_ok(ch):
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and b.decode("gbk") == ch


def all_gb2312_hanzi():
    out = []
    for hi in range(0xB0, 0xF8):
        for lo in range(0xA1, 0xFF):
            try:
                out.append(bytes((hi, lo)).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return out


def read_table(path, columns):
    """Rows of a TAB-separated table with a column-name line; '#' lines are comments.

    Yields (line number, fields)."""
    try:
        text = Path(path).read_text(encoding="utf-8")
    except UnicodeDecodeError as e:
        fail(path, 1, f"not UTF-8 ({e.reason})")
    except OSError as e:
        fail(path, 0, f"cannot read ({e.strerror})")
    header_seen = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.endswith("\r"):
            fail(path, number, "CR line end")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if not header_seen:
            if fields != list(columns):
                fail(path, number, f"column line should be {'<TAB>'.join(columns)}")
            header_seen = True
            continue
        if len(fields) != len(columns):
            fail(path, number, f"{len(fields)} fields, expected {len(columns)}")
        for f in fields:
            if "\\" in f:
                fail(path, number, "backslash in a field")
        yield number, fields
    if not header_seen:
        fail(path, 1, "no column line")


def check_char(path, number, ch):
    if len(ch) != 1:
        fail(path, number, f"{ch!r} is not one character")
    if not gbk_ok(ch):
        fail(path, number, f"{ch} (U+{ord(ch):04X}) is not a two-byte GBK character")


def check_element(path, number, el):
    if len(el) != 1 or el not in ELEMENTS:
        fail(path, number, f"element {el!r} is not one of {' '.join(ELEMENTS)}")


def read_source(path):
    """char -> (element, source), and char -> line number."""
    rows, lines = {}, {}
    for number, (ch, el, src) in read_table(path, ("char", "element", "source")):
        check_char(path, number, ch)
        check_element(path, number, el)
        if src not in SOURCES:
            fail(path, number, f"source {src!r} is not one of {', '.join(SOURCES)}")
        if ch in rows:
            fail(path, number, f"{ch} listed twice")
        rows[ch] = (el, src)
        lines[ch] = number
    return rows, lines


def read_reviewed(path, source, fixed):
    rows = {}
    for number, (ch, el, note) in read_table(path, ("char", "element", "note")):
        check_char(path, number, ch)
        check_element(path, number, el)
        if not note.strip():
            fail(path, number, "empty note")
        try:
            note.encode("gbk")
        except UnicodeEncodeError:
            fail(path, number, "note not encodable in GBK")
        if ch in rows:
            fail(path, number, f"{ch} listed twice")
        if ch not in source:
            # A name-library character the source list lacks: our element is its only one.
            if not gbk_ok(ch):
                fail(path, number, f"{ch} is not in GBK")
        elif source[ch][1] != "rule-fallback":
            fail(path, number, f"{ch} is a {source[ch][1]} row, not rule-fallback")
        if ch in fixed:
            fail(path, number, f"{ch} is a fixed point; its element is set in generate.py")
        rows[ch] = el
    return rows


def read_opencc(path):
    """Simplified character -> list of traditional candidates, as OpenCC lists them."""
    path = str(path)
    if path.endswith(".ocd2"):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "st.txt")
            try:
                subprocess.run(["opencc_dict", "-i", path, "-o", out,
                                "-f", "ocd2", "-t", "text"],
                               check=True, stdout=subprocess.DEVNULL)
            except (OSError, subprocess.CalledProcessError) as e:
                fail(path, 0, f"opencc_dict could not dump it ({e})")
            return parse_opencc_text(path, Path(out).read_text(encoding="utf-8"))
    try:
        text = Path(path).read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        fail(path, 0, f"cannot read ({e})")
    return parse_opencc_text(path, text)


def parse_opencc_text(path, text):
    table = {}
    for number, line in enumerate(text.split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != 2 or not parts[1].strip():
            fail(path, number, "expected a key, TAB and its candidates")
        key, cands = parts[0], parts[1].split(" ")
        if len(key) != 1 or any(len(c) != 1 for c in cands):
            fail(path, number, "key and candidates must be single characters")
        if key in table:
            fail(path, number, f"{key} listed twice")
        table[key] = cands
    return table


def rank(ch):
    """Commonness order: GB2312 code first (level 1 before level 2), then code point."""
    code = gb2312_code(ch)
    return (0, code, ord(ch)) if code is not None else (1, 0, ord(ch))


def shown(path):
    """A path as short as it can be shown from the working directory."""
    return os.path.relpath(os.path.normpath(path))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--source", default=shown(REPO / "tools/sources/five_elements.tsv"))
    ap.add_argument("--reviewed", default=shown(REPO / "tools/elements/reviewed.tsv"))
    ap.add_argument("--opencc", default="/usr/share/opencc/STCharacters.ocd2")
    ap.add_argument("--output", default=shown(REPO / "knowledge/data/elements.tsv"))
    args = ap.parse_args()
    me = "tools/elements/generate.py"

    # Fixed points: the promised rows and the list openings must agree.
    fixed = dict(FIXED)
    for el, chars in LIST_OPENINGS.items():
        for ch in chars:
            if fixed.setdefault(ch, el) != el:
                fail(me, 0, f"{ch} fixed as {fixed[ch]} and as opening of the {el} list")

    source, source_line = read_source(args.source)
    reviewed = read_reviewed(args.reviewed, source, fixed)
    opencc = read_opencc(args.opencc)

    # Every common character guessed by the fallback must be reviewed or fixed.
    unreviewed = [ch for ch, (el, src) in source.items()
                  if src == "rule-fallback" and ch not in reviewed and ch not in fixed
                  and (gb2312_code(ch) or 0) >> 8 in range(0xB0, 0xD8)]
    if unreviewed:
        unreviewed.sort(key=lambda ch: source_line[ch])
        fail(args.source, source_line[unreviewed[0]],
             f"rule-fallback rows of common (GB2312 level-1) characters need a row in "
             f"{args.reviewed}: {''.join(unreviewed)}")

    element = {}   # char -> (element, output source)
    for ch, el in reviewed.items():
        if ch not in source:
            element[ch] = (el, "reviewed")
    for ch, (el, src) in source.items():
        if ch in fixed:
            element[ch] = (fixed[ch], "fixed")
        elif ch in reviewed:
            element[ch] = (reviewed[ch], "reviewed")
        else:
            element[ch] = (el, src)
    for ch, el in fixed.items():
        if ch not in element:
            fail(me, 0, f"fixed point {ch} has no row in {args.source}")

    # Traditional forms take the element of their simplified form.
    back = {}      # traditional -> simplified characters that list it
    for simp in sorted(opencc):
        if simp not in element:
            continue
        for trad in opencc[simp]:
            if trad == simp or trad in element or not gbk_ok(trad):
                continue
            back.setdefault(trad, []).append(simp)
    conflicts = []
    for trad, simps in sorted(back.items()):
        simps.sort(key=rank)
        els = {element[s][0] for s in simps}
        if len(els) > 1:
            conflicts.append((trad, simps))
        element[trad] = (element[simps[0]][0], "traditional")

    # Checks.
    missing = [ch for ch in all_gb2312_hanzi() if ch not in element]
    if missing:
        fail(args.source, 0, f"GB2312 characters without an element: {''.join(missing)}")
    for ch in element:
        if len(ch.encode("gbk")) != 2:
            fail(me, 0, f"{ch} is not a two-byte character")

    rows = [(ch, el, src) for ch, (el, src) in element.items()]
    rows += [(ch, "土", element[ch][1]) for ch in ALSO_EARTH]
    rows.sort(key=lambda r: (ELEMENTS.index(r[1]), ord(r[0])))

    out = Path(args.output)
    out.parent.mkdir(parents=True, exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Five element of each character, one row per list membership (lists 土 木 火 水 金): "
                "from tools/sources/five_elements.tsv with the reviewed rows of "
                "tools/elements/reviewed.tsv and OpenCC STCharacters traditional forms; "
                "written by tools/elements/generate.py\n")
        f.write("char\telement\tsource\n")
        for ch, el, src in rows:
            f.write(f"{ch}\t{el}\t{src}\n")

    # Report.
    print(f"wrote {out}: {len(rows)} rows, {len(element)} characters")
    gb2312 = all_gb2312_hanzi()
    print(f"source {args.source}: {len(source)} characters, "
          f"{sum(1 for ch in gb2312 if ch in source)} of the {len(gb2312)} GB2312 characters among them")
    by_src, by_el = {}, {}
    for ch, el, src in rows:
        by_src[src] = by_src.get(src, 0) + 1
        by_el[el] = by_el.get(el, 0) + 1
    print("rows per source: " + ", ".join(f"{s} {n}" for s, n in sorted(by_src.items())))
    print("rows per element: " + ", ".join(f"{e} {by_el.get(e, 0)}" for e in ELEMENTS))
    changed = sum(1 for ch, el in reviewed.items() if ch in source and el != source[ch][0])
    print(f"reviewed {len(reviewed)} rule-fallback rows, {changed} changed")
    fixed_changed = [f"{ch} {source[ch][0]}->{el} ({source[ch][1]})"
                     for ch, el in sorted(fixed.items(), key=lambda x: rank(x[0]))
                     if source[ch][0] != el]
    print("fixed points that differ from the source: " + (", ".join(fixed_changed) or "none"))
    if conflicts:
        print("traditional forms of simplified characters with different elements "
              "(the most common simplified form decides):")
        for trad, simps in conflicts:
            print(f"  {trad} {element[trad][0]} <- "
                  + " ".join(f"{s} {element[s][0]}" for s in simps))


if __name__ == "__main__":
    try:
        main()
    except InputError as e:
        print(e, file=sys.stderr)
        sys.exit(1)
