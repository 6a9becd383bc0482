#!/usr/bin/env python3
"""Write generation/libraries/male.txt and female.txt, the plain name-character lists of the two libraries.

Run from the repository root:

    python3 tools/library/make_lists.py [--corpus-dir DIR] [--knowledge-dir DIR] [--out-dir DIR]

Each list is built from the corpus of real given names of its sex (given_name_chars_<sex>.tsv):
  1. the most frequent characters that together cover 95% of all occurrences;
  2. minus the characters a name should not carry (EXCLUDED below, from the corpus README);
  3. minus the characters the other sex uses more than three times as often (comparing shares, so the
     different sample sizes do not count);
  4. plus the characters popular with parents today that the corpus undercounts (POPULAR below);
  5. minus, with a warning, any character that has no element in knowledge/data/elements.tsv.
A character without a numerology stroke count stops the script: regenerate the stroke tables with
`python3 tools/strokes/generate.py --extra-chars generation/libraries/male.txt
--extra-chars generation/libraries/female.txt` and run this script again.

Output: UTF-8, LF line ends, a first line "# " naming source and script, then one character a line in
corpus order (most frequent first), popular additions after them. The build enciphers the lists into
zm.fne and zw.fne. The script is deterministic and stops with "file:line: problem" on bad input.
"""

import argparse
import os
import sys
import unicodedata
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
COVERAGE = 0.95
OTHER_SEX_RATIO = 3.0

# Characters a naming library should not draw (README-name-corpus.md): negative meaning, a wish for sons,
# a wrong register or a nickname. Left out of both lists.
EXCLUDED = {
    "negative meaning": "欠停悬弯眯末幻枭愚",
    "a wish for sons": "男娣弟改",
    "wrong register or nickname-like": "朕媚嫚妞咪妹",
}

# Characters popular with parents today that rank low in a corpus of people born around 1990, reviewed
# against the most given names of recent birth years. Sorted by sex by current use.
POPULAR = {
    "male": "沐梓睿宸涵辰奕轩诺墨熙皓泽锦翊珩煜晟烨澈屿栩霖铭弈恺骁承彦钧",
    "female": "沐茗沫苡梓涵萱汐芮瑾诺依桐妍曦嫣晴语若悠芊芯伊瑶柠溪槿栀苒歆姝婉念初可安昕乔知",
}

SEXES = ("male", "female")


class InputError(Exception):
    pass


def fail(message):
    raise InputError(message)


def read_corpus(path):
    """Rows (char, count) of a given_name_chars_*.tsv, most frequent first."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            fields = line.rstrip("\n").split("\t")
            if lineno == 1:
                if fields[:2] != ["char", "count"]:
                    fail("%s:1: expected the header char<TAB>count<TAB>share" % path)
                continue
            if len(fields) != 3 or len(fields[0]) != 1 or not fields[1].isdigit():
                fail("%s:%d: expected char<TAB>count<TAB>share" % (path, lineno))
            rows.append((fields[0], int(fields[1])))
    if not rows:
        fail("%s: no rows" % path)
    return rows


def read_first_column(path):
    """The first column of a knowledge table (line 1 a comment, line 2 the column names)."""
    chars = set()
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            if lineno <= 2 or line.startswith("#") or not line.strip():
                continue
            chars.add(line.split("\t")[0])
    return chars


def top_covering(rows, coverage):
    total = sum(count for _, count in rows)
    chosen, covered = [], 0
    for ch, count in rows:
        if covered >= coverage * total:
            break
        chosen.append(ch)
        covered += count
    return chosen


def check_reviewed():
    excluded = "".join(EXCLUDED.values())
    for sex, chars in POPULAR.items():
        for ch in chars:
            if not unicodedata.name(ch, "").startswith("CJK "):
                fail("POPULAR[%s]: %r is not a Chinese character" % (sex, ch))
            if ch in excluded:
                fail("POPULAR[%s]: %s is also excluded" % (sex, ch))
        if len(set(chars)) != len(chars):
            fail("POPULAR[%s] holds a character twice" % sex)


def build(corpus_dir, knowledge_dir):
    """The two lists and what was left out of them, by sex."""
    check_reviewed()
    rows = {sex: read_corpus(os.path.join(corpus_dir, "given_name_chars_%s.tsv" % sex)) for sex in SEXES}
    share = {}
    for sex in SEXES:
        total = sum(count for _, count in rows[sex])
        share[sex] = {ch: count / total for ch, count in rows[sex]}
    strokes = read_first_column(os.path.join(knowledge_dir, "numerology_strokes.tsv"))
    elements = read_first_column(os.path.join(knowledge_dir, "elements.tsv"))
    excluded = "".join(EXCLUDED.values())

    lists, notes = {}, {}
    for sex in SEXES:
        other = SEXES[1 - SEXES.index(sex)]
        chosen, seen = [], set()
        top = top_covering(rows[sex], COVERAGE)
        left_out = {"popular, added": [ch for ch in POPULAR[sex] if ch not in top],
                    "excluded": [], "other sex": [], "no element": [], "no strokes": []}
        for ch in top + list(POPULAR[sex]):
            if ch in seen:
                continue
            seen.add(ch)
            if ch in excluded:
                left_out["excluded"].append(ch)
            elif share[other].get(ch, 0.0) > OTHER_SEX_RATIO * share[sex].get(ch, 0.0) and ch not in POPULAR[sex]:
                left_out["other sex"].append(ch)
            elif ch not in elements:
                left_out["no element"].append(ch)
            else:
                if ch not in strokes:
                    left_out["no strokes"].append(ch)
                chosen.append(ch)
        lists[sex], notes[sex] = chosen, left_out
    return lists, notes


def write_list(path, sex, chars):
    header = ("# %s given-name characters of the name library: the characters covering 95%% of "
              "tools/sources/given_name_chars_%s.tsv minus those a name should not carry, plus characters "
              "popular today; written by tools/library/make_lists.py\n" % (sex.capitalize(), sex))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(header)
        for ch in chars:
            f.write(ch + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--corpus-dir", default=str(REPO / "tools" / "sources"))
    ap.add_argument("--knowledge-dir", default=str(REPO / "knowledge" / "data"))
    ap.add_argument("--out-dir", default=str(REPO / "generation" / "libraries"))
    args = ap.parse_args()
    try:
        lists, notes = build(args.corpus_dir, args.knowledge_dir)
    except (InputError, OSError) as e:
        print("make_lists.py: %s" % e, file=sys.stderr)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    missing_strokes = False
    for sex in SEXES:
        write_list(os.path.join(args.out_dir, "%s.txt" % sex), sex, lists[sex])
        print("%s: %d characters" % (sex, len(lists[sex])))
        for reason, chars in notes[sex].items():
            if chars:
                print("  %s (%d): %s" % (reason, len(chars), "".join(chars)))
        missing_strokes = missing_strokes or bool(notes[sex]["no strokes"])
    if missing_strokes:
        print("make_lists.py: characters without a numerology stroke count; run tools/strokes/generate.py "
              "with --extra-chars for both lists, then this script again", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
