#!/usr/bin/env python3
"""Write knowledge/data/pinyin.tsv and knowledge/data/surname_readings.tsv.

Run from the repository root:

    python3 tools/pinyin/generate.py [--unihan PATH] [--surnames PATH]
                                     [--kept PATH] [--first PATH] [--unread PATH]
                                     [--opencc COMMAND]
                                     [--pinyin-out PATH] [--surnames-out PATH]

Inputs:
  --unihan    Unihan_Readings.txt, plain or .bz2 (default: the Debian package
              unicode-data's /usr/share/unicode/Unihan_Readings.txt.bz2).
  --surnames  tools/pinyin/surnames.tsv: the reviewed surname readings.
  --kept      knowledge/data/kept_as_written.tsv: characters that stay as they
              are written in traditional text.
  --first     tools/pinyin/first_readings.tsv: reviewed first readings.
  --unread    tools/pinyin/unread.tsv: reviewed readings of characters Unihan
              does not read.
  --opencc    the OpenCC command-line program (default: opencc).

pinyin.tsv has one row per GBK hanzi (a two-byte GBK code whose character is a
CJK ideograph) that Unihan gives a reading for, in GBK code order:
  reading  the first reading with a tone mark among kMandarin, then kXHC1983,
           then kHanyuPinyin (then kTGHZ2013 when those have no toned reading);
           a toneless reading only when no toned one exists.
  others   the character's further distinct readings in the same order,
           separated by ",".
A reading that GBK cannot hold (a combining tone mark, ḿ, ǹ, ế, ề) is skipped:
the first reading falls to the next one GBK holds, and such a further reading is
left out.  A compatibility ideograph without readings of its own takes those of
its canonical equivalent.

first_readings.tsv (char, reading, reason) sets the first reading of a character
where Unihan's first toned reading is not the one to show: readings the program
quotes, the modern standard reading of a name character where kMandarin keeps an
older one (卓 zhuó, 绩 jì), and readings for the few GB2312 characters that
Unihan reads without a tone mark only.  Unihan's readings stay in `others`; a
row that gives Unihan's own first reading stops the generator.  EXTRA_READINGS
below adds further readings Unihan lacks.

surname_readings.tsv copies the reviewed surnames.tsv and adds each surname's
traditional form as a key of its own.  Every syllable of a surname reading must
be one of Unihan's readings of its character (simplified or traditional form),
a single-character surname must read otherwise than the character's first
reading in pinyin.tsv, keys must be unique and every field GBK-encodable.

unread.tsv (char, reading, reason) gives a reviewed reading to GBK characters
that Unihan does not read (the old compound unit characters 兙 瓧 …, a few
Japanese-made characters); a character it lists must be one Unihan leaves unread.

The generator is deterministic and stops with "file:line: problem" on bad input.
"""

import argparse
import bz2
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# Further readings Unihan lacks for a character (张 has zhāng only; zhàng is
# recorded for 張).  Appended after Unihan's readings.
EXTRA_READINGS = {
    "张": ["zhàng"],
}

# Rows the product promises: character, first reading, further readings that
# must be among `others`.  The generator stops if any of them does not hold.
PROMISED = [
    ("卝", "guàn", []), ("羋", "mǐ", []), ("羐", "líng", []), ("瑴", "jué", []),
    ("彛", "yí", []), ("龜", "guī", []), ("彞", "yí", []), ("龞", "biē", []),
    ("丨", "gǔn", []), ("张", "zhāng", ["zhàng"]), ("中", "zhōng", ["zhòng"]),
    ("林", "lín", []), ("王", "wáng", ["wàng"]), ("波", "bō", []),
    ("定", "dìng", []), ("权", "quán", []), ("子", "zǐ", []), ("卜", "bǔ", []),
]

FIELDS = ("kMandarin", "kXHC1983", "kHanyuPinyin")   # reading order
# Taken only for a character that the fields above read without a tone mark
# (们 mén, 饹 gē).
LAST_RESORT = "kTGHZ2013"
TONE_MARKS = {"\u0300", "\u0301", "\u0304", "\u030C"}   # grave acute macron caron
# Letters a reading may hold once decomposed: a-z, the four tone marks,
# diaeresis (ü) and circumflex (ê).
READING_RE = re.compile("^[a-z\u0300\u0301\u0304\u030C\u0308\u0302]+$")
# kXHC1983 and kTGHZ2013 entries: page.position[,page.position]:reading
XHC_RE = re.compile(r"^\d{3,4}\.\d{3}\*?(?:,\d{3,4}\.\d{3}\*?)*:(\S+)$")
HYPY_RE = re.compile(r"^\d{5}\.\d{3}(?:,\d{5}\.\d{3})*:(\S+)$")


def fail(path, line, problem):
    sys.exit(f"{path}:{line}: {problem}")


def gbk_ok(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def gbk_key(text):
    return text.encode("gbk")


def toned(reading):
    return any(c in TONE_MARKS for c in unicodedata.normalize("NFD", reading))


def check_reading(path, line, reading):
    if not READING_RE.match(unicodedata.normalize("NFD", reading)):
        fail(path, line, f"not a pinyin reading: {reading!r}")
    return unicodedata.normalize("NFC", reading)


# --- Unihan -----------------------------------------------------------------

def read_unihan(path):
    """Return ({char: {field: [readings]}}, Unicode version text)."""
    opener = bz2.open if str(path).endswith(".bz2") else open
    readings = {}
    version = ""
    try:
        with opener(path, "rt", encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if line.startswith("#"):
                    m = re.match(r"# Unicode version: (\S+)", line)
                    if m:
                        version = m.group(1)
                    continue
                if not line.strip():
                    continue
                parts = line.split("\t")
                if len(parts) != 3 or not re.match(r"^U\+[0-9A-F]{4,6}$", parts[0]):
                    fail(path, number, "expected 'U+XXXX<TAB>field<TAB>value'")
                code, field, value = parts
                if field not in FIELDS and field != LAST_RESORT:
                    continue
                values = []
                for item in value.split(" "):
                    if field == "kMandarin":
                        values.append(check_reading(path, number, item))
                        continue
                    m = (HYPY_RE if field == "kHanyuPinyin" else XHC_RE).match(item)
                    if not m:
                        fail(path, number, f"malformed {field} entry {item!r}")
                    for r in m.group(1).split(","):
                        values.append(check_reading(path, number, r))
                ch = chr(int(code[2:], 16))
                if field in readings.setdefault(ch, {}):
                    fail(path, number, f"second {field} line for {code}")
                readings[ch][field] = values
    except OSError as e:
        fail(path, 0, f"cannot read ({e.strerror})")
    except UnicodeDecodeError as e:
        fail(path, 0, f"not UTF-8 ({e.reason})")
    if not version:
        fail(path, 1, "no '# Unicode version:' line")
    return readings, version


def all_readings(unihan, ch):
    """Unihan's readings of ch in field order, distinct; a compatibility
    ideograph without readings of its own takes its canonical equivalent's."""
    entry = unihan.get(ch)
    if not entry:
        equivalent = unicodedata.normalize("NFC", ch)
        entry = unihan.get(equivalent) if equivalent != ch else None
    out = []
    for field in FIELDS:
        for r in (entry or {}).get(field, []):
            if r not in out:
                out.append(r)
    if not any(toned(r) for r in out):
        for r in (entry or {}).get(LAST_RESORT, []):
            if r not in out:
                out.append(r)
    return out


# --- GBK --------------------------------------------------------------------

def gbk_hanzi():
    """Every two-byte GBK code whose character is a CJK ideograph, in code order."""
    out = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1 and unicodedata.name(ch, "").startswith(
                    ("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH")):
                out.append(ch)
    return out


def is_gb2312(ch):
    b = ch.encode("gbk")
    return 0xB0 <= b[0] <= 0xF7 and 0xA1 <= b[1] <= 0xFE


# --- pinyin table -------------------------------------------------------------

def read_unread(path):
    """The reviewed readings of characters Unihan does not read: {char: reading}."""
    out = {}
    for line, (ch, reading, reason) in read_tsv(path, ("char", "reading", "reason")):
        if len(ch) != 1 or not gbk_ok(ch):
            fail(path, line, f"not one GBK character: {ch!r}")
        reading = check_reading(path, line, reading)
        if not toned(reading) or not gbk_ok(reading):
            fail(path, line, f"{ch}: reading {reading!r} needs a tone mark GBK holds")
        if not reason.strip():
            fail(path, line, f"{ch}: empty reason")
        if ch in out:
            fail(path, line, f"{ch} listed twice")
        out[ch] = reading
    return out


def read_first(path):
    """The reviewed first readings: {char: (reading, line)}."""
    out = {}
    for line, (ch, reading, reason) in read_tsv(path, ("char", "reading", "reason")):
        if len(ch) != 1 or not gbk_ok(ch):
            fail(path, line, f"not one GBK character: {ch!r}")
        reading = check_reading(path, line, reading)
        if not toned(reading) or not gbk_ok(reading):
            fail(path, line, f"{ch}: reading {reading!r} needs a tone mark GBK holds")
        if not reason.strip():
            fail(path, line, f"{ch}: empty reason")
        if ch in out:
            fail(path, line, f"{ch} listed twice")
        out[ch] = (reading, line)
    return out


def build_pinyin(unihan, unread_readings, first_path, first_rows):
    first_reading = {ch: reading for ch, (reading, _) in first_rows.items()}
    rows = {}            # char -> (reading, [others])
    unread = []
    stats = {"first_replaced": [], "others_dropped": 0, "toneless_first": [],
             "by_equivalent": [], "reviewed_unread": [], "reviewed_first": []}
    for ch in gbk_hanzi():
        readings = all_readings(unihan, ch)
        if readings and ch not in unihan:
            stats["by_equivalent"].append(ch)
        for r in EXTRA_READINGS.get(ch, []):
            if r not in readings:
                readings.append(r)
        if ch in first_reading:
            toned_unihan = [r for r in readings if toned(r) and gbk_ok(r)]
            if toned_unihan and toned_unihan[0] == first_reading[ch]:
                fail(first_path, first_rows[ch][1], f"{ch} reads {first_reading[ch]} in Unihan already; "
                                                    f"remove its row")
            stats["reviewed_first"].append(ch)
            if first_reading[ch] not in readings:
                readings.insert(0, first_reading[ch])
        if readings and ch in unread_readings:
            fail("unread.tsv", 0, f"{ch} has Unihan readings; remove its row")
        if not readings and ch in unread_readings:
            stats["reviewed_unread"].append(ch)
            rows[ch] = (unread_readings[ch], [])
            continue
        if not readings:
            unread.append(ch)
            continue
        holdable = [r for r in readings if gbk_ok(r)]
        lost = len(readings) - len(holdable)
        if ch in first_reading:
            first = first_reading[ch]
        else:
            toned_all = [r for r in readings if toned(r)]
            toned_ok = [r for r in holdable if toned(r)]
            if toned_ok:
                first = toned_ok[0]
                if toned_all[0] != first:
                    stats["first_replaced"].append((ch, toned_all[0], first))
                    lost -= 1
            elif holdable:
                first = holdable[0]
                stats["toneless_first"].append(ch)
            else:
                unread.append(ch)
                continue
        others = [r for r in holdable if r != first]
        stats["others_dropped"] += lost
        rows[ch] = (first, others)
    return rows, unread, stats


def check_pinyin(rows, unread):
    for ch, first, needed in PROMISED:
        if ch not in rows:
            fail("pinyin.tsv", 0, f"{ch} has no row")
        got, others = rows[ch]
        if got != first:
            fail("pinyin.tsv", 0, f"{ch} reads {got}, promised {first}")
        for r in needed:
            if r not in others:
                fail("pinyin.tsv", 0, f"{ch} lacks the further reading {r}")
    for ch, (first, others) in rows.items():
        for r in [first] + others:
            if not gbk_ok(r) or "," in r:
                fail("pinyin.tsv", 0, f"{ch}: reading {r!r} cannot be stored")
        if is_gb2312(ch) and not toned(first):
            fail("pinyin.tsv", 0, f"GB2312 character {ch} has no toned reading")
    for ch in unread:
        if is_gb2312(ch):
            fail("pinyin.tsv", 0, f"GB2312 character {ch} has no reading")


def write_pinyin(path, rows, version):
    order = sorted(rows, key=gbk_key)
    lines = [
        f"# Pinyin readings of the GBK hanzi (first toned reading, further readings): "
        f"Unihan {version} kMandarin, kXHC1983 and kHanyuPinyin with the quoted rows "
        f"of the generator; generated by tools/pinyin/generate.py",
        "char\treading\tothers",
    ]
    for ch in order:
        first, others = rows[ch]
        lines.append(f"{ch}\t{first}\t{','.join(others)}")
    Path(path).write_text("\n".join(lines) + "\n", encoding="utf-8")


# --- surname table ------------------------------------------------------------

def read_tsv(path, columns):
    """Rows of a data table as (line number, [fields])."""
    try:
        text = Path(path).read_text(encoding="utf-8")
    except OSError as e:
        fail(path, 0, f"cannot read ({e.strerror})")
    except UnicodeDecodeError as e:
        fail(path, 0, f"not UTF-8 ({e.reason})")
    lines = text.split("\n")
    if not lines or not lines[0].startswith("# "):
        fail(path, 1, "line 1 must be '# ' and the table's description")
    header_seen = False
    rows = []
    for number, line in enumerate(lines, 1):
        if number == 1 or not line.strip() or line.startswith("#"):
            continue
        if "\r" in line or "\\" in line:
            fail(path, number, "CR or backslash in a line")
        fields = line.split("\t")
        if not header_seen:
            if fields[:len(columns)] != list(columns):
                fail(path, number, f"expected the columns {' '.join(columns)}")
            width = len(fields)
            header_seen = True
            continue
        if len(fields) != width:
            fail(path, number, f"expected {width} fields, found {len(fields)}")
        rows.append((number, fields))
    if not header_seen:
        fail(path, len(lines), "no column line")
    return rows


def is_hanzi(ch):
    return unicodedata.name(ch, "").startswith("CJK UNIFIED IDEOGRAPH")


def opencc_s2t(command, texts):
    try:
        done = subprocess.run([command, "-c", "s2t"], input="\n".join(texts) + "\n",
                              capture_output=True, text=True, encoding="utf-8",
                              check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        fail(command, 0, f"OpenCC failed ({e})")
    out = done.stdout.split("\n")
    if out[-1] == "":
        out.pop()
    if len(out) != len(texts) or any(len(a) != len(b) for a, b in zip(texts, out)):
        fail(command, 0, "OpenCC output does not line up with its input")
    return out


def syllables_fit(reading, chars, unihan):
    """True when reading is one Unihan reading of each character in turn."""
    if not chars:
        return reading == ""
    for r in unihan_choices(chars[0], unihan):
        if reading.startswith(r) and syllables_fit(reading[len(r):], chars[1:], unihan):
            return True
    return False


def unihan_choices(pair, unihan):
    simplified, traditional = pair
    out = all_readings(unihan, simplified)
    for r in all_readings(unihan, traditional):
        if r not in out:
            out.append(r)
    return sorted(out, key=len, reverse=True)


def build_surnames(path, kept_path, opencc, unihan, pinyin_rows):
    kept = {fields[0] for _, fields in read_tsv(kept_path, ("char",))}
    source = read_tsv(path, ("surname", "reading", "traditional"))
    for number, (surname, reading, traditional, *_) in source:
        if not 1 <= len(surname) <= 2 or not all(is_hanzi(c) and gbk_ok(c) for c in surname):
            fail(path, number, f"surname {surname!r} must be one or two GBK hanzi")
        if reading != unicodedata.normalize("NFC", reading) or \
                not READING_RE.match(unicodedata.normalize("NFD", reading)) or not toned(reading):
            fail(path, number, f"reading {reading!r} must be toned lower-case pinyin")
        if not gbk_ok(reading):
            fail(path, number, f"reading {reading!r} is not GBK-encodable")
        if traditional and (len(traditional) != len(surname) or not gbk_ok(traditional)):
            fail(path, number, f"traditional form {traditional!r} does not fit {surname}")
    converted = opencc_s2t(opencc, [fields[0] for _, fields in source])

    keys = {}            # key -> (reading, line)
    notes = []
    for (number, (surname, reading, traditional, *_)), s2t in zip(source, converted):
        # OpenCC's form, with the kept-as-written characters left as they are.
        automatic = "".join(s if s in kept else t for s, t in zip(surname, s2t))
        if not gbk_ok(automatic):
            automatic = surname
        if traditional:
            if traditional == automatic:
                fail(path, number, f"traditional {traditional} is what OpenCC and the "
                                   f"kept-as-written list give; leave the column empty")
            notes.append(f"{surname}: traditional {traditional} instead of {automatic}")
        else:
            traditional = automatic
        if not syllables_fit(reading, list(zip(surname, traditional)), unihan):
            fail(path, number, f"{reading} is not one Unihan reading per character of "
                               f"{surname}")
        if len(surname) == 1 and pinyin_rows.get(surname, ("",))[0] == reading:
            fail(path, number, f"{surname} reads {reading} in pinyin.tsv already; "
                               f"drop the row")
        for key in dict.fromkeys((surname, traditional)):
            if key in keys:
                fail(path, number, f"key {key} repeats line {keys[key][1]}")
            keys[key] = (reading, number)
    return keys, notes


def opencc_version():
    try:
        done = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "opencc"],
                              capture_output=True, text=True, check=True)
        return " " + done.stdout.split("+")[0].split("-")[0]
    except (OSError, subprocess.CalledProcessError):
        return ""


def write_surnames(path, keys, version):
    lines = [
        "# Readings of surnames (simplified and traditional keys) where they differ "
        "from the character's first reading: reviewed by hand in tools/pinyin/surnames.tsv, "
        f"traditional keys by OpenCC{version} s2t; generated by tools/pinyin/generate.py",
        "surname\treading",
    ]
    for key in sorted(keys, key=gbk_key):
        lines.append(f"{key}\t{keys[key][0]}")
    Path(path).write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    parser.add_argument("--surnames", default=REPO / "tools/pinyin/surnames.tsv")
    parser.add_argument("--unread", default=REPO / "tools/pinyin/unread.tsv")
    parser.add_argument("--first", default=REPO / "tools/pinyin/first_readings.tsv")
    parser.add_argument("--kept", default=REPO / "knowledge/data/kept_as_written.tsv")
    parser.add_argument("--opencc", default="opencc")
    parser.add_argument("--pinyin-out", default=REPO / "knowledge/data/pinyin.tsv")
    parser.add_argument("--surnames-out", default=REPO / "knowledge/data/surname_readings.tsv")
    args = parser.parse_args()

    unihan, version = read_unihan(args.unihan)
    unread_readings = read_unread(args.unread)
    first_rows = read_first(args.first)
    rows, unread, stats = build_pinyin(unihan, unread_readings, args.first, first_rows)
    stray = sorted(set(first_rows) - set(rows), key=gbk_key)
    if stray:
        fail(args.first, 0, f"not GBK hanzi of the table: {''.join(stray)}")
    missing = sorted(set(unread_readings) - set(rows), key=gbk_key)
    if missing:
        fail(args.unread, 0, f"not GBK hanzi of the table: {''.join(missing)}")
    check_pinyin(rows, unread)
    keys, notes = build_surnames(args.surnames, args.kept, args.opencc, unihan, rows)

    write_pinyin(args.pinyin_out, rows, version)
    write_surnames(args.surnames_out, keys, opencc_version())

    print(f"pinyin.tsv: {len(rows)} characters of the {len(rows) + len(unread)} GBK hanzi; "
          f"{len(unread)} without a reading: {''.join(unread)}")
    print(f"  read by tools/pinyin/unread.tsv ({len(stats['reviewed_unread'])}): "
          f"{''.join(stats['reviewed_unread'])}")
    print(f"  first reading set by tools/pinyin/first_readings.tsv ({len(stats['reviewed_first'])}): "
          f"{''.join(stats['reviewed_first'])}")
    print(f"  read through their canonical equivalent ({len(stats['by_equivalent'])}): "
          f"{''.join(stats['by_equivalent'])}")
    print(f"  first reading not GBK-encodable, next one taken: "
          + ", ".join(f"{c} {a}->{b}" for c, a, b in stats["first_replaced"]))
    print(f"  further readings left out (not GBK-encodable): {stats['others_dropped']}")
    print(f"  toneless first readings (no toned reading anywhere; {len(stats['toneless_first'])}, "
          f"{sum(1 for ch in stats['toneless_first'] if is_gb2312(ch))} of them in GB2312): "
          f"{''.join(stats['toneless_first'])}")
    print(f"surname_readings.tsv: {len(keys)} keys")
    for note in notes:
        print(f"  {note}")


if __name__ == "__main__":
    main()
