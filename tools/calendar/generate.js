#!/usr/bin/env node
// Writes Velmora's built-in calendar tables from lunar-javascript:
//   knowledge/data/solar_terms.tsv    every solar term from 1899-12 to 2101-01 (Beijing time, rounded up to the minute)
//   knowledge/data/lunar_months.tsv   every lunar month that overlaps 1900-01-01..2100-12-31
//   tools/calendar/reference_checks.tsv  sample birth moments with lunar-javascript's lunar date and pillars
// Usage (from the repository root): cd tools/calendar && npm ci && node generate.js
// The output depends only on the pinned lunar-javascript version. Every check runs before
// anything is written; a failed check stops the script with a message and exit status 1.
'use strict';

const fs = require('fs');
const path = require('path');
const { Solar, LunarYear } = require('lunar-javascript');

const LIB_VERSION = require('lunar-javascript/package.json').version;
const PINNED = require('./package.json').dependencies['lunar-javascript'];

const HERE = __dirname;
const DATA_DIR = path.join(HERE, '..', '..', 'knowledge', 'data');
const TERMS_FILE = path.join(DATA_DIR, 'solar_terms.tsv');
const MONTHS_FILE = path.join(DATA_DIR, 'lunar_months.tsv');
const CHECKS_FILE = path.join(HERE, 'reference_checks.tsv');
const SOURCE = `lunar-javascript ${LIB_VERSION} (MIT)`;
const GENERATOR = 'tools/calendar/generate.js';

// The 24 terms in the order they occur in a Gregorian year. Even positions are the 节 that
// open the months of the chart (小寒 opens the 丑 month, 立春 the 寅 month, ...).
const TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
  '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const ANIMALS = '鼠牛虎兔龙蛇马羊猴鸡狗猪';
// Branch of the month a 节 opens: 小寒 -> 丑, 立春 -> 寅, ..., 大雪 -> 子.
const JIE_BRANCH = {};
for (let k = 0; k < 12; k++) JIE_BRANCH[TERMS[2 * k]] = BRANCHES[(k + 1) % 12];

const FIRST_DATE = '1900-01-01';
const LAST_DATE = '2100-12-31';
const TERMS_FROM = '1899-12-01T00:00';
const TERMS_UNTIL = '2101-02-01T00:00'; // exclusive

let failures = 0;
function fail(msg) {
  failures++;
  if (failures <= 50) console.error('FAIL: ' + msg);
}
function check(cond, msg) {
  if (!cond) fail(msg);
}
function stopIfFailed(stage) {
  if (failures > 0) {
    console.error(`${failures} check(s) failed in ${stage}; nothing written.`);
    process.exit(1);
  }
}

const pad = (n, w = 2) => String(n).padStart(w, '0');
const ymd = (s) => `${pad(s.getYear(), 4)}-${pad(s.getMonth())}-${pad(s.getDay())}`;
const ymdhms = (s) => `${ymd(s)}T${pad(s.getHour())}:${pad(s.getMinute())}:${pad(s.getSecond())}`;
// The table's minute of an instant: the next whole minute, or the instant itself when it falls on one. A moment
// given to the minute is then at or after the instant exactly when it is at or after this minute.
function ceilMinute(s) {
  const exact = Date.UTC(s.getYear(), s.getMonth() - 1, s.getDay(), s.getHour(), s.getMinute(), s.getSecond());
  return minuteText(new Date(Math.ceil(exact / 60000) * 60000));
}
// "YYYY-MM-DDTHH:MM" of a Date whose UTC fields hold Beijing time.
const minuteText = (t) =>
  `${pad(t.getUTCFullYear(), 4)}-${pad(t.getUTCMonth() + 1)}-${pad(t.getUTCDate())}T${pad(t.getUTCHours())}:${pad(t.getUTCMinutes())}`;
// Integer day number of a Gregorian date (the Julian day number at noon).
const dayNumber = (y, m, d) => Math.round(Solar.fromYmdHms(y, m, d, 12, 0, 0).getJulianDay());
const dateOfDay = (jdn) => ymd(Solar.fromJulianDay(jdn));

function solarAt(y, m, d, h, mi, sec) {
  return Solar.fromYmdHms(y, m, d, h, mi, sec);
}
// A table minute ("YYYY-MM-DDTHH:MM") moved by a number of minutes.
function minuteAfter(minute, offset) {
  const [y, mo, d, h, mi] = minute.split(/[-T:]/).map(Number);
  return minuteText(new Date(Date.UTC(y, mo - 1, d, h, mi + offset)));
}
function solarOfMinute(minute) {
  const [y, mo, d, h, mi] = minute.split(/[-T:]/).map(Number);
  return solarAt(y, mo, d, h, mi, 0);
}
// The second before a given Solar instant.
function secondBefore(s) {
  const t = new Date(Date.UTC(s.getYear(), s.getMonth() - 1, s.getDay(), s.getHour(), s.getMinute(), s.getSecond()) - 1000);
  return solarAt(t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate(), t.getUTCHours(), t.getUTCMinutes(), t.getUTCSeconds());
}

if (LIB_VERSION !== PINNED) {
  console.error(`installed lunar-javascript ${LIB_VERSION} is not the pinned ${PINNED}; run npm ci`);
  process.exit(1);
}

// ---------------------------------------------------------------------------------------------
// Solar terms
//
// LunarYear.fromYear(y).getJieQiJulianDays() lists 31 instants: 大雪 of y-1, then 冬至 of y-1
// through 大雪 of y (positions 1..24, the year's own terms), then six terms of y+1. Positions
// 1..24 of consecutive years partition the terms; the extra positions must agree with the year
// that owns them.
// ---------------------------------------------------------------------------------------------
const OWN_ORDER = ['冬至'].concat(TERMS.slice(0, 23)); // names of positions 1..24
const owned = new Map(); // "lunarYear:position" -> julian day
for (let y = 1897; y <= 2103; y++) {
  const jds = LunarYear.fromYear(y).getJieQiJulianDays();
  check(jds.length === 31, `lunar year ${y}: ${jds.length} term instants, expected 31`);
  for (let i = 1; i <= 24; i++) owned.set(`${y}:${i}`, jds[i]);
}
// The library's own names for the positions (for a date in June the lunar year is y).
for (const y of [1900, 2000, 2100]) {
  const names = Solar.fromYmd(y, 6, 1).getLunar().getJieQiList();
  for (let i = 1; i <= 24; i++) check(names[i] === OWN_ORDER[i - 1], `term position ${i} is named ${names[i]}, expected ${OWN_ORDER[i - 1]}`);
}

const terms = []; // {name, solar, jd, minute}
for (let y = 1898; y <= 2102; y++) {
  const jds = LunarYear.fromYear(y).getJieQiJulianDays();
  // Neighbouring positions owned by other years must give the same instant to the second.
  const shared = [[0, `${y - 1}:24`]];
  for (let i = 25; i <= 30; i++) shared.push([i, `${y + 1}:${i - 24}`]);
  for (const [i, key] of shared) {
    const a = ymdhms(Solar.fromJulianDay(jds[i]));
    const b = ymdhms(Solar.fromJulianDay(owned.get(key)));
    check(a === b, `lunar year ${y} position ${i}: ${a} differs from the owning year's ${b}`);
  }
  for (let i = 1; i <= 24; i++) {
    const solar = Solar.fromJulianDay(jds[i]);
    const minute = ceilMinute(solar);
    if (minute >= TERMS_FROM && minute < TERMS_UNTIL) {
      terms.push({ name: OWN_ORDER[i - 1], solar, jd: jds[i], minute, exact: ymdhms(solar) });
    }
  }
}
terms.sort((a, b) => a.jd - b.jd);

// Order, cycle and per-year checks.
for (let i = 1; i < terms.length; i++) {
  const p = terms[i - 1], t = terms[i];
  check(p.exact < t.exact && p.minute < t.minute, `terms out of order: ${p.exact} ${p.name} then ${t.exact} ${t.name}`);
  const expected = TERMS[(TERMS.indexOf(p.name) + 1) % 24];
  check(t.name === expected, `after ${p.name} (${p.exact}) comes ${t.name}, expected ${expected}`);
}
const perYear = new Map();
for (const t of terms) {
  const y = Number(t.minute.slice(0, 4));
  const m = Number(t.minute.slice(5, 7));
  perYear.set(y, (perYear.get(y) || 0) + 1);
  // Each Gregorian month holds exactly its 节 and then its 中气 (January: 小寒, 大寒; ...).
  const k = TERMS.indexOf(t.name);
  check(Math.floor(k / 2) + 1 === m, `${t.name} falls in month ${m}: ${t.exact}`);
}
for (let y = 1900; y <= 2100; y++) check(perYear.get(y) === 24, `Gregorian year ${y} has ${perYear.get(y)} terms, expected 24`);
check(terms[0].name === '大雪' && terms[0].minute.startsWith('1899-12'), `first term is ${terms[0].exact} ${terms[0].name}, expected 大雪 1899`);
const lastTerm = terms[terms.length - 1];
check(lastTerm.name === '大寒' && lastTerm.minute.startsWith('2101-01'), `last term is ${lastTerm.exact} ${lastTerm.name}, expected 大寒 2101`);
// Known values: 立春 2019 at 11:14:21, 小寒 1900 at 02:03:57, 小寒 2101 at 21:06:51, 立春 2008 at 19:00:24, and
// 小暑 1996 at 04:00:00 exactly, which stays on its minute.
for (const [minute, name] of [['2019-02-04T11:15', '立春'], ['1900-01-06T02:04', '小寒'], ['2101-01-05T21:07', '小寒'],
  ['2008-02-04T19:01', '立春'], ['1996-07-07T04:00', '小暑']]) {
  check(terms.some((t) => t.minute === minute && t.name === name), `expected ${name} at ${minute}`);
}
const isJie = (t) => TERMS.indexOf(t.name) % 2 === 0;
check(terms.some((t) => isJie(t) && t.minute < `${FIRST_DATE}T00:00`), 'no 节 before 1900-01-01');
check(terms.some((t) => isJie(t) && t.minute > `${LAST_DATE}T23:59`), 'no 节 after 2100-12-31');

let minuteChecks = 0;
// The table's instants are the ones lunar-javascript switches its pillars at: one second before
// a 节 the month pillar is the old month, at the 节 the month it opens; 立春 also turns the year.
for (const t of terms) {
  if (!isJie(t)) continue;
  const at = t.solar.getLunar();
  const before = secondBefore(t.solar).getLunar();
  const branch = JIE_BRANCH[t.name];
  const prevBranch = BRANCHES[(BRANCHES.indexOf(branch) + 11) % 12];
  check(at.getMonthZhiExact() === branch, `${t.exact} ${t.name}: month pillar ${at.getMonthInGanZhiExact()} at the instant, expected branch ${branch}`);
  check(before.getMonthZhiExact() === prevBranch, `${t.exact} ${t.name}: month pillar ${before.getMonthInGanZhiExact()} one second before, expected branch ${prevBranch}`);
  const yearChanged = at.getYearInGanZhiExact() !== before.getYearInGanZhiExact();
  check(yearChanged === (t.name === '立春'), `${t.exact} ${t.name}: year pillar ${before.getYearInGanZhiExact()} -> ${at.getYearInGanZhiExact()}`);

  // The program's rule, "a moment is in the new month when it is at or after the table's minute", against
  // lunar-javascript: at the table's minute and the minute before it, and at the whole hours around the instant
  // (the moments a birth is given in): the hour it falls in, the one before and the one after.
  const hour = `${t.exact.slice(0, 13)}:00`;
  for (const minute of [t.minute, minuteAfter(t.minute, -1), minuteAfter(hour, -60), hour, minuteAfter(hour, 60)]) {
    const lunar = solarOfMinute(minute).getLunar();
    const inNew = minute >= t.minute;
    check(lunar.getMonthZhiExact() === (inNew ? branch : prevBranch),
      `${t.exact} ${t.name}: at ${minute} lunar-javascript gives the month ${lunar.getMonthInGanZhiExact()}, the table's minute ${t.minute} says ${inNew ? 'new' : 'old'}`);
    const year = (inNew ? at : before).getYearInGanZhiExact();
    check(lunar.getYearInGanZhiExact() === year,
      `${t.exact} ${t.name}: at ${minute} lunar-javascript gives the year ${lunar.getYearInGanZhiExact()}, the table's minute says ${year}`);
    minuteChecks++;
  }
}
stopIfFailed('solar terms');

// ---------------------------------------------------------------------------------------------
// Lunar months
//
// LunarYear.fromYear(y).getMonths() lists 15 months from the one before the winter solstice of
// y-1; each knows its own lunar year, its number (negative for a leap month), its length and the
// Julian day of its first day. Months seen from several years must agree.
// ---------------------------------------------------------------------------------------------
const monthsByDay = new Map();
for (let y = 1898; y <= 2102; y++) {
  for (const m of LunarYear.fromYear(y).getMonths()) {
    const first = Math.round(m.getFirstJulianDay());
    check(first === m.getFirstJulianDay(), `month ${m.getYear()}/${m.getMonth()}: first Julian day ${m.getFirstJulianDay()} is not whole`);
    const row = {
      first,
      year: m.getYear(),
      month: Math.abs(m.getMonth()),
      leap: m.getMonth() < 0 ? 1 : 0,
      days: m.getDayCount(),
    };
    check((row.leap === 1) === m.isLeap(), `month ${row.year}/${m.getMonth()}: sign and isLeap() disagree`);
    const seen = monthsByDay.get(first);
    if (seen) {
      check(seen.year === row.year && seen.month === row.month && seen.leap === row.leap && seen.days === row.days,
        `month starting ${dateOfDay(first)} seen as ${JSON.stringify(seen)} and ${JSON.stringify(row)}`);
    } else {
      monthsByDay.set(first, row);
    }
  }
}
const allMonths = [...monthsByDay.values()].sort((a, b) => a.first - b.first);
const firstDay = dayNumber(1900, 1, 1);
const lastDay = dayNumber(2100, 12, 31);
const months = allMonths.filter((m) => m.first <= lastDay && m.first + m.days > firstDay);

check(months.length > 0 && months[0].first <= firstDay, 'the first month does not cover 1900-01-01');
check(months.length > 0 && months[months.length - 1].first + months[months.length - 1].days > lastDay, 'the last month does not cover 2100-12-31');
for (let i = 0; i < months.length; i++) {
  const m = months[i];
  check(m.days === 29 || m.days === 30, `month starting ${dateOfDay(m.first)} has ${m.days} days`);
  check(m.month >= 1 && m.month <= 12, `month starting ${dateOfDay(m.first)} is numbered ${m.month}`);
  if (i > 0) {
    const p = months[i - 1];
    check(p.first + p.days === m.first, `gap or overlap: ${dateOfDay(p.first)} + ${p.days} days is not ${dateOfDay(m.first)}`);
    // Numbering: a leap month repeats the number before it; otherwise the number goes on by one
    // (12 -> 1 with a new lunar year).
    if (m.leap) {
      check(m.month === p.month && !p.leap && m.year === p.year, `leap month ${m.year}/${m.month} does not follow month ${m.month}`);
    } else if (m.month === 1) {
      check(p.month === 12 && m.year === p.year + 1, `month 1 of ${m.year} follows ${p.year}/${p.month}`);
    } else {
      check(m.month === p.month + 1 && m.year === p.year, `month ${m.year}/${m.month} follows ${p.year}/${p.month}`);
    }
  }
}
for (let y = 1900; y <= 2100; y++) {
  const inYear = months.filter((m) => m.year === y);
  const leaps = inYear.filter((m) => m.leap);
  check(inYear.length === 12 + leaps.length && leaps.length <= 1, `lunar year ${y}: ${inYear.length} months, ${leaps.length} leap`);
  const libLeap = LunarYear.fromYear(y).getLeapMonth();
  check((leaps.length ? leaps[0].month : 0) === libLeap, `lunar year ${y}: leap month ${leaps.length ? leaps[0].month : 0}, lunar-javascript says ${libLeap}`);
}
for (const m of months) {
  if (m.leap) check(LunarYear.fromYear(m.year).getLeapMonth() === m.month, `leap month ${m.year}/${m.month} not reported by getLeapMonth()`);
}

// Every day of 1900..2100 against Solar.getLunar(), which picks its months by Gregorian year.
{
  let k = 0;
  for (let d = firstDay; d <= lastDay; d++) {
    while (months[k].first + months[k].days <= d) k++;
    const m = months[k];
    const lunar = Solar.fromJulianDay(d).getLunar();
    const got = `${lunar.getYear()}/${lunar.getMonth()}/${lunar.getDay()}`;
    const want = `${m.year}/${m.leap ? -m.month : m.month}/${d - m.first + 1}`;
    check(got === want, `${dateOfDay(d)}: table gives ${want}, getLunar() gives ${got}`);
  }
}
stopIfFailed('lunar months');

// ---------------------------------------------------------------------------------------------
// Reference birth moments: lunar date from getLunar(); pillars from getEightChar() with sect 1
// (the day pillar turns at 23:00). EightChar's year and month pillars are the exact-time ones
// (getYearInGanZhiExact / getMonthInGanZhiExact: turning at the 立春 / 节 instant).
// ---------------------------------------------------------------------------------------------
const MOMENTS = [
  ['1900-01-01T00', 'first day of the table; lunar 1899-12-01'],
  ['1900-01-31T00', '正月初一 1900, before 立春'],
  ['1900-02-04T13', '立春 13:51:31, before'],
  ['1900-02-04T14', '立春 13:51:31, after'],
  ['1900-10-01T12', 'leap 8th month of 1900'],
  ['1923-02-05T04', '立春 04:00:17, before'],
  ['1950-10-09T04', '寒露 04:51:39, before'],
  ['1950-10-09T05', '寒露 04:51:39, after'],
  ['1970-11-08T03', '立冬 03:57:43, before'],
  ['1970-11-08T04', '立冬 03:57:43, after'],
  ['1984-02-02T00', '正月初一 1984, before 立春'],
  ['1984-02-02T12', '正月初一 1984, noon'],
  ['1984-02-04T23', '立春 23:18:44, before; day pillar of the 5th'],
  ['1984-02-05T00', '立春 23:18:44 of the day before, after'],
  ['1984-12-01T08', 'leap 10th month of 1984'],
  ['1996-07-07T03', '小暑 04:00:00, before'],
  ['1996-07-07T04', '小暑 04:00:00, at the instant'],
  ['2000-01-06T09', '小寒 09:00:42, before'],
  ['2000-01-06T10', '小寒 09:00:42, after'],
  ['2000-12-07T03', '大雪 03:37:02, before'],
  ['2000-12-07T04', '大雪 03:37:02, after'],
  ['2008-02-04T19', '立春 19:00:24, before'],
  ['2008-02-04T20', '立春 19:00:24, after'],
  ['2017-08-01T06', 'leap 6th month of 2017'],
  ['2019-01-05T22', '小寒 23:38:58, before'],
  ['2019-01-05T23', '小寒 23:38:58, before; day pillar of the 6th'],
  ['2019-01-06T00', '小寒 23:38:58 of the day before, after'],
  ['2019-02-04T10', '立春 11:14:21, before'],
  ['2019-02-04T12', '立春 11:14:21, after'],
  ['2019-02-05T00', '正月初一 2019'],
  ['2019-03-06T05', '惊蛰 05:09:46, before'],
  ['2019-03-06T06', '惊蛰 05:09:46, after'],
  ['2019-06-15T22', 'an ordinary day at 22:00'],
  ['2019-06-15T23', 'the same day at 23:00'],
  ['2019-12-22T13', '冬至 12:19:28 (not a 节), after'],
  ['2020-01-06T05', '小寒 05:30:06, before'],
  ['2020-01-06T06', '小寒 05:30:06, after'],
  ['2020-01-24T23', 'lunar new year\'s eve at 23:00'],
  ['2020-05-23T12', 'first day of the leap 4th month of 2020'],
  ['2021-04-04T21', '清明 21:35:07, before'],
  ['2021-04-04T22', '清明 21:35:07, after'],
  ['2022-05-05T20', '立夏 20:25:57, before'],
  ['2022-05-05T21', '立夏 20:25:57, after'],
  ['2023-03-22T09', 'first day of the leap 2nd month of 2023'],
  ['2023-06-06T06', '芒种 06:18:21, before'],
  ['2023-06-06T07', '芒种 06:18:21, after'],
  ['2024-08-07T08', '立秋 08:09:16, before'],
  ['2024-08-07T09', '立秋 08:09:16, after'],
  ['2025-09-07T16', '白露 16:51:57, before'],
  ['2025-09-07T17', '白露 16:51:57, after'],
  ['2033-12-22T12', 'leap 11th month of 2033'],
  ['2100-02-04T03', '立春 03:00:17, before'],
  ['2100-02-04T04', '立春 03:00:17, after'],
  ['2100-12-31T23', 'last hour of the table; day pillar of 2101-01-01'],
];
// Notes above quote term instants; they must match the table (a typo here fails the run).
const termExact = new Map(terms.map((t) => [`${t.exact.slice(0, 10)}:${t.name}`, t.exact.slice(11)]));
const checkRows = [];
for (const [moment, note] of MOMENTS) {
  const mm = /^(\d{4})-(\d{2})-(\d{2})T(\d{2})$/.exec(moment);
  check(mm, `bad moment ${moment}`);
  if (!mm) continue;
  const [y, mo, d, h] = mm.slice(1).map(Number);
  const quoted = /^(\S+) (\d\d:\d\d:\d\d)/.exec(note);
  if (quoted && TERMS.includes(quoted[1])) {
    const sameDay = termExact.get(`${moment.slice(0, 10)}:${quoted[1]}`);
    const dayBefore = termExact.get(`${dateOfDay(dayNumber(y, mo, d) - 1)}:${quoted[1]}`);
    check(sameDay === quoted[2] || dayBefore === quoted[2], `${moment}: note quotes ${quoted[1]} ${quoted[2]}, table has ${sameDay || dayBefore}`);
  }
  const lunar = solarAt(y, mo, d, h, 0, 0).getLunar();
  const ec = lunar.getEightChar();
  ec.setSect(1);
  const yearPillar = ec.getYear();
  check(yearPillar === lunar.getYearInGanZhiExact(), `${moment}: EightChar year ${yearPillar} is not the exact-time year pillar`);
  check(ec.getMonth() === lunar.getMonthInGanZhiExact(), `${moment}: EightChar month ${ec.getMonth()} is not the exact-time month pillar`);
  const animal = ANIMALS[BRANCHES.indexOf(yearPillar[1])];
  check(animal === lunar.getYearShengXiaoExact(), `${moment}: animal ${animal}, lunar-javascript says ${lunar.getYearShengXiaoExact()}`);
  if (/leap/.test(note)) check(lunar.getMonth() < 0, `${moment}: expected a leap month, got ${lunar.getMonth()}`);
  checkRows.push([moment, lunar.getYear(), Math.abs(lunar.getMonth()), lunar.getDay(), lunar.getMonth() < 0 ? 1 : 0,
    yearPillar, ec.getMonth(), ec.getDay(), ec.getTime(), animal]);
}
stopIfFailed('reference moments');

// ---------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------
function tsv(header, columns, rows) {
  return [header, columns.join('\t'), ...rows.map((r) => r.join('\t'))].join('\n') + '\n';
}
fs.writeFileSync(TERMS_FILE, tsv(
  `# Solar terms 1899-12..2101-01, Beijing time, each instant rounded up to the next whole minute; source: ${SOURCE}; generated by ${GENERATOR}`,
  ['time', 'term'],
  terms.map((t) => [t.minute, t.name])));
fs.writeFileSync(MONTHS_FILE, tsv(
  `# Lunar months overlapping 1900-01-01..2100-12-31 (first day, lunar year, month, leap flag, length in days); source: ${SOURCE}; generated by ${GENERATOR}`,
  ['first_day', 'lunar_year', 'month', 'leap', 'days'],
  months.map((m) => [dateOfDay(m.first), m.year, m.month, m.leap, m.days])));
fs.writeFileSync(CHECKS_FILE, tsv(
  `# Reference birth moments (Beijing time, whole hours): lunar date from getLunar(), pillars from getEightChar() with sect 1 (exact-time year and month pillars, day pillar turning at 23:00); source: ${SOURCE}; generated by ${GENERATOR}`,
  ['moment', 'lunar_year', 'lunar_month', 'lunar_day', 'leap', 'year_pillar', 'month_pillar', 'day_pillar', 'hour_pillar', 'animal'],
  checkRows));
console.log(`solar_terms.tsv: ${terms.length} terms (${terms[0].minute} .. ${lastTerm.minute}); the at-or-after rule agrees with lunar-javascript at ${minuteChecks} moments beside the 节`);
console.log(`lunar_months.tsv: ${months.length} months (${dateOfDay(months[0].first)} .. ${dateOfDay(months[months.length - 1].first)})`);
console.log(`reference_checks.tsv: ${checkRows.length} moments`);
