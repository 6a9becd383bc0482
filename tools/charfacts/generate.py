#!/usr/bin/env python3
"""Write knowledge/data/char_levels.tsv and knowledge/data/char_facts.tsv.

Run from the repository root:

    python3 tools/charfacts/generate.py [--unihan-dir DIR] [--meanings PATH]
                                        [--name-readings PATH] [--english PATH] [--pinyin PATH]
                                        [--corpus-dir DIR] [--library-dir DIR]
                                        [--levels-out PATH] [--facts-out PATH]

char_levels.tsv: every GBK character that Unihan's kTGH field places in the 2013 table of general
standard characters, with its level: positions 1-3500 level 1, 3501-6500 level 2, 6501-8105 level 3.
A character without a row is outside the table (level 0).

char_facts.tsv: one row per character of meanings.tsv (our meaning and sentiment), with
  english       the gloss of english.tsv, else Unihan kDefinition shortened to at most 60 characters at a
                '; ' or ', ' boundary (at a blank only when the first piece is longer), never mid-word;
  name_reading  the reading of name_readings.tsv, else the first reading of pinyin.tsv;
  male_share,
  female_share  the character's share of that sex's given-name character occurrences
                (tools/sources/given_name_chars_<sex>.tsv), 0 when absent;
  radical       the Kangxi radical number of the character's first Unihan kRSUnicode value (85 for 浩 and 涵;
                a simplified radical counts as its full form, 149 for 说), 0 when Unihan gives none.
meanings.tsv must cover every character of both corpus files and of both library lists.

The generator is deterministic and stops with "file:line: problem" on bad input.
"""

import argparse
import bz2
import re
import sys
import unicodedata
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
SENTIMENTS = ("positive", "neutral", "negative")
LEVEL_BOUNDS = ((3500, 1), (6500, 2), (8105, 3))
ENGLISH_MAX = 60
MEANING_LENGTH = (4, 12)
SEXES = ("male", "female")
RADICAL_RE = re.compile(r"^(\d{1,3})'{0,3}\.-?\d{1,2}$")


def fail(path, line, problem):
    sys.exit(f"{path}:{line}: {problem}")


def gbk_ok(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def gbk_key(ch):
    return ch.encode("gbk")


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


def read_unihan_field(path, wanted):
    """{char: value} of the Unihan fields in wanted, as {field: {char: value}}, and the version."""
    opener = bz2.open if str(path).endswith(".bz2") else open
    out = {field: {} for field in wanted}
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
                if parts[1] in out:
                    out[parts[1]][chr(int(parts[0][2:], 16))] = (number, parts[2])
    except OSError as e:
        fail(path, 0, f"cannot read ({e.strerror})")
    if not version:
        fail(path, 1, "no '# Unicode version:' line")
    return out, version


def read_tsv(path, columns):
    """Rows of a table (line 1 '# ' description, '#' comments, a column line) as (line, fields)."""
    try:
        lines = Path(path).read_text(encoding="utf-8").split("\n")
    except OSError as e:
        fail(path, 0, f"cannot read ({e.strerror})")
    except UnicodeDecodeError as e:
        fail(path, 0, f"not UTF-8 ({e.reason})")
    if not lines[0].startswith("# "):
        fail(path, 1, "line 1 must be '# ' and the table's description")
    rows, header = [], False
    for number, line in enumerate(lines, 1):
        if number == 1 or not line.strip() or line.startswith("#"):
            continue
        if "\r" in line or "\\" in line:
            fail(path, number, "CR or backslash in a line")
        fields = line.split("\t")
        if not header:
            if fields != list(columns):
                fail(path, number, f"expected the columns {' '.join(columns)}")
            header = True
            continue
        if len(fields) != len(columns):
            fail(path, number, f"expected {len(columns)} fields, found {len(fields)}")
        rows.append((number, fields))
    if not header:
        fail(path, len(lines), "no column line")
    return rows


def read_corpus(path):
    """{char: count} of a given_name_chars_*.tsv (header char count share)."""
    counts = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.rstrip("\n").split("\t")
            if number == 1:
                if fields != ["char", "count", "share"]:
                    fail(path, 1, "expected the header char<TAB>count<TAB>share")
                continue
            if len(fields) != 3 or len(fields[0]) != 1 or not fields[1].isdigit():
                fail(path, number, "expected char<TAB>count<TAB>share")
            if fields[0] in counts:
                fail(path, number, f"{fields[0]} listed twice")
            counts[fields[0]] = int(fields[1])
    if not counts:
        fail(path, 0, "no rows")
    return counts


def read_library(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if not lines[0].startswith("# "):
        fail(path, 1, "line 1 must be '# ' and a description")
    return [line for line in lines[1:] if line]


def level_of(position):
    for bound, level in LEVEL_BOUNDS:
        if position <= bound:
            return level
    return 0


def build_levels(tgh, gbk):
    """{char: level} for the GBK characters kTGH places in the table."""
    levels = {}
    for ch, (number, value) in tgh.items():
        m = re.fullmatch(r"2013:(\d{1,4})", value)
        if not m or not 1 <= int(m.group(1)) <= 8105:
            fail("Unihan_OtherMappings.txt", number, f"malformed kTGH value {value!r}")
        if ch in gbk:
            levels[ch] = level_of(int(m.group(1)))
    return levels


# Clauses of kDefinition that say nothing of the sense a name reads: radical numbers and Cantonese-only senses.
NOT_A_SENSE = re.compile(r"^(?:Kangxi radical|GB radical|rad\.|\(Cant\.\))")
# Words a cut at a blank must not leave at the end of a gloss ("…several inches across with a").
DANGLING = {"a", "an", "the", "of", "to", "in", "on", "at", "by", "for", "from", "with", "as", "and", "or",
            "but", "nor", "into", "than", "that", "which", "who", "whose", "is", "are", "be", "its", "their"}


def boundaries(text):
    """Positions in text where a '; ' or ', ' outside brackets ends a piece."""
    out, depth = [], 0
    for i, c in enumerate(text):
        if c in "([":
            depth += 1
        elif c in ")]":
            depth = max(0, depth - 1)
        elif c in ";," and depth == 0:
            out.append(i)
    return out


def english_of(definition):
    """kDefinition shortened to at most ENGLISH_MAX characters, GBK-safe.

    Clauses (split at ';') that are not GBK-encodable or carry no sense (NOT_A_SENSE) are left out. The rest is
    kept whole when it fits; else it is cut at the last '; ' or ', ' boundary (outside brackets) that fits; else,
    when the first piece alone is too long, at the last blank that fits, dropping dangling words at the end.
    A gloss never ends in the middle of a word."""
    clauses = []
    for clause in definition.split(";"):
        clause = " ".join(clause.split())
        if clause and gbk_ok(clause) and "\\" not in clause and not NOT_A_SENSE.match(clause):
            clauses.append(clause)
    text = "; ".join(clauses)
    if len(text) <= ENGLISH_MAX:
        return text
    fitting = [i for i in boundaries(text) if i <= ENGLISH_MAX]
    if fitting:
        return text[:fitting[-1]].rstrip()
    words = text[:ENGLISH_MAX + 1].split(" ")[:-1]
    while words and words[-1].lower() in DANGLING:
        words.pop()
    return " ".join(words).rstrip(",;:- ")


def radical_of(value):
    """The Kangxi radical number of a kRSUnicode value ("85.7", "149'.7"): the first entry's number."""
    m = RADICAL_RE.match(value.split(" ")[0])
    if not m or not 1 <= int(m.group(1)) <= 214:
        return None
    return int(m.group(1))


def first_readings(path):
    """{char: [first reading, others...]} of knowledge/data/pinyin.tsv."""
    out = {}
    for number, (ch, first, others) in read_tsv(path, ("char", "reading", "others")):
        out.setdefault(ch, [first] + [r for r in others.split(",") if r])
    return out


def share_text(count, total):
    return "%.6f" % (count / total) if count else "0"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--unihan-dir", default="/usr/share/unicode")
    ap.add_argument("--meanings", default=str(REPO / "tools/charfacts/meanings.tsv"))
    ap.add_argument("--name-readings", default=str(REPO / "tools/charfacts/name_readings.tsv"))
    ap.add_argument("--english", default=str(REPO / "tools/charfacts/english.tsv"))
    ap.add_argument("--pinyin", default=str(REPO / "knowledge/data/pinyin.tsv"))
    ap.add_argument("--corpus-dir", default=str(REPO / "tools/sources"))
    ap.add_argument("--library-dir", default=str(REPO / "generation/libraries"))
    ap.add_argument("--levels-out", default=str(REPO / "knowledge/data/char_levels.tsv"))
    ap.add_argument("--facts-out", default=str(REPO / "knowledge/data/char_facts.tsv"))
    args = ap.parse_args()

    gbk = set(gbk_hanzi())
    other, version = read_unihan_field(Path(args.unihan_dir) / "Unihan_OtherMappings.txt.bz2", ("kTGH",))
    readings_fields, _ = read_unihan_field(Path(args.unihan_dir) / "Unihan_Readings.txt.bz2", ("kDefinition",))
    irg_fields, _ = read_unihan_field(Path(args.unihan_dir) / "Unihan_IRGSources.txt.bz2", ("kRSUnicode",))
    levels = build_levels(other["kTGH"], gbk)
    definitions = readings_fields["kDefinition"]
    radicals = {}
    for ch, (number, value) in irg_fields["kRSUnicode"].items():
        if ch in gbk:
            radical = radical_of(value)
            if radical is None:
                fail("Unihan_IRGSources.txt", number, f"malformed kRSUnicode value {value!r}")
            radicals[ch] = radical

    pinyin = first_readings(args.pinyin)
    name_readings = {}
    for number, (ch, reading, reason) in read_tsv(args.name_readings, ("char", "reading", "reason")):
        if ch in name_readings:
            fail(args.name_readings, number, f"{ch} listed twice")
        if ch not in pinyin:
            fail(args.name_readings, number, f"{ch} has no row in pinyin.tsv")
        if reading not in pinyin[ch]:
            fail(args.name_readings, number, f"{ch} {reading} is none of its readings {','.join(pinyin[ch])}")
        if not reason.strip():
            fail(args.name_readings, number, f"{ch}: empty reason")
        name_readings[ch] = reading

    english = {}
    for number, (ch, gloss) in read_tsv(args.english, ("char", "english")):
        if ch in english:
            fail(args.english, number, f"{ch} listed twice")
        if not gloss.strip() or gloss != " ".join(gloss.split()) or len(gloss) > ENGLISH_MAX or not gbk_ok(gloss):
            fail(args.english, number, f"{ch}: a gloss of 1-{ENGLISH_MAX} GBK characters without stray blanks")
        if gloss == english_of(definitions.get(ch, (0, ""))[1]):
            fail(args.english, number, f"{ch}: the gloss is Unihan's already; drop the row")
        english[ch] = gloss

    counts = {sex: read_corpus(Path(args.corpus_dir) / f"given_name_chars_{sex}.tsv") for sex in SEXES}
    totals = {sex: sum(counts[sex].values()) for sex in SEXES}

    facts = {}
    for number, (ch, meaning, sentiment) in read_tsv(args.meanings, ("char", "meaning", "sentiment")):
        if len(ch) != 1 or ch not in gbk:
            fail(args.meanings, number, f"not one GBK hanzi: {ch!r}")
        if ch in facts:
            fail(args.meanings, number, f"{ch} listed twice")
        if sentiment not in SENTIMENTS:
            fail(args.meanings, number, f"sentiment {sentiment!r} is none of {', '.join(SENTIMENTS)}")
        if not MEANING_LENGTH[0] <= len(meaning) <= MEANING_LENGTH[1] or not gbk_ok(meaning):
            fail(args.meanings, number, f"{ch}: a meaning of {MEANING_LENGTH[0]}-{MEANING_LENGTH[1]} GBK characters")
        if ch not in pinyin:
            fail(args.meanings, number, f"{ch} has no reading in pinyin.tsv")
        facts[ch] = (meaning, sentiment)

    needed = {}
    for sex in SEXES:
        for ch in counts[sex]:
            needed.setdefault(ch, f"given_name_chars_{sex}.tsv")
        for ch in read_library(Path(args.library_dir) / f"{sex}.txt"):
            needed.setdefault(ch, f"libraries/{sex}.txt")
    missing = sorted((ch for ch in needed if ch not in facts), key=gbk_key)
    if missing:
        fail(args.meanings, 0, f"{len(missing)} name characters without a meaning: {''.join(missing)}")
    for path, table in ((args.name_readings, name_readings), (args.english, english)):
        unused = [ch for ch in table if ch not in facts]
        if unused:
            fail(path, 0, f"characters without a facts row: {''.join(unused)}")

    with open(args.levels_out, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# Level of each GBK character in the 2013 table of general standard characters "
                f"(1: positions 1-3500, 2: 3501-6500, 3: 6501-8105; not listed: outside the table): "
                f"Unihan {version} kTGH; generated by tools/charfacts/generate.py\n")
        f.write("char\tlevel\n")
        for ch in sorted(levels, key=gbk_key):
            f.write(f"{ch}\t{levels[ch]}\n")

    with open(args.facts_out, "w", encoding="utf-8", newline="\n") as f:
        f.write(f"# Facts of name characters: meaning and sentiment in our own words "
                f"(tools/charfacts/meanings.tsv), English from Unihan {version} kDefinition or reviewed "
                f"(tools/charfacts/english.tsv), the reading names use (tools/charfacts/name_readings.tsv, else "
                f"pinyin.tsv), shares of the given-name corpus by sex, the Kangxi radical of Unihan kRSUnicode; "
                f"generated by tools/charfacts/generate.py\n")
        f.write("char\tmeaning\tsentiment\tenglish\tname_reading\tmale_share\tfemale_share\tradical\n")
        for ch in sorted(facts, key=gbk_key):
            meaning, sentiment = facts[ch]
            gloss = english.get(ch) or english_of(definitions.get(ch, (0, ""))[1])
            reading = name_readings.get(ch, pinyin[ch][0])
            shares = [share_text(counts[sex].get(ch, 0), totals[sex]) for sex in SEXES]
            f.write("\t".join([ch, meaning, sentiment, gloss, reading] + shares + [str(radicals.get(ch, 0))]) + "\n")

    per_level = {n: sum(1 for v in levels.values() if v == n) for n in (1, 2, 3)}
    print(f"char_levels.tsv: {len(levels)} GBK characters in the table "
          f"(level 1: {per_level[1]}, 2: {per_level[2]}, 3: {per_level[3]}); "
          f"{sum(1 for ch in other['kTGH'] if ch not in gbk)} listed characters are not in GBK")
    no_english = sorted((ch for ch in facts if ch not in english and not english_of(definitions.get(ch, (0, ''))[1])),
                        key=gbk_key)
    library = {ch for sex in SEXES for ch in read_library(Path(args.library_dir) / f"{sex}.txt")}
    differ = sum(1 for ch, reading in name_readings.items() if reading != pinyin[ch][0])
    by_sentiment = {s: sum(1 for _, v in facts.values() if v == s) for s in SENTIMENTS}
    print(f"char_facts.tsv: {len(facts)} characters ({len(library)} of the library lists; "
          + ", ".join(f"{n} {s}" for s, n in by_sentiment.items()) + ")")
    print(f"  {len(name_readings)} reviewed name readings, {differ} of them not the first reading of pinyin.tsv; "
          f"{len(english)} reviewed English glosses")
    print(f"  without an English gloss: {''.join(no_english) or 'none'}")
    no_radical = sorted((ch for ch in facts if ch not in radicals), key=gbk_key)
    print(f"  without a radical: {''.join(no_radical) or 'none'}")
    outside = sorted((ch for ch in facts if ch not in levels), key=gbk_key)
    print(f"  outside the table: {''.join(outside) or 'none'}")


if __name__ == "__main__":
    main()
