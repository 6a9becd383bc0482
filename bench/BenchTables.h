// One set of knowledge tables for a benchmark program, built on first use.
#pragma once

#include "knowledge/KnowledgeTables.h"

namespace velmora::bench {

inline const knowledge::KnowledgeTables& Tables() {
    static const knowledge::KnowledgeTables tables;
    return tables;
}

} // namespace velmora::bench
