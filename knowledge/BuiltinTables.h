// The tables compiled from knowledge/data, as GBK. Each is read once, when KnowledgeTables is built.
#pragma once

#include "facilities/EmbeddedTable.h"

namespace velmora::data {

extern const EmbeddedTable kNumerologyStrokes; // char, strokes: numerology count; the first row of a char counts
extern const EmbeddedTable kDisplayStrokes;    // char, strokes: a char may stand in several groups; the largest wins
extern const EmbeddedTable kOrdinaryStrokes;   // char, strokes: the character's own ordinary count
extern const EmbeddedTable kKeptAsWritten;     // char, opencc, reason
extern const EmbeddedTable kNumberTable;       // number, title, verdict, fortune, family, health, meaning
extern const EmbeddedTable kThreeTalents;      // heaven, person, earth, verdict, reading: 125 configurations
extern const EmbeddedTable kElements;          // char, element, source: the five element lists in list order
extern const EmbeddedTable kPinyin;            // char, reading, others: the first row of a char counts
extern const EmbeddedTable kSurnameReadings;   // surname, reading
extern const EmbeddedTable kStarSigns;         // sign, first_month, first_day, second_month, last_day, description
extern const EmbeddedTable
    kCharFacts; // char, meaning, sentiment, english, name_reading, male_share, female_share, radical
extern const EmbeddedTable kCharLevels;     // char, level: 1 to 3 in the table of general standard characters
extern const EmbeddedTable kCharTaste;      // char, tier, era, hot, group, doubled, basis, reason
extern const EmbeddedTable kTopNames;       // year, sex, rank, name, basis: the published top-ten names of newborns
extern const EmbeddedTable kTasteSources;   // id, address, published, gives: the sources of the two tables above
extern const EmbeddedTable kSoundWords;     // word, pinyin, severity, pun, category, meaning, names
extern const EmbeddedTable kOrdinaryWords;  // word: ordinary words of two and three characters
extern const EmbeddedTable kCommonSurnames; // surname, rank: the 100 commonest
extern const EmbeddedTable kCommonReadings; // char, readings: characters with two or more common readings
extern const EmbeddedTable kNameWords;      // word, grade, note: two-character words graded as a name
extern const EmbeddedTable kFamousNames;    // name, kind, who: full names of well-known people and figures
extern const EmbeddedTable
    kClassics; // book, section, title, author, sentence, sense (a work's later rows: sentence, sense)

} // namespace velmora::data
