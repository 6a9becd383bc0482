#!/usr/bin/env python3
"""Writes Velmora's three stroke tables from Unihan and OpenCC.

  numerology_strokes.tsv  the count used for all numerology (Kangxi convention, traditional form)
  display_strokes.tsv     the counts shown in a report's stroke line (largest row wins)
  ordinary_strokes.tsv    each GBK hanzi's own ordinary count (Unihan kTotalStrokes)

It reads knowledge/data/kept_as_written.tsv and checks it, applies the reviewed override files
beside this script, verifies the rows the product promises and prints a summary. Run it from the
repository root:  python3 tools/strokes/generate.py
The output depends only on the input files: the same inputs give the same bytes.
"""

import argparse
import bz2
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))

# Full stroke counts of the 214 Kangxi radicals by radical number: (first, last, strokes).
RADICAL_STROKE_GROUPS = [
    (1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5), (118, 146, 6),
    (147, 166, 7), (167, 175, 8), (176, 186, 9), (187, 194, 10), (195, 200, 11),
    (201, 204, 12), (205, 208, 13), (209, 210, 14), (211, 211, 15), (212, 213, 16),
    (214, 214, 17),
]

# Numerals count by their value.
NUMERALS = {"一": 1, "二": 2, "三": 3, "四": 4, "五": 5, "六": 6, "七": 7, "八": 8, "九": 9, "十": 10}

# Characters filed under radical 85 (water) whose water is written 氺, counted 5 instead of 4.
# Reviewed from every radical-85 form the tables count whose kTotalStrokes is residual + 5.
WATER_WRITTEN_AS_FIVE = {"泰", "滕", "求"}

# A form without kRSKangXi is counted by its kRSUnicode when that names a traditional radical. Three
# forms need it: 叄 (OpenCC's form of 叁; 28.9 counts 11 like 參) and the further candidates 鍅 and 鉳.

# The groups of the largest display count 1 and 2 hold exactly these characters.
DISPLAY_GROUP_1 = "一乙"
DISPLAY_GROUP_2 = "二丁乃入了人刀刁力匕卜又"

# Full row sets the product quotes for display counts.
DISPLAY_ROW_SETS = {"干": [3, 11, 13], "千": [3, 24], "万": [3, 15], "于": [3, 8]}

# Ordinary counts the product quotes.
ORDINARY_REFERENCE = [
    ("卝", 4), ("羋", 8), ("羐", 10), ("瑴", 14), ("彛", 16), ("龜", 16), ("彞", 18), ("龞", 27),
    ("丨", 1), ("華", 10), ("萬", 12), ("张", 7), ("張", 11), ("伟", 6), ("偉", 11),
]

# The only characters that have two numerology rows.
NUMEROLOGY_TWO_ROWS = set("哎冲储传从达奋侯受岳")


class InputError(Exception):
    pass


def fail(message):
    raise InputError(message)


def gbk_key(ch):
    return ch.encode("gbk")


def hexcode(ch):
    return "U+%04X" % ord(ch)


# ---------------------------------------------------------------- reading sources

def read_unihan(path, fields):
    """Returns {field: {char: value}} for the wanted fields of one bz2 Unihan file, and its version."""
    result = {f: {} for f in fields}
    version = None
    if not os.path.exists(path):
        fail("%s: file not found (install the Debian package unicode-data)" % path)
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("#"):
                m = re.match(r"# Unicode version: (\S+)", line)
                if m:
                    version = m.group(1)
                continue
            if not line:
                continue
            parts = line.split("\t")
            if len(parts) != 3 or not parts[0].startswith("U+"):
                fail("%s:%d: expected 'U+XXXX<TAB>field<TAB>value'" % (path, lineno))
            if parts[1] in result:
                try:
                    ch = chr(int(parts[0][2:], 16))
                except ValueError:
                    fail("%s:%d: bad code point %r" % (path, lineno, parts[0]))
                result[parts[1]][ch] = (parts[2], lineno)
    if version is None:
        fail("%s: no '# Unicode version:' line" % path)
    return result, version


def parse_rs(value, path, lineno, allow_simplified_radical=False):
    first = value.split(" ")[0]
    m = re.fullmatch(r"(\d+)('*)\.(-?\d+)", first)
    if not m:
        fail("%s:%d: bad radical-stroke value %r" % (path, lineno, value))
    radical, marks, residual = int(m.group(1)), m.group(2), int(m.group(3))
    if not 1 <= radical <= 214:
        fail("%s:%d: radical %d outside 1..214" % (path, lineno, radical))
    if marks and not allow_simplified_radical:
        fail("%s:%d: simplified radical in %r cannot be counted at full form" % (path, lineno, value))
    return radical, residual


def radical_strokes(radical):
    for first, last, strokes in RADICAL_STROKE_GROUPS:
        if first <= radical <= last:
            return strokes
    raise AssertionError(radical)


def read_cjk_radicals(path):
    """Checks that the radical numbering covers 1..214; returns {number: radical ideograph}."""
    radicals = {}
    if not os.path.exists(path):
        fail("%s: file not found (install the Debian package unicode-data)" % path)
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.split("#")[0].strip()
            if not line:
                continue
            parts = [p.strip() for p in line.split(";")]
            if len(parts) != 3:
                fail("%s:%d: expected 'number; radical; ideograph'" % (path, lineno))
            if parts[0].endswith("'"):
                continue
            try:
                radicals[int(parts[0])] = chr(int(parts[2], 16))
            except ValueError:
                fail("%s:%d: bad radical line" % (path, lineno))
    if sorted(radicals) != list(range(1, 215)):
        fail("%s: the traditional radicals are not numbered 1..214" % path)
    return radicals


def opencc_version(ocd2_path, given):
    if given:
        return given
    try:
        owner = subprocess.run(["dpkg-query", "-S", ocd2_path], capture_output=True, text=True, check=True)
        package = owner.stdout.split(":")[0].strip()
        ver = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                             capture_output=True, text=True, check=True).stdout.strip()
        return re.match(r"[0-9.]+", ver).group(0)
    except (OSError, subprocess.CalledProcessError, AttributeError):
        fail("%s: cannot tell the OpenCC version; pass --opencc-version" % ocd2_path)


def read_opencc(ocd2_path, text_path):
    """Returns {simplified: [candidates]} from STCharacters (text dump or ocd2 through opencc_dict)."""
    tmpdir = None
    try:
        if text_path is None:
            if not os.path.exists(ocd2_path):
                fail("%s: file not found (install the Debian package opencc)" % ocd2_path)
            tmpdir = tempfile.mkdtemp(prefix="velmora-strokes-")
            text_path = os.path.join(tmpdir, "STCharacters.txt")
            try:
                subprocess.run(["opencc_dict", "-i", ocd2_path, "-o", text_path, "-f", "ocd2", "-t", "text"],
                               check=True, capture_output=True)
            except (OSError, subprocess.CalledProcessError) as e:
                fail("%s: opencc_dict could not dump the dictionary (%s)" % (ocd2_path, e))
        table = {}
        with open(text_path, encoding="utf-8") as f:
            for lineno, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line:
                    continue
                parts = line.split("\t")
                if len(parts) != 2 or len(parts[0]) != 1 or not parts[1]:
                    fail("%s:%d: expected 'character<TAB>candidates'" % (text_path, lineno))
                cands = parts[1].split(" ")
                if any(len(c) != 1 for c in cands):
                    fail("%s:%d: a candidate is not one character" % (text_path, lineno))
                if parts[0] in table:
                    fail("%s:%d: %s listed twice" % (text_path, lineno, parts[0]))
                table[parts[0]] = cands
        return table
    finally:
        if tmpdir:
            for name in os.listdir(tmpdir):
                os.remove(os.path.join(tmpdir, name))
            os.rmdir(tmpdir)


def read_table(path, columns):
    """Reads a table in the knowledge/data format; returns [(lineno, [fields])]."""
    if not os.path.exists(path):
        fail("%s: file not found" % path)
    rows = []
    header_seen = False
    with open(path, encoding="utf-8", newline="") as f:
        data = f.read()
    lines = data.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for lineno, line in enumerate(lines, 1):
        if "\r" in line:
            fail("%s:%d: CR in line (LF line ends only)" % (path, lineno))
        if lineno == 1:
            if not line.startswith("# "):
                fail("%s:1: the first line must be '# ' and a description" % path)
            continue
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if not header_seen:
            if fields != columns:
                fail("%s:%d: expected columns %s" % (path, lineno, "<TAB>".join(columns)))
            header_seen = True
            continue
        if len(fields) != len(columns):
            fail("%s:%d: %d fields, expected %d" % (path, lineno, len(fields), len(columns)))
        for field in fields:
            if re.search(r"\\(?![rnt\\])", field):
                fail("%s:%d: stray backslash" % (path, lineno))
            try:
                field.encode("gbk")
            except UnicodeEncodeError:
                fail("%s:%d: field %r cannot be encoded in GBK" % (path, lineno, field))
        rows.append((lineno, fields))
    if not header_seen:
        fail("%s: no column line" % path)
    return rows


def read_count_table(path):
    """Reads a 'char strokes' override table: [(lineno, char, count)] in file order."""
    out = []
    for lineno, (ch, count) in read_table(path, ["char", "strokes"]):
        if len(ch) != 1:
            fail("%s:%d: %r is not one character" % (path, lineno, ch))
        if not re.fullmatch(r"[1-9][0-9]?", count):
            fail("%s:%d: stroke count %r is not a number from 1 to 99" % (path, lineno, count))
        out.append((lineno, ch, int(count)))
    return out


def read_extra_chars(path, gb2312_set):
    """Characters beyond GB2312 that need numerology and display rows (for example name-library
    characters): the first TAB-separated field of each line; '#' lines and a 'char' column line skipped."""
    if not os.path.exists(path):
        fail("%s: file not found" % path)
    chars = set()
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            field = line.rstrip("\n").split("\t")[0]
            if not field or field.startswith("#") or (lineno <= 2 and field == "char"):
                continue
            if len(field) != 1 or not unicodedata.name(field, "").startswith("CJK "):
                fail("%s:%d: %r is not one Chinese character" % (path, lineno, field))
            try:
                field.encode("gbk")
            except UnicodeEncodeError:
                fail("%s:%d: %s %s cannot be encoded in GBK" % (path, lineno, hexcode(field), field))
            if field not in gb2312_set:
                chars.add(field)
    return chars


# ---------------------------------------------------------------- character sets

def gb2312_hanzi():
    chars = []
    for b1 in range(0xB0, 0xF8):
        for b2 in range(0xA1, 0xFF):
            try:
                chars.append(bytes([b1, b2]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def gbk_hanzi():
    chars = []
    for b1 in range(0x81, 0xFF):
        for b2 in range(0x40, 0xFF):
            if b2 == 0x7F:
                continue
            try:
                ch = bytes([b1, b2]).decode("gbk")
            except UnicodeDecodeError:
                continue
            name = unicodedata.name(ch, "")
            if name.startswith("CJK UNIFIED IDEOGRAPH") or name.startswith("CJK COMPATIBILITY IDEOGRAPH"):
                chars.append(ch)
    return chars


# ---------------------------------------------------------------- writing

def write_table(path, title, columns, rows):
    lines = ["# " + title, "\t".join(columns)]
    for row in rows:
        for field in row:
            field.encode("gbk")
            if any(c in field for c in "\t\r\n\\"):
                raise AssertionError("field needs escaping: %r" % field)
        lines.append("\t".join(row))
    data = ("\n".join(lines) + "\n").encode("utf-8")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


# ---------------------------------------------------------------- main

# The name-library characters beyond GB2312 need numerology and display rows too.
LIBRARY_LISTS = ("generation/libraries/male.txt", "generation/libraries/female.txt")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--unihan-dir", default="/usr/share/unicode")
    ap.add_argument("--cjk-radicals", default="/usr/share/unicode/CJKRadicals.txt")
    ap.add_argument("--opencc-ocd2", default="/usr/share/opencc/STCharacters.ocd2")
    ap.add_argument("--opencc-text", default=None,
                    help="a text dump of STCharacters (opencc_dict -t text) to read instead of the ocd2 file")
    ap.add_argument("--opencc-version", default=None, help="version named in the table headers")
    ap.add_argument("--kept", default="knowledge/data/kept_as_written.tsv")
    ap.add_argument("--numerology-overrides", default=os.path.join(HERE, "numerology_overrides.tsv"))
    ap.add_argument("--display-overrides", default=os.path.join(HERE, "display_overrides.tsv"))
    ap.add_argument("--ordinary-overrides", default=os.path.join(HERE, "ordinary_overrides.tsv"))
    ap.add_argument("--extra-chars", action="append", default=None, metavar="FILE",
                    help="also give numerology and display rows to the characters listed in FILE (repeatable; "
                         "default: the two name-library lists, %s)" % ", ".join(LIBRARY_LISTS))
    ap.add_argument("--out-dir", default="knowledge/data")
    args = ap.parse_args()
    if args.extra_chars is None:
        args.extra_chars = list(LIBRARY_LISTS)
    try:
        run(args)
    except InputError as e:
        print("generate.py: " + str(e), file=sys.stderr)
        return 1
    return 0


def run(args):
    rs_path = os.path.join(args.unihan_dir, "Unihan_RadicalStrokeCounts.txt.bz2")
    irg_path = os.path.join(args.unihan_dir, "Unihan_IRGSources.txt.bz2")
    other_path = os.path.join(args.unihan_dir, "Unihan_OtherMappings.txt.bz2")
    rs_data, unihan_version = read_unihan(rs_path, ["kRSKangXi"])
    irg_data, _ = read_unihan(irg_path, ["kRSUnicode", "kTotalStrokes"])
    other_data, _ = read_unihan(other_path, ["kGB0"])
    read_cjk_radicals(args.cjk_radicals)
    rs_kangxi = rs_data["kRSKangXi"]
    rs_unicode = irg_data["kRSUnicode"]
    total_strokes = irg_data["kTotalStrokes"]
    st = read_opencc(args.opencc_ocd2, args.opencc_text)
    occ_version = opencc_version(args.opencc_ocd2, args.opencc_version)

    gb2312 = gb2312_hanzi()
    gb2312_set = set(gb2312)
    kgb0 = set(other_data["kGB0"])
    if kgb0 != gb2312_set:
        fail("%s: kGB0 holds %d characters, the gb2312 codec %d; they differ in %d"
             % (other_path, len(kgb0), len(gb2312), len(kgb0 ^ gb2312_set)))
    gb2312.sort(key=gbk_key)
    extra = set()
    for path in args.extra_chars:
        extra |= read_extra_chars(path, gb2312_set)
    covered = sorted(gb2312_set | extra, key=gbk_key)
    covered_set = set(covered)

    rs_unicode_used = set()

    def kangxi_count(ch):
        if ch in NUMERALS:
            return NUMERALS[ch]
        if ch in rs_kangxi:
            value, lineno = rs_kangxi[ch]
            radical, residual = parse_rs(value, rs_path, lineno)
        elif ch in rs_unicode:
            value, lineno = rs_unicode[ch]
            radical, residual = parse_rs(value, irg_path, lineno)
            rs_unicode_used.add(ch)
        else:
            fail("%s: no kRSKangXi or kRSUnicode for %s %s" % (rs_path, hexcode(ch), ch))
        count = radical_strokes(radical) + residual
        if ch in WATER_WRITTEN_AS_FIVE:
            if radical != 85:
                fail("%s: %s is listed as written with 氺 but is not filed under radical 85" % (rs_path, ch))
            count += 1
        if count < 1:
            fail("%s: count %d for %s %s" % (rs_path, count, hexcode(ch), ch))
        return count

    def ordinary_unihan(ch):
        if ch not in total_strokes:
            fail("%s: no kTotalStrokes for %s %s" % (irg_path, hexcode(ch), ch))
        value, lineno = total_strokes[ch]
        first = value.split(" ")[0]
        if not first.isdigit():
            fail("%s:%d: bad kTotalStrokes %r" % (irg_path, lineno, value))
        return int(first)

    report = []
    if extra:
        report.append("further characters from %s: %d beyond GB2312" % (", ".join(args.extra_chars), len(extra)))

    # ---- kept as written
    kept = {}
    kept_rows = read_table(args.kept, ["char", "opencc", "reason"])
    previous = None
    for lineno, (ch, conv, reason) in kept_rows:
        where = "%s:%d" % (args.kept, lineno)
        if len(ch) != 1 or ch not in gb2312_set:
            fail("%s: %r is not a GB2312 hanzi" % (where, ch))
        if ch in kept:
            fail("%s: %s listed twice" % (where, ch))
        if previous is not None and gbk_key(ch) < gbk_key(previous):
            fail("%s: %s is out of GBK order" % (where, ch))
        if ch not in st or st[ch][0] == ch:
            fail("%s: OpenCC does not convert %s" % (where, ch))
        if conv != st[ch][0]:
            fail("%s: OpenCC's first candidate for %s is %s, not %s" % (where, ch, st[ch][0], conv))
        if not reason.strip():
            fail("%s: empty reason" % where)
        kept[ch] = conv
        previous = ch

    def traditional(ch):
        if ch in kept or ch not in st:
            return ch
        return st[ch][0]

    # ---- numerology strokes
    formula = {ch: kangxi_count(traditional(ch)) for ch in covered}
    num_over = {}
    for lineno, ch, count in read_count_table(args.numerology_overrides):
        where = "%s:%d" % (args.numerology_overrides, lineno)
        if ch not in covered_set:
            fail("%s: %s is not a GB2312 hanzi" % (where, ch))
        rows = num_over.setdefault(ch, [])
        if rows and (ch not in NUMEROLOGY_TWO_ROWS or rows[-1][0] != lineno - 1 or len(rows) > 1):
            fail("%s: %s already has a row; only %s have two, on neighbouring lines"
                 % (where, ch, "".join(sorted(NUMEROLOGY_TWO_ROWS, key=gbk_key))))
        rows.append((lineno, count))
    for ch in NUMEROLOGY_TWO_ROWS:
        if len(num_over.get(ch, [])) != 2:
            fail("%s: %s needs two rows" % (args.numerology_overrides, ch))
    numerology_rows = []
    differ = []
    for ch in covered:
        if ch in num_over:
            counts = [c for _, c in num_over[ch]]
            if counts[0] != formula[ch]:
                differ.append("%s %d (formula %d, form %s)" % (ch, counts[0], formula[ch], traditional(ch)))
        else:
            counts = [formula[ch]]
        numerology_rows += [(ch, str(c)) for c in counts]
    report.append("numerology_strokes.tsv: %d rows, %d characters, counts %d..%d; %d override keys, "
                  "%d agree with the formula, %d differ:"
                  % (len(numerology_rows), len(set(r[0] for r in numerology_rows)),
                     min(int(r[1]) for r in numerology_rows), max(int(r[1]) for r in numerology_rows),
                     len(num_over), len(num_over) - len(differ), len(differ)))
    report += ["    " + d for d in differ]
    rows_of = {}
    for ch, _ in numerology_rows:
        rows_of[ch] = rows_of.get(ch, 0) + 1
    two_rows = [ch for ch, n in rows_of.items() if n > 1]
    report.append("    characters with more than one row (the first counts): %d, %s" % (len(two_rows), "".join(two_rows)))

    # ---- display strokes
    display = {}
    for ch in covered:
        counts = {kangxi_count(ch)}
        # A character kept as written (郁, 范) shows its own count, as the grids count it; only the rows the
        # product quotes (万 15, 于 8, 干 13) keep their traditional counts.
        if ch not in kept or ch in DISPLAY_ROW_SETS:
            for cand in st.get(ch, []):
                counts.add(kangxi_count(cand))
        display[ch] = counts
    # A report looks up a surname in its traditional form (陳, 陽), so every traditional candidate also
    # gets a row of its own count.
    for ch in list(covered):
        for cand in st.get(ch, []):
            if cand not in display:
                display[cand] = {kangxi_count(cand)}
    disp_over = {}
    for lineno, ch, count in read_count_table(args.display_overrides):
        where = "%s:%d" % (args.display_overrides, lineno)
        try:
            ch.encode("gbk")
        except UnicodeEncodeError:
            fail("%s: %s is not a GBK character" % (where, ch))
        if ch in disp_over:
            fail("%s: %s listed twice" % (where, ch))
        disp_over[ch] = count
    disp_differ = []
    for ch, count in disp_over.items():
        if ch not in display:
            display[ch] = {kangxi_count(ch)} | {kangxi_count(c) for c in st.get(ch, [])}
            disp_differ.append("%s %d (not otherwise listed; formula %s)" % (ch, count, max(display[ch])))
        elif max(display[ch]) != count:
            disp_differ.append("%s %d (formula rows %s)" % (ch, count, " ".join(map(str, sorted(display[ch])))))
        display[ch] = {c for c in display[ch] if c <= count} | {count}
    # Counts 1 and 2 hold exactly the promised characters. Any other character loses its row of 1 or 2
    # (its larger rows still count); one left without rows is left out, and the lookup then falls back
    # to the ordinary count of its traditional form, which must give the same number.
    small_promised = {1: set(DISPLAY_GROUP_1), 2: set(DISPLAY_GROUP_2)}
    dropped, left_out = [], []
    for ch in sorted(display, key=gbk_key):
        for small, members in small_promised.items():
            if small in display[ch] and ch not in members:
                display[ch].discard(small)
                if display[ch]:
                    dropped.append("%s(%d)" % (ch, small))
                else:
                    fallback = ordinary_unihan(traditional(ch))
                    if fallback != small:
                        fail("%s: %s has only %d strokes but falls back to %d"
                             % (args.display_overrides, ch, small, fallback))
                    left_out.append("%s(%d)" % (ch, small))
                    del display[ch]
                    break
    display_rows = [(ch, str(c)) for ch in sorted(display, key=gbk_key) for c in sorted(display[ch])]
    report.append("display_strokes.tsv: %d rows, %d characters, counts %d..%d; %d overrides, %d agree, %d differ:"
                  % (len(display_rows), len(display), min(int(r[1]) for r in display_rows),
                     max(int(r[1]) for r in display_rows), len(disp_over), len(disp_over) - len(disp_differ),
                     len(disp_differ)))
    report += ["    " + d for d in disp_differ]
    report.append("    row of 1 or 2 dropped (a larger row remains): %s" % " ".join(dropped))
    report.append("    left out (only 1 or 2 strokes, outside the promised groups; the fall-back gives the same "
                  "count): %s" % " ".join(left_out))

    # ---- ordinary strokes
    gbk = sorted(gbk_hanzi(), key=gbk_key)
    ordinary = {ch: ordinary_unihan(ch) for ch in gbk}
    ord_report = []
    for lineno, ch, count in read_count_table(args.ordinary_overrides):
        where = "%s:%d" % (args.ordinary_overrides, lineno)
        if ch not in ordinary:
            fail("%s: %s is not a GBK hanzi" % (where, ch))
        ord_report.append("%s %d (Unihan %d)" % (ch, count, ordinary[ch]))
        ordinary[ch] = count
    ordinary_rows = [(ch, str(ordinary[ch])) for ch in gbk]
    unified = sum(1 for ch in gbk if unicodedata.name(ch).startswith("CJK UNIFIED"))
    report.append("ordinary_strokes.tsv: %d rows (%d unified, %d compatibility ideographs), counts %d..%d; "
                  "overrides: %s" % (len(ordinary_rows), unified, len(gbk) - unified, min(ordinary.values()),
                                     max(ordinary.values()), ", ".join(ord_report)))

    # ---- checks of the promised rows and the table shapes
    problems = []
    num_first = {}
    for ch, c in numerology_rows:
        num_first.setdefault(ch, int(c))
    for ch, rows in num_over.items():
        if num_first[ch] != rows[0][1]:
            problems.append("numerology %s is %d, promised %d" % (ch, num_first[ch], rows[0][1]))
    if set(num_first) != covered_set:
        problems.append("numerology does not cover every GB2312 hanzi")
    keys = [r[0] for r in numerology_rows]
    repeated = {k for i, k in enumerate(keys) if i and keys[i - 1] == k}
    if repeated != NUMEROLOGY_TWO_ROWS or len(keys) != len(covered) + len(NUMEROLOGY_TWO_ROWS):
        problems.append("numerology repeated keys are %s" % "".join(sorted(repeated)))
    if [gbk_key(k) for k in keys] != sorted(gbk_key(k) for k in keys):
        problems.append("numerology rows are not in GBK order")
    largest = {}
    for ch, c in display_rows:
        largest[ch] = max(largest.get(ch, 0), int(c))
    for ch, count in disp_over.items():
        if largest.get(ch) != count:
            problems.append("display %s is %s, promised %d" % (ch, largest.get(ch), count))
    for ch, rows in DISPLAY_ROW_SETS.items():
        got = [int(c) for k, c in display_rows if k == ch]
        if got != rows:
            problems.append("display rows of %s are %s, promised %s" % (ch, got, rows))
    for group, expect in ((1, DISPLAY_GROUP_1), (2, DISPLAY_GROUP_2)):
        got = {ch for ch, c in display_rows if int(c) == group}
        top = {ch for ch, c in largest.items() if c == group}
        if got != set(expect) or top != set(expect):
            problems.append("display group %d is %s (largest: %s), promised %s"
                            % (group, "".join(sorted(got, key=gbk_key)), "".join(sorted(top, key=gbk_key)), expect))
    missing = covered_set - set(largest) - {x.split("(")[0] for x in left_out}
    if missing:
        problems.append("display misses %s" % "".join(sorted(missing, key=gbk_key)))
    if len(set(display_rows)) != len(display_rows):
        problems.append("display has duplicate rows")
    for ch, count in ORDINARY_REFERENCE:
        if ordinary.get(ch) != count:
            problems.append("ordinary %s is %s, promised %d" % (ch, ordinary.get(ch), count))
    if len(ordinary_rows) != 20923:
        problems.append("ordinary has %d rows, expected 20923" % len(ordinary_rows))
    if problems:
        fail("checks failed:\n  " + "\n  ".join(problems))

    # ---- write
    scope = "the GB2312 hanzi"
    if extra:
        scope += " and the %d further characters of %s" % (
            len(extra), ", ".join(os.path.relpath(p) for p in args.extra_chars))
    unihan = "Unihan %s (unicode-data)" % unihan_version
    occ = "OpenCC %s STCharacters" % occ_version
    gen = "generated by tools/strokes/generate.py"
    os.makedirs(args.out_dir, exist_ok=True)
    write_table(os.path.join(args.out_dir, "numerology_strokes.tsv"),
                "Numerology stroke counts of %s, Kangxi convention (traditional form, radical at "
                "full form); from %s kRSKangXi and %s, kept-as-written list and reviewed overrides in "
                "tools/strokes/; %s" % (scope, unihan, occ, gen),
                ["char", "strokes"], numerology_rows)
    write_table(os.path.join(args.out_dir, "display_strokes.tsv"),
                "Display stroke counts, the largest row of a character counts: its own Kangxi count and those of "
                "all its traditional candidates; from %s kRSKangXi and %s, reviewed overrides in tools/strokes/; "
                "%s" % (unihan, occ, gen),
                ["char", "strokes"], display_rows)
    write_table(os.path.join(args.out_dir, "ordinary_strokes.tsv"),
                "Ordinary stroke counts of the GBK hanzi; from %s kTotalStrokes (first value), reviewed "
                "overrides in tools/strokes/; %s" % (unihan, gen),
                ["char", "strokes"], ordinary_rows)
    report.append("kept_as_written.tsv: %d characters checked (GB2312, converted by OpenCC, first candidate): %s"
                  % (len(kept), "".join(kept)))
    report.append("counted by kRSUnicode for want of kRSKangXi: %s"
                  % " ".join("%s(%s)" % (c, rs_unicode[c][0]) for c in sorted(rs_unicode_used, key=gbk_key)))
    report.append("all checks passed; tables written to %s" % args.out_dir)
    print("\n".join(report))


if __name__ == "__main__":
    sys.exit(main())
