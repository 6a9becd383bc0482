#!/usr/bin/env python3
"""Write generation/libraries/male.txt and female.txt, the plain name-character lists of the two libraries.

Run from the repository root:

    python3 tools/library/make_lists.py [--corpus-dir DIR] [--knowledge-dir DIR] [--rules-dir DIR]
                                        [--meanings PATH] [--out-dir DIR]

Each list starts from the corpus of real given names of its sex (given_name_chars_<sex>.tsv): the most
frequent characters that together cover 95% of all occurrences. Then, in this order, the first rule that
applies strikes a character (README.md beside this script gives the reasons):
  1. outside the 2013 table of general standard characters (knowledge/data/char_levels.tsv);
  2. level 3 of that table, unless level3.tsv names it;
  3. a negative meaning (sentiment `negative` in tools/charfacts/meanings.tsv);
  4. a reviewed row of struck.tsv (char, list, rule, reason) for this list or both;
  5. a common surname (COMMON_SURNAMES) that is not also a common given-name character of this sex
     (share of this sex's occurrences below SURNAME_MIN_SHARE);
  6. no element in knowledge/data/elements.tsv.
Then the reviewed additions of added.tsv (char, list, reason) for this list are appended; each must pass
rules 1-4 and 6 and have a meaning, or the script stops. A character without a numerology stroke count
stops the script after writing the lists: regenerate the stroke tables with
`python3 tools/strokes/generate.py --extra-chars generation/libraries/male.txt
--extra-chars generation/libraries/female.txt` and run this script again.

Output: UTF-8, LF line ends, a first line "# " naming source and script, then one character a line in
corpus order (most frequent first), additions after them. The build enciphers the lists into zm.fne and
zw.fne. The script prints each list's size before (the old file) and after, and what each rule removed
and added. It is deterministic and stops with "file:line: problem" on bad input.
"""

import argparse
import os
import sys
import unicodedata
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
COVERAGE = 0.95
SEXES = ("male", "female")
LISTS = ("male", "female", "both")

# The hundred most common surnames of mainland China (household registration figures of 2020), in rank
# order. A given-name character that is also one of them gives names like 陈李静, so it stays only where
# it is a common given-name character of that sex too.
COMMON_SURNAMES = (
    "王李张刘陈杨黄赵吴周徐孙马朱胡郭何林罗高郑梁谢宋唐许韩邓冯曹彭曾肖田董潘袁蔡蒋余于杜叶程魏苏吕丁任卢姚"
    "沈钟姜崔谭陆范汪廖石金韦贾夏付方邹熊白孟秦邱侯江尹薛闫段雷龙黎史陶贺毛郝顾龚邵万覃武钱戴严莫孔向常")
# A surname is a common given-name character of a sex when it takes at least this share of that sex's
# given-name character occurrences (about the 90 most frequent characters of either sex).
SURNAME_MIN_SHARE = 0.003

RULES = (
    "outside the table",
    "level 3",
    "negative meaning",
    "vulgar or wrong register",
    "plain word",
    "money or luck",
    "leaving or loss",
    "body or animal",
    "numeral",
    "place name",
    "function word",
    "wish for sons",
    "other sex",
    "hard to read",
    "common surname",
    "no element",
)
REVIEWED_RULES = RULES[3:14]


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


def read_table(path, columns):
    """Rows of a table whose line 1 is '# ' and a description, then '#' comments and a column line."""
    rows, header = [], False
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if lineno == 1:
                if not line.startswith("# "):
                    fail("%s:1: line 1 must be '# ' and a description" % path)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if not header:
                if fields[:len(columns)] != list(columns):
                    fail("%s:%d: expected the columns %s" % (path, lineno, " ".join(columns)))
                width, header = len(fields), True
                continue
            if len(fields) != width:
                fail("%s:%d: expected %d fields" % (path, lineno, width))
            rows.append((lineno, fields))
    return rows


def first_column(path):
    return {fields[0] for _, fields in read_table(path, ("char",))}


def read_reviewed(path, columns, check):
    """Reviewed rows keyed by (char, list); check(lineno, fields) stops on a bad row."""
    rows = {}
    for lineno, fields in read_table(path, columns):
        ch = fields[0]
        if len(ch) != 1 or not unicodedata.name(ch, "").startswith("CJK "):
            fail("%s:%d: %r is not one Chinese character" % (path, lineno, ch))
        if not fields[-1].strip():
            fail("%s:%d: %s has no reason" % (path, lineno, ch))
        check(lineno, fields)
        key = (ch, fields[1]) if len(columns) > 2 else (ch, "")
        if key in rows:
            fail("%s:%d: %s listed twice" % (path, lineno, ch))
        rows[key] = fields
    return rows


def top_covering(rows, coverage):
    total = sum(count for _, count in rows)
    chosen, covered = [], 0
    for ch, count in rows:
        if covered >= coverage * total:
            break
        chosen.append(ch)
        covered += count
    return chosen


def read_old_list(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [line.strip() for line in f.read().split("\n")[1:] if line.strip()]
    except OSError:
        return []


class Inputs:
    def __init__(self, corpus_dir, knowledge_dir, rules_dir, meanings):
        self.rows = {sex: read_corpus(os.path.join(corpus_dir, "given_name_chars_%s.tsv" % sex)) for sex in SEXES}
        self.share = {}
        for sex in SEXES:
            total = sum(count for _, count in self.rows[sex])
            self.share[sex] = {ch: count / total for ch, count in self.rows[sex]}
        self.strokes = first_column(os.path.join(knowledge_dir, "numerology_strokes.tsv"))
        self.elements = first_column(os.path.join(knowledge_dir, "elements.tsv"))
        self.levels = {f[0]: int(f[1]) for _, f in read_table(os.path.join(knowledge_dir, "char_levels.tsv"),
                                                                 ("char", "level"))}
        self.sentiment = {f[0]: f[2] for _, f in read_table(meanings, ("char", "meaning", "sentiment"))}

        def check_list(path, allowed):
            def check(lineno, fields):
                if fields[1] not in allowed:
                    fail("%s:%d: list %r is none of %s" % (path, lineno, fields[1], ", ".join(allowed)))
            return check

        struck_path = os.path.join(rules_dir, "struck.tsv")
        added_path = os.path.join(rules_dir, "added.tsv")
        level3_path = os.path.join(rules_dir, "level3.tsv")
        list_check = check_list(struck_path, LISTS)

        def struck_check(lineno, fields):
            list_check(lineno, fields)
            if fields[2] not in REVIEWED_RULES:
                fail("%s:%d: rule %r is none of %s" % (struck_path, lineno, fields[2], ", ".join(REVIEWED_RULES)))
            if fields[2] == "other sex" and fields[1] == "both":
                fail("%s:%d: %s: the other-sex rule names one list" % (struck_path, lineno, fields[0]))

        self.struck = read_reviewed(struck_path, ("char", "list", "rule", "reason"), struck_check)
        self.added = read_reviewed(added_path, ("char", "list", "reason"), check_list(added_path, LISTS))
        self.level3 = {ch for ch, _ in read_reviewed(level3_path, ("char", "reason"), lambda n, f: None)}
        for (ch, lst), fields in self.added.items():
            for sex in SEXES:
                if lst in (sex, "both") and self.struck_rule(ch, sex):
                    fail("%s: %s is both added and struck for the %s list" % (added_path, ch, sex))

    def struck_rule(self, ch, sex):
        for key in ((ch, sex), (ch, "both")):
            if key in self.struck:
                return self.struck[key][2]
        return None

    def rule_against(self, ch, sex):
        """The first rule that strikes ch from the list of sex, or None."""
        level = self.levels.get(ch, 0)
        if level == 0:
            return "outside the table"
        if level == 3 and ch not in self.level3:
            return "level 3"
        if self.sentiment.get(ch) == "negative":
            return "negative meaning"
        reviewed = self.struck_rule(ch, sex)
        if reviewed:
            return reviewed
        if ch in COMMON_SURNAMES and self.share[sex].get(ch, 0.0) < SURNAME_MIN_SHARE:
            return "common surname"
        if ch not in self.elements:
            return "no element"
        return None


def build(inputs):
    """The two lists, what each rule removed, what was added and the characters lacking strokes."""
    lists, removed, added, no_strokes = {}, {}, {}, {}
    for sex in SEXES:
        chosen, seen = [], set()
        removed[sex] = {rule: [] for rule in RULES}
        for ch in top_covering(inputs.rows[sex], COVERAGE):
            seen.add(ch)
            rule = inputs.rule_against(ch, sex)
            if rule:
                removed[sex][rule].append(ch)
            else:
                chosen.append(ch)
        added[sex] = []
        for (ch, lst), fields in inputs.added.items():
            if lst not in (sex, "both"):
                continue
            if ch in seen:
                fail("added.tsv: %s is already among the %s corpus characters; drop its row" % (ch, sex))
            rule = inputs.rule_against(ch, sex)
            if rule:
                fail("added.tsv: %s cannot join the %s list: %s" % (ch, sex, rule))
            if ch not in inputs.sentiment:
                fail("added.tsv: %s has no meaning in meanings.tsv" % ch)
            seen.add(ch)
            chosen.append(ch)
            added[sex].append(ch)
        lists[sex] = chosen
        no_strokes[sex] = [ch for ch in chosen if ch not in inputs.strokes]
    for (ch, lst) in inputs.struck:
        if not any(lst in (sex, "both") and ch in removed[sex][inputs.struck[(ch, lst)][2]] for sex in SEXES):
            print("note: struck.tsv row %s (%s) removes nothing (an earlier rule or not in the corpus cut)" % (ch, lst))
    return lists, removed, added, no_strokes


def write_list(path, sex, chars):
    header = ("# %s given-name characters of the name library: the characters covering 95%% of "
              "tools/sources/given_name_chars_%s.tsv less those the reviewed rules strike, plus the reviewed "
              "additions; written by tools/library/make_lists.py\n" % (sex.capitalize(), sex))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(header)
        for ch in chars:
            f.write(ch + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--corpus-dir", default=str(REPO / "tools" / "sources"))
    ap.add_argument("--knowledge-dir", default=str(REPO / "knowledge" / "data"))
    ap.add_argument("--rules-dir", default=str(REPO / "tools" / "library"))
    ap.add_argument("--meanings", default=str(REPO / "tools" / "charfacts" / "meanings.tsv"))
    ap.add_argument("--out-dir", default=str(REPO / "generation" / "libraries"))
    args = ap.parse_args()
    try:
        inputs = Inputs(args.corpus_dir, args.knowledge_dir, args.rules_dir, args.meanings)
        lists, removed, added, no_strokes = build(inputs)
    except (InputError, OSError) as e:
        print("make_lists.py: %s" % e, file=sys.stderr)
        return 1
    os.makedirs(args.out_dir, exist_ok=True)
    for sex in SEXES:
        path = os.path.join(args.out_dir, "%s.txt" % sex)
        before = read_old_list(path)
        write_list(path, sex, lists[sex])
        print("%s: %d characters before, %d after (%d of the corpus cut kept, %d added)"
              % (sex, len(before), len(lists[sex]), len(lists[sex]) - len(added[sex]), len(added[sex])))
        for rule in RULES:
            if removed[sex][rule]:
                print("  removed, %s (%d): %s" % (rule, len(removed[sex][rule]), "".join(removed[sex][rule])))
        print("  added (%d): %s" % (len(added[sex]), "".join(added[sex])))
        if before:
            gone = [ch for ch in before if ch not in lists[sex]]
            new = [ch for ch in lists[sex] if ch not in before]
            print("  against the old list: %d gone, %d new" % (len(gone), len(new)))
    missing = no_strokes["male"] + [ch for ch in no_strokes["female"] if ch not in no_strokes["male"]]
    if missing:
        print("make_lists.py: characters without a numerology stroke count (%s); run tools/strokes/generate.py "
              "with --extra-chars for both lists, then this script again" % "".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
