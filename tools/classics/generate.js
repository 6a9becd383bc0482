#!/usr/bin/env node
// Writes Velmora's built-in table of classical sentences from chinese-poetry:
//   knowledge/data/classics.tsv   each sentence of ten classics with its book, section, title, author and sense
// Usage (from the repository root): cd tools/classics && npm ci --ignore-scripts && node generate.js
// Needs Debian's `opencc` (t2s) and glibc's `iconv` commands. The output depends only on the pinned
// chinese-poetry version, the installed OpenCC and the hand review in review/. Everything dropped, mended or
// marked is counted and printed, by book.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const PACKAGE = 'chinese-poetry';
const LIB_VERSION = require(`${PACKAGE}/package.json`).version;
const PINNED = require('./package.json').dependencies[PACKAGE];
const DIST = path.join(path.dirname(require.resolve(`${PACKAGE}/package.json`)), 'dist');

const HERE = __dirname;
const OUT_FILE = path.join(HERE, '..', '..', 'knowledge', 'data', 'classics.tsv');
const GENERATOR = 'tools/classics/generate.js';

if (LIB_VERSION !== PINNED) {
  console.error(`${PACKAGE} ${LIB_VERSION} is installed, ${PINNED} is pinned; run npm ci`);
  process.exit(1);
}
const OPENCC_VERSION = execFileSync('opencc', ['--version'], { encoding: 'utf8' })
  .match(/\d+\.\d+\.\d+/)[0];

const read = (file) => JSON.parse(fs.readFileSync(path.join(DIST, file), 'utf8'));

// ---------------------------------------------------------------------------------------------
// The works of each book: { book, section, title, author, paragraphs }, as the package writes them.

// "（唐）孟浩然" and "先秦：左丘明 " name the era first; the table keeps the name.
const plainAuthor = (author) => (author || '').replace(/^[(（][^)）]*[)）]/, '').replace(/^[^：:]*[：:]/, '').trim();

function shijing() {
  return read('shijing/shijing.json').map((p) => ({
    book: '诗经', section: `${p.chapter}·${p.section}`, title: p.title, author: '', paragraphs: p.content,
  }));
}
function chuci() {
  return read('chuci/chuci.json').map((p) => ({
    book: '楚辞', section: p.section, title: p.title, author: p.author, paragraphs: p.content,
  }));
}
function anthology(file, book) { // 唐诗三百首 and 千家诗: groups by form, each holding poems
  const works = [];
  for (const group of read(file).content) {
    for (const p of group.content) {
      // A set of poems under one title holds each poem as { subchapter: "其一", paragraphs }.
      const parts = p.paragraphs.every((x) => typeof x === 'string') ? [{ title: p.chapter, paragraphs: p.paragraphs }]
        : p.paragraphs.map((x) => ({ title: `${p.chapter}·${x.subchapter}`, paragraphs: x.paragraphs }));
      for (const part of parts) {
        works.push({ book, section: group.type, title: part.title, author: plainAuthor(p.author), paragraphs: part.paragraphs });
      }
    }
  }
  return works;
}
function songci() {
  return read('songci/宋词三百首.json').map((p) => ({
    book: '宋词三百首', section: '', title: p.rhythmic, author: p.author, paragraphs: p.paragraphs,
  }));
}
function guwen() {
  const works = [];
  for (const volume of read('mengxue/guwenguanzhi.json').content) {
    for (const p of volume.content) {
      works.push({ book: '古文观止', section: volume.title, title: p.chapter, author: plainAuthor(p.author), paragraphs: p.paragraphs });
    }
  }
  return works;
}
function chapters(file, book) { // 论语, 孟子: chapters; 大学, 中庸: one chapter named after the book
  const data = read(file);
  const list = Array.isArray(data) ? data : [data];
  return list.map((p) => ({
    book, section: '', title: Array.isArray(data) ? p.chapter : '', author: '', paragraphs: p.paragraphs,
  }));
}

// [book, its works]. The package writes 唐诗三百首, 千家诗, 古文观止, 孟子, 大学 and 中庸 in traditional characters,
// and the others in simplified characters with traditional ones left here and there (後, 穀, 於, 習); t2s runs over all.
const BOOKS = [
  ['诗经', shijing],
  ['楚辞', chuci],
  ['唐诗三百首', () => anthology('mengxue/tangshisanbaishou.json', '唐诗三百首')],
  ['宋词三百首', songci],
  ['千家诗', () => anthology('mengxue/qianjiashi.json', '千家诗')],
  ['古文观止', guwen],
  ['论语', () => chapters('lunyu/lunyu.json', '论语')],
  ['孟子', () => chapters('sishuwujing/mengzi.json', '孟子')],
  ['大学', () => chapters('sishuwujing/daxue.json', '大学')],
  ['中庸', () => chapters('sishuwujing/zhongyong.json', '中庸')],
];

// ---------------------------------------------------------------------------------------------
// The hand review in review/: tab-separated tables, `#` lines are comments, the first other line names the columns.
// Every decision must be used at least once, so that a stale one stops the script.

function readReview(name, columns) {
  const file = path.join(HERE, 'review', name);
  const rows = [];
  let header = null;
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
    if (line === '' || line.startsWith('#')) return;
    const cells = line.split('\t');
    const where = `review/${name}:${i + 1}`;
    if (header === null) {
      header = cells;
      if (header.join('\t') !== columns.join('\t')) throw new Error(`${where}: the columns are ${columns.join(' ')}`);
      return;
    }
    if (cells.length !== columns.length) throw new Error(`${where}: ${columns.length} cells expected, ${cells.length} found`);
    const row = { where, used: 0 };
    columns.forEach((c, k) => { row[c] = cells[k]; });
    if (row.reason === '') throw new Error(`${where}: a decision without a reason`);
    rows.push(row);
  });
  return rows;
}

function checkAllUsed(rows) {
  const unused = rows.filter((r) => r.used === 0);
  if (unused.length > 0) {
    throw new Error(`review decisions that match nothing:\n${unused.map((r) => `  ${r.where}: ${r.text || r.word || r.sentence}`).join('\n')}`);
  }
}

// review/text.tsv: what the text needs beyond the rules below, each decision for one work (book and title as the
// table writes them):
//   translation  the paragraph `text` is a modern translation or an editor's text, not the work: dropped
//   heading      the paragraph `text` is a heading, not a sentence: dropped
//   mend         `text` becomes `to` wherever the work holds it (a mark the source left out or got wrong, a lost
//                character)
//   runs-on      the paragraph that ends in `text` (no mark) runs on into the next: its sentence goes on there
//   keep-variant the variant character in `text` is right where `text` stands (於 of a name or an interjection,
//                馀 where 余 would read as "I")
const TEXT_DECISIONS = ['translation', 'heading', 'mend', 'runs-on', 'keep-variant'];
const textReview = readReview('text.tsv', ['decision', 'book', 'title', 'text', 'to', 'reason']);
for (const r of textReview) {
  if (!TEXT_DECISIONS.includes(r.decision)) throw new Error(`${r.where}: unknown decision ${r.decision}`);
  if ((r.decision === 'mend') !== (r.to !== '')) throw new Error(`${r.where}: only a mend names what the text becomes`);
}
const decisionsFor = (w, decision) =>
  textReview.filter((r) => r.decision === decision && r.book === w.book && r.title === w.title);

// ---------------------------------------------------------------------------------------------
// Counting what is dropped, removed or repaired, by book.

const REASONS = {
  note: 'editor\'s note in brackets, removed from the sentence',
  bracket: 'unmatched bracket, removed',
  footnoteMark: 'footnote mark, removed',
  emptyLine: 'line left empty (or holding only a note)',
  translation: 'paragraph of modern translation or editor\'s text, dropped (review)',
  heading: 'heading, dropped (review)',
  mend: 'mark or character mended (review)',
  runsOnMark: 'paragraph ending in ，、：； run on into the next, so that its sentence stays whole',
  runsOnReview: 'paragraph ending without a mark run on into the next (review)',
  variant: 'variant character written in its standard form',
  keptVariant: 'variant character kept where it is right (review)',
  semicolon: '； inside a sentence, where the sentence is no longer cut',
  noHan: 'sentence of punctuation only, dropped',
  notGbk: 'sentence holding a character GBK cannot hold, dropped',
  badName: 'sentence of a work whose section, title or author holds a character GBK cannot hold, dropped',
  stray: 'sentence holding stray marks (a bracketed glyph description, a footnote number, <>), dropped',
  noSentence: 'work with no sentence kept, dropped',
};
const tally = {}; // book -> reason -> { count, examples }
function note(book, reason, example, count = 1) {
  if (!(reason in REASONS)) throw new Error(`unknown reason ${reason}`);
  tally[book] = tally[book] || {};
  const entry = tally[book][reason] = tally[book][reason] || { count: 0, examples: [] };
  entry.count += count;
  if (entry.examples.length < 3 && example !== undefined && !entry.examples.includes(example)) entry.examples.push(example);
}
const keptAsWritten = {}; // "source character（OpenCC's form）" -> count
const variantCounts = {}; // "褔 → 福" -> { written, kept }

// ---------------------------------------------------------------------------------------------
// Cleaning and splitting.

// A sentence ends at 。！？ (a run of them stays together). ； parts the halves of one sentence and does not end it.
const TERMINATORS = '。！？';
const CLAUSE_MARKS = '，、：；';
const HALF_TO_FULL = { '.': '。', '?': '？', '!': '！', ';': '；', ',': '，', ':': '：', '∶': '：', '．': '。', '・': '·' };
const QUOTES = /[“”‘’「」『』"]/g;
const HAN = /\p{Script=Han}/u;
// What a kept sentence may hold besides Chinese characters.
const PUNCTUATION = new Set([...'，。：？、；！《》·—…']);

// The text of one work, its paragraphs one to a line, with editors' notes, quotation marks and blanks
// taken out and half-width punctuation made full-width.
function cleanWork(work) {
  let text = work.paragraphs.join('\n');
  // Editors' notes in round brackets, which may run over a line: "(明年 一作：年年)", "(bēi)", "()".
  text = text.replace(/[(（][^()（）]*[)）]/g, (found) => {
    note(work.book, 'note', found.replace(/\n/g, ''));
    return '';
  });
  // A reading note in square brackets: "[通“事”]".
  text = text.replace(/\[通[^\]]*\]/g, (found) => {
    note(work.book, 'note', found);
    return '';
  });
  text = text.replace(/[(（)）]/g, (mark) => {
    note(work.book, 'bracket', mark);
    return '';
  });
  text = text.replace(/⒅/g, () => {
    note(work.book, 'footnoteMark', '⒅');
    return '';
  });
  text = text.replace(QUOTES, '');
  text = text.replace(/[ \t\u3000]/g, '');
  text = text.replace(/(?<![0-9])[.?!;,:∶．・]/g, (c) => HALF_TO_FULL[c]);
  return text;
}

// The paragraphs of a work (simplified) as the table reads them: translations and headings the review names
// dropped, the marks it mends mended; each paragraph says whether its sentence runs on into the next.
function reviewParagraphs(w, lines) {
  const paragraphs = [];
  const drops = [...decisionsFor(w, 'translation'), ...decisionsFor(w, 'heading')];
  const mends = decisionsFor(w, 'mend');
  const runsOn = decisionsFor(w, 'runs-on');
  for (let line of lines) {
    if (line === '') continue;
    const drop = drops.find((r) => r.text === line);
    if (drop) {
      drop.used++;
      note(w.book, drop.decision, `${w.title}：${line}`);
      continue;
    }
    for (const r of mends) {
      line = line.split(r.text).join('\u0000');
      for (const _ of line.matchAll(/\u0000/g)) {
        r.used++;
        note(w.book, 'mend', `${w.title}：${r.text} → ${r.to}`);
      }
      line = line.replace(/\u0000/g, r.to);
    }
    const last = [...line].pop();
    let on = false;
    if (CLAUSE_MARKS.includes(last)) {
      on = true;
      note(w.book, 'runsOnMark', `${w.title}：…${line.slice(-8)}`);
    }
    for (const r of runsOn) {
      if (line.endsWith(r.text)) {
        r.used++;
        on = true;
        note(w.book, 'runsOnReview', `${w.title}：…${r.text}`);
      }
    }
    paragraphs.push({ text: line, runsOn: on });
  }
  if (paragraphs.length > 0) paragraphs[paragraphs.length - 1].runsOn = false;
  return paragraphs;
}

// Variant characters OpenCC's t2s leaves as they are, each with its standard form. 於 and 馀 keep their form
// where review/text.tsv says so; 々 repeats the character before it.
const VARIANTS = { '褔': '福', '葅': '菹', '於': '于', '馀': '余' };
function repairVariants(w, text) {
  const keeps = decisionsFor(w, 'keep-variant');
  // Positions the review keeps as written.
  const kept = new Set();
  for (const r of keeps) {
    for (let at = text.indexOf(r.text); at >= 0; at = text.indexOf(r.text, at + 1)) {
      r.used++;
      [...r.text].forEach((c, k) => { if (c in VARIANTS) kept.add(at + k); });
    }
  }
  const chars = [...text];
  if (chars.length !== text.length) throw new Error(`a paragraph of ${w.title} holds characters beyond the BMP`);
  return chars.map((c, i) => {
    const context = `${text.slice(Math.max(0, i - 3), i)}【${c}】${text.slice(i + 1, i + 4)}`;
    const key = c === '々' ? '々 → the character before it' : `${c} → ${VARIANTS[c]}`;
    if (c === '々' || c in VARIANTS) {
      variantCounts[key] = variantCounts[key] || { written: 0, kept: 0 };
      variantCounts[key][kept.has(i) ? 'kept' : 'written']++;
    }
    if (c === '々') {
      note(w.book, 'variant', context);
      return chars[i - 1];
    }
    if (!(c in VARIANTS)) return c;
    if (kept.has(i)) {
      note(w.book, 'keptVariant', context);
      return c;
    }
    note(w.book, 'variant', context);
    return VARIANTS[c];
  }).join('');
}

// Sentences end at 。！？ (a run of them stays together) and at the end of a paragraph that does not run on.
function splitSentences(paragraphs) {
  const sentences = [];
  let current = '';
  for (const { text, runsOn } of paragraphs) {
    const chars = [...text];
    for (let i = 0; i < chars.length; i++) {
      current += chars[i];
      if (TERMINATORS.includes(chars[i]) && !(i + 1 < chars.length && TERMINATORS.includes(chars[i + 1]))) {
        sentences.push(current);
        current = '';
      }
    }
    if (current !== '' && !runsOn) {
      sentences.push(current);
      current = '';
    }
  }
  if (current !== '') sentences.push(current);
  return sentences;
}

// A sentence may not start with punctuation left over from a split ("，德不处其厚…" after a note).
const trimLeading = (s) => s.replace(/^[，。：？、；！·]+/u, '');

// ---------------------------------------------------------------------------------------------
// The sense of a sentence, decided here so that the program guesses nothing: a sentence is of bad sense when it holds
// a word of review/bad_words.tsv outside the harmless words of review/harmless.tsv, or when review/struck.tsv strikes
// it; review/kept.tsv keeps a sentence the word list would call bad. A sentence of bad sense stays in the table,
// marked, and is never offered as the source of a name.
const badWords = readReview('bad_words.tsv', ['word', 'reason']);
const harmless = readReview('harmless.tsv', ['word', 'reason']);
const struck = readReview('struck.tsv', ['book', 'title', 'sentence', 'reason']);
const kept = readReview('kept.tsv', ['book', 'title', 'sentence', 'reason']);
for (const r of [...badWords, ...harmless]) {
  if (![...r.word].every((c) => HAN.test(c) || c === '？' || c === '！')) throw new Error(`${r.where}: ${r.word} is no word`);
}
for (const r of badWords) {
  const inside = badWords.find((o) => o !== r && r.word.includes(o.word));
  if (inside) throw new Error(`${r.where}: ${r.word} holds ${inside.word}, listed already`);
}
for (const r of harmless) {
  if (!badWords.some((o) => r.word.includes(o.word))) throw new Error(`${r.where}: ${r.word} holds no word of bad sense`);
}
// Longest first, so that a harmless word inside a longer one cannot hide it.
harmless.sort((a, b) => b.word.length - a.word.length);

// The words of bad sense a sentence holds, its harmless words left out (each stands for a mark, so that no word
// forms across one).
function badWordsOf(sentence) {
  let text = sentence;
  for (const r of harmless) {
    if (text.includes(r.word)) {
      r.used++;
      text = text.split(r.word).join('〇');
    }
  }
  const found = badWords.filter((r) => text.includes(r.word));
  for (const r of found) r.used++;
  return found.map((r) => r.word);
}

// 'good' or 'bad' for one sentence of a work, with what decided it. A struck row whose sentence is WHOLE_WORK strikes
// every sentence of the work (a funeral text, an elegy), whatever words it holds.
const WHOLE_WORK = '（全篇）';
for (const r of [...struck, ...kept]) {
  const whole = struck.find((o) => o !== r && o.sentence === WHOLE_WORK && o.book === r.book && o.title === r.title);
  if (whole) throw new Error(`${r.where}: ${whole.where} strikes the whole work already`);
}
function senseOf(w, sentence) {
  const matches = (r) => r.book === w.book && r.title === w.title && (r.sentence === sentence || r.sentence === WHOLE_WORK);
  const words = badWordsOf(sentence);
  const strike = struck.find(matches);
  const keep = kept.find(matches);
  if (strike && strike.sentence === WHOLE_WORK) {
    if (keep) throw new Error(`${keep.where}: the whole work is struck (${strike.where})`);
    strike.used++;
    return words.length > 0 ? { sense: 'bad', by: 'words', words } : { sense: 'bad', by: 'struck' };
  }
  if (strike) {
    strike.used++;
    if (words.length > 0) throw new Error(`${strike.where}: the sentence holds ${words.join(' ')} already`);
    return { sense: 'bad', by: 'struck' };
  }
  if (keep) {
    keep.used++;
    if (words.length === 0) throw new Error(`${keep.where}: the sentence holds no word of bad sense`);
    return { sense: 'good', by: 'kept', words };
  }
  return words.length > 0 ? { sense: 'bad', by: 'words', words } : { sense: 'good' };
}

// ---------------------------------------------------------------------------------------------
// OpenCC t2s over many texts at once (one per line).

function toSimplified(texts) {
  for (const t of texts) {
    if (t.includes('\n')) throw new Error(`a text to convert holds a line break: ${t}`);
  }
  const out = execFileSync('opencc', ['-c', 't2s.json'], { input: texts.join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
  const lines = out.replace(/\n$/, '').split('\n');
  if (lines.length !== texts.length) throw new Error(`opencc returned ${lines.length} lines for ${texts.length}`);
  return lines;
}

// The characters that glibc's GBK holds (the build converts with glibc's iconv too).
function gbkCharacters(characters) {
  const list = [...characters];
  const encoded = execFileSync('iconv', ['-c', '-f', 'UTF-8', '-t', 'GBK'], { input: list.join('\n') + '\n', maxBuffer: 1 << 26 });
  const back = execFileSync('iconv', ['-f', 'GBK', '-t', 'UTF-8'], { input: encoded, encoding: 'utf8', maxBuffer: 1 << 26 })
    .replace(/\n$/, '').split('\n');
  if (back.length !== list.length) throw new Error('iconv changed the number of lines');
  return new Set(list.filter((c, i) => back[i] === c));
}

const thousands = (n) => n.toLocaleString('en-US');

// ---------------------------------------------------------------------------------------------

function main() {
  const works = [];
  for (const [, load] of BOOKS) {
    for (const w of load()) works.push(w);
  }
  // Clean each work, then convert its fields and paragraphs to simplified characters in one OpenCC call.
  const texts = [];
  for (const w of works) {
    w.lines = cleanWork(w).split('\n');
    texts.push(w.section, w.title, w.author, ...w.lines);
  }
  const source = texts.map((t) => t.replace(/[ \t]/g, '').replace(/[・]/g, '·'));
  const converted = toSimplified(source);
  // OpenCC gives some characters their newest simplified forms (絺 → 𫄨, 蝀 → 𬟽), which GBK lacks; there the
  // character stays as the source writes it, when GBK holds that.
  const allChars = new Set();
  for (const t of [...source, ...converted]) for (const c of t) allChars.add(c);
  for (const c of Object.values(VARIANTS)) allChars.add(c);
  const gbk = gbkCharacters(allChars);
  const simple = converted.map((line, i) => {
    const from = [...source[i]];
    const to = [...line];
    if (from.length !== to.length) return line;
    return to.map((c, j) => {
      if (gbk.has(c) || !gbk.has(from[j])) return c;
      keptAsWritten[`${from[j]}（${c}）`] = (keptAsWritten[`${from[j]}（${c}）`] || 0) + 1;
      return from[j];
    }).join('');
  });
  let k = 0;
  for (const w of works) {
    w.section = simple[k++];
    w.title = simple[k++];
    w.author = simple[k++];
    w.lines = simple.slice(k, k + w.lines.length);
    k += w.lines.length;
  }

  // Review the paragraphs, repair variants, split into sentences; keep those of Chinese characters and the known
  // punctuation only.
  const notGbk = {}; // character -> count
  for (const w of works) {
    w.sentences = [];
    const empty = w.lines.filter((line) => line === '').length;
    if (empty > 0) note(w.book, 'emptyLine', `${w.title}`, empty);
    const paragraphs = reviewParagraphs(w, w.lines);
    for (const p of paragraphs) p.text = repairVariants(w, p.text);
    const raws = splitSentences(paragraphs);
    const badName = [...(w.section + w.title + w.author)].filter((c) => !gbk.has(c));
    if (badName.length > 0) {
      for (const c of badName) notGbk[c] = (notGbk[c] || 0) + 1;
      note(w.book, 'badName', `${w.title} ${w.author}`, raws.length);
      continue;
    }
    for (const raw of raws) {
      const s = trimLeading(raw);
      if (![...s].some((c) => HAN.test(c))) {
        note(w.book, 'noHan', raw);
        continue;
      }
      const missing = [...s].filter((c) => !gbk.has(c));
      if (missing.length > 0) {
        for (const c of missing) notGbk[c] = (notGbk[c] || 0) + 1;
        note(w.book, 'notGbk', s);
        continue;
      }
      const stray = [...s].filter((c) => !HAN.test(c) && !PUNCTUATION.has(c));
      if (stray.length > 0) {
        note(w.book, 'stray', s);
        continue;
      }
      const semicolons = [...s].filter((c) => c === '；').length;
      if (semicolons > 0) note(w.book, 'semicolon', s.length <= 40 ? s : `${s.slice(0, 38)}……`, semicolons);
      w.sentences.push(s);
    }
    if (w.sentences.length === 0) note(w.book, 'noSentence', `${w.title}`);
  }
  checkAllUsed(textReview);

  // The sense of each sentence.
  const senseByBook = {}; // book -> { words, struck, kept }
  const wordCounts = {}; // word -> sentences it makes bad
  for (const w of works) {
    const counts = senseByBook[w.book] = senseByBook[w.book] || { words: 0, struck: 0, kept: 0, examples: { words: [], struck: [], kept: [] } };
    w.senses = w.sentences.map((s) => {
      const judged = senseOf(w, s);
      if (judged.by) {
        counts[judged.by]++;
        if (counts.examples[judged.by].length < 3) counts.examples[judged.by].push(judged.words ? `${s}（${judged.words.join('、')}）` : s);
      }
      if (judged.by === 'words') for (const word of judged.words) wordCounts[word] = (wordCounts[word] || 0) + 1;
      return judged.sense;
    });
  }
  checkAllUsed([...badWords, ...harmless, ...struck, ...kept]);

  // Write the table: a work's first row names it, the rows after it hold only a sentence and its sense.
  const rows = [];
  const perBook = {};
  for (const [book] of BOOKS) perBook[book] = { works: 0, sentences: 0, clauses: 0, characters: 0, bad: 0 };
  for (const w of works) {
    if (w.sentences.length === 0) continue;
    const stats = perBook[w.book];
    stats.works++;
    w.sentences.forEach((s, i) => {
      const sense = w.senses[i];
      rows.push(i === 0 ? [w.book, w.section, w.title, w.author, s, sense] : ['', '', '', '', s, sense]);
      if (sense === 'bad') stats.bad++;
      stats.sentences++;
      stats.clauses += s.split(new RegExp(`[${CLAUSE_MARKS}${TERMINATORS}]`)).filter((c) => HAN.test(c)).length;
      stats.characters += [...s].filter((c) => HAN.test(c)).length;
    });
  }
  const header = `# Sentences of ten classics, simplified with OpenCC ${OPENCC_VERSION} t2s, from ${PACKAGE} ${LIB_VERSION} (MIT); ` +
    `written by ${GENERATOR}`;
  const lines = [header,
    '# A row with a book starts a work; the rows after it, book to author empty, hold its further sentences. sense: good,',
    '# or bad for a sentence never offered as the source of a name (the word lists and hand review in tools/classics/review/).',
    ['book', 'section', 'title', 'author', 'sentence', 'sense'].join('\t'),
    ...rows.map((r) => r.join('\t'))];
  fs.writeFileSync(OUT_FILE, lines.join('\n') + '\n');

  // Figures.
  console.log(`wrote ${path.relative(process.cwd(), OUT_FILE)}: ${thousands(rows.length)} sentences\n`);
  console.log('| book | works | sentences | clauses | characters | bad sense |');
  console.log('|---|---:|---:|---:|---:|---:|');
  const total = { works: 0, sentences: 0, clauses: 0, characters: 0, bad: 0 };
  const figures = (s) => `${thousands(s.works)} | ${thousands(s.sentences)} | ${thousands(s.clauses)} | ` +
    `${thousands(s.characters)} | ${thousands(s.bad)} |`;
  for (const [book] of BOOKS) {
    const s = perBook[book];
    console.log(`| ${book} | ${figures(s)}`);
    for (const key of Object.keys(total)) total[key] += s[key];
  }
  console.log(`| total | ${figures(total)}`);
  console.log('\nDropped, removed or repaired, by book (count, what, examples):');
  for (const [book] of BOOKS) {
    if (!tally[book]) continue;
    console.log(book);
    for (const reason of Object.keys(REASONS)) {
      const entry = tally[book][reason];
      if (entry) console.log(`  ${entry.count}\t${REASONS[reason]}: ${entry.examples.map((e) => JSON.stringify(e)).join(' ')}`);
    }
  }
  console.log('\nSense, by book: bad by the word list, struck by hand, kept by hand (examples):');
  const senseTotal = { words: 0, struck: 0, kept: 0 };
  for (const [book] of BOOKS) {
    const c = senseByBook[book];
    console.log(`${book}\t${c.words}\t${c.struck}\t${c.kept}`);
    for (const by of Object.keys(senseTotal)) {
      senseTotal[by] += c[by];
      if (c.examples[by].length > 0) console.log(`  ${by}: ${c.examples[by].map((e) => JSON.stringify(e)).join(' ')}`);
    }
  }
  console.log(`total\t${senseTotal.words}\t${senseTotal.struck}\t${senseTotal.kept}`);
  const wholeWorks = struck.filter((r) => r.sentence === WHOLE_WORK).length;
  console.log(`review: ${badWords.length} words of bad sense, ${harmless.length} harmless words, ` +
    `${struck.length - wholeWorks} sentences and ${wholeWorks} whole works struck, ${kept.length} sentences kept`);
  console.log(`sentences each word makes bad (a sentence counts for every word it holds): ${Object.entries(wordCounts)
    .sort((a, b) => b[1] - a[1]).map(([word, n]) => `${word} ${n}`).join(', ')}`);
  console.log(`\nvariants written in their standard form (kept where the review says so): ${Object.entries(variantCounts)
    .map(([v, n]) => `${v} ×${n.written}${n.kept > 0 ? ` (kept ×${n.kept})` : ''}`).join(', ')}`);
  console.log(`kept as the source writes them, GBK lacking OpenCC's form: ${Object.keys(keptAsWritten).length} characters, ` +
    `${Object.values(keptAsWritten).reduce((a, b) => a + b, 0)} times: ` +
    `${Object.entries(keptAsWritten).map(([c, n]) => `${c}×${n}`).join(' ')}`);
  if (Object.keys(notGbk).length > 0) {
    console.log(`characters GBK cannot hold: ${Object.entries(notGbk).map(([c, n]) => `${c} U+${c.codePointAt(0).toString(16).toUpperCase()} ×${n}`).join(', ')}`);
  }
}

main();
