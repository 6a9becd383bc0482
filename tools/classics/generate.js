#!/usr/bin/env node
// Writes Velmora's built-in table of classical sentences from chinese-poetry:
//   knowledge/data/classics.tsv   each sentence of ten classics with its book, section, title and author
// Usage (from the repository root): cd tools/classics && npm ci && node generate.js
// Needs Debian's `opencc` (t2s) and glibc's `iconv` commands. The output depends only on the pinned
// chinese-poetry version and the installed OpenCC. Everything left out is counted and printed.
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
// Counting what is left out.

const leftOut = {}; // book -> reason -> count
const examples = {}; // reason -> a few examples
const keptAsWritten = {}; // "source character（OpenCC's form）" -> count
function leave(book, reason, example, count = 1) {
  leftOut[book] = leftOut[book] || {};
  leftOut[book][reason] = (leftOut[book][reason] || 0) + count;
  examples[reason] = examples[reason] || [];
  if (examples[reason].length < 4 && example !== undefined) examples[reason].push(example);
}

// ---------------------------------------------------------------------------------------------
// Cleaning and splitting.

const TERMINATORS = '。！？；';
const CLAUSE_MARKS = '，、：';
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
  text = text.replace(/[(（][^()（）]*[)）]/g, (note) => {
    leave(work.book, 'editor\'s note in brackets (removed from the sentence)', note.replace(/\n/g, ''));
    return '';
  });
  // A reading note in square brackets: "[通“事”]".
  text = text.replace(/\[通[^\]]*\]/g, (note) => {
    leave(work.book, 'editor\'s note in brackets (removed from the sentence)', note);
    return '';
  });
  text = text.replace(/[(（)）]/g, (mark) => {
    leave(work.book, 'unmatched bracket (removed)', mark);
    return '';
  });
  text = text.replace(/⒅/g, () => {
    leave(work.book, 'footnote mark (removed)', '⒅');
    return '';
  });
  text = text.replace(QUOTES, '');
  text = text.replace(/[ \t\u3000]/g, '');
  text = text.replace(/(?<![0-9])[.?!;,:∶．・]/g, (c) => HALF_TO_FULL[c]);
  return text;
}

// Sentences end at 。！？； and at the end of each paragraph. A run of terminators stays with its sentence.
function splitSentences(text) {
  const sentences = [];
  for (const line of text.split('\n')) {
    let current = '';
    const chars = [...line];
    for (let i = 0; i < chars.length; i++) {
      current += chars[i];
      if (TERMINATORS.includes(chars[i]) && !(i + 1 < chars.length && TERMINATORS.includes(chars[i + 1]))) {
        sentences.push(current);
        current = '';
      }
    }
    if (current !== '') sentences.push(current);
  }
  return sentences;
}

// A sentence may not start with punctuation left over from a split ("，德不处其厚…" after a note).
const trimLeading = (s) => s.replace(/^[，。：？、；！·]+/u, '');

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

  // Split into sentences; keep those of Chinese characters and the known punctuation only.
  const notGbk = {}; // character -> count
  for (const w of works) {
    w.sentences = [];
    const empty = w.lines.filter((line) => line === '').length;
    if (empty > 0) leave(w.book, 'empty line (or a line that held only a note)', `${w.book} ${w.title}`, empty);
    const badName = [...(w.section + w.title + w.author)].filter((c) => !gbk.has(c));
    if (badName.length > 0) {
      for (const c of badName) notGbk[c] = (notGbk[c] || 0) + 1;
      const count = splitSentences(w.lines.join('\n')).length;
      leave(w.book, 'sentence of a work whose section, title or author holds a character GBK cannot hold',
        `${w.title} ${w.author}`, count);
      continue;
    }
    for (const raw of splitSentences(w.lines.join('\n'))) {
      const s = trimLeading(raw);
      if (![...s].some((c) => HAN.test(c))) {
        leave(w.book, 'no Chinese character (punctuation or an empty line)', raw);
        continue;
      }
      const missing = [...s].filter((c) => !gbk.has(c));
      if (missing.length > 0) {
        for (const c of missing) notGbk[c] = (notGbk[c] || 0) + 1;
        leave(w.book, 'a character GBK cannot hold', s);
        continue;
      }
      const stray = [...s].filter((c) => !HAN.test(c) && !PUNCTUATION.has(c));
      if (stray.length > 0) {
        leave(w.book, 'stray marks (a bracketed glyph description, a footnote number, <>)', s);
        continue;
      }
      w.sentences.push(s);
    }
    if (w.sentences.length === 0) leave(w.book, 'work with no sentence kept', `${w.book} ${w.title}`);
  }

  // Write the table: a work's first row names it, the rows after it hold only a sentence.
  const rows = [];
  const perBook = {};
  for (const [book] of BOOKS) perBook[book] = { works: 0, sentences: 0, clauses: 0, characters: 0 };
  for (const w of works) {
    if (w.sentences.length === 0) continue;
    const stats = perBook[w.book];
    stats.works++;
    w.sentences.forEach((s, i) => {
      rows.push(i === 0 ? [w.book, w.section, w.title, w.author, s] : ['', '', '', '', s]);
      stats.sentences++;
      stats.clauses += s.split(new RegExp(`[${CLAUSE_MARKS}${TERMINATORS}]`)).filter((c) => HAN.test(c)).length;
      stats.characters += [...s].filter((c) => HAN.test(c)).length;
    });
  }
  const header = `# Sentences of ten classics, simplified with OpenCC ${OPENCC_VERSION} t2s, from ${PACKAGE} ${LIB_VERSION} (MIT); ` +
    `written by ${GENERATOR}`;
  const lines = [header,
    '# A row with a book starts a work; the rows after it, book to author empty, hold its further sentences.',
    ['book', 'section', 'title', 'author', 'sentence'].join('\t'),
    ...rows.map((r) => r.join('\t'))];
  fs.writeFileSync(OUT_FILE, lines.join('\n') + '\n');

  // Figures.
  console.log(`wrote ${path.relative(process.cwd(), OUT_FILE)}: ${rows.length} sentences`);
  console.log('book\tworks\tsentences\tclauses\tcharacters');
  const total = { works: 0, sentences: 0, clauses: 0, characters: 0 };
  for (const [book] of BOOKS) {
    const s = perBook[book];
    console.log(`${book}\t${s.works}\t${s.sentences}\t${s.clauses}\t${s.characters}`);
    for (const key of Object.keys(total)) total[key] += s[key];
  }
  console.log(`total\t${total.works}\t${total.sentences}\t${total.clauses}\t${total.characters}`);
  console.log('\nleft out or removed, by book and reason:');
  for (const [book] of BOOKS) {
    for (const [reason, count] of Object.entries(leftOut[book] || {})) console.log(`${book}\t${count}\t${reason}`);
  }
  console.log('\nexamples:');
  for (const [reason, list] of Object.entries(examples)) console.log(`${reason}: ${list.map((e) => JSON.stringify(e)).join(' ')}`);
  console.log(`kept as the source writes them, GBK lacking OpenCC's form: ${Object.entries(keptAsWritten).map(([c, n]) => `${c}×${n}`).join(' ')}`);
  if (Object.keys(notGbk).length > 0) {
    console.log(`characters GBK cannot hold: ${Object.entries(notGbk).map(([c, n]) => `${c} U+${c.codePointAt(0).toString(16).toUpperCase()} ×${n}`).join(', ')}`);
  }
}

main();
