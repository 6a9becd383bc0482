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
extern const EmbeddedTable kClassics;          // book, section, title, author, sentence (a work's later rows: sentence)

} // namespace velmora::data
