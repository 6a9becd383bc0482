#!/usr/bin/env node
// A reading aid for the review of the classics' sense: for names of two characters from the top of a name library,
// the sentence the program would offer as the source (the name adjacent and in order first, then within one clause
// in order; sentences of bad sense never), so that a reader can check that each reads as a fitting source.
// Usage: node survey.js [male|female] [how many of the library's first characters, 120] [--bad]
//   --bad lists instead, for the same names, the best sentence that bad sense keeps from being offered, so that a
//   reader can see what the word lists strike and keep a sentence wrongly struck (review/kept.tsv).
'use strict';

const fs = require('fs');
const path = require('path');

const ROOT = path.join(__dirname, '..', '..');
const args = process.argv.slice(2);
const sex = args.find((a) => a === 'male' || a === 'female') || 'male';
const count = Number(args.find((a) => /^\d+$/.test(a)) || 120);
const wantBad = args.includes('--bad');

const library = fs.readFileSync(path.join(ROOT, 'generation', 'libraries', `${sex}.txt`), 'utf8')
  .split('\n').filter((l) => l !== '' && !l.startsWith('#')).slice(0, count);

// The table: works and sentences in order, each sentence with its sense.
const WELL_KNOWN = new Set(['诗经', '楚辞', '唐诗三百首', '宋词三百首']);
const sentences = [];
let work = null;
for (const line of fs.readFileSync(path.join(ROOT, 'knowledge', 'data', 'classics.tsv'), 'utf8').split('\n')) {
  if (line === '' || line.startsWith('#') || line.startsWith('book\t')) continue;
  const [book, , title, , text, sense] = line.split('\t');
  if (book !== '') work = { book, title };
  sentences.push({ work, text, sense });
}
const byChar = new Map();
sentences.forEach((s, id) => {
  for (const c of new Set(s.text)) {
    if (!byChar.has(c)) byChar.set(c, []);
    byChar.get(c).push(id);
  }
});

const CLAUSE = /[，、：。！？；]/;
// 0: the name stands adjacent and in order; 1: within one clause, in order; -1: neither.
function fit(text, name) {
  if (text.includes(name)) return 0;
  for (const clause of text.split(CLAUSE)) {
    let at = 0;
    for (const c of name) {
      at = clause.indexOf(c, at);
      if (at < 0) break;
      at++;
    }
    if (at > 0) return 1;
  }
  return -1;
}

let shown = 0;
for (const a of library) {
  for (const b of library) {
    if (a === b) continue;
    const name = a + b;
    const both = (byChar.get(a) || []).filter((id) => (byChar.get(b) || []).includes(id));
    const ranked = both.map((id) => ({ id, rank: fit(sentences[id].text, name) })).filter((x) => x.rank >= 0)
      .sort((x, y) => x.rank - y.rank || !WELL_KNOWN.has(sentences[x.id].work.book) - !WELL_KNOWN.has(sentences[y.id].work.book) || x.id - y.id);
    const good = ranked.filter((x) => sentences[x.id].sense === 'good');
    const pick = wantBad ? (good.length === 0 || good[0].rank > 0 ? ranked.find((x) => sentences[x.id].sense === 'bad') : undefined) : good[0];
    if (!pick) continue;
    const s = sentences[pick.id];
    console.log(`${name}\t${pick.rank === 0 ? '相连' : '同句'}\t《${s.work.book}·${s.work.title}》\t${s.text}`);
    shown++;
  }
}
console.error(`${shown} names`);
