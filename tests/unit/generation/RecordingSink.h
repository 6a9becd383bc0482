// A row sink that keeps the rows a run writes, in UTF-8.
#pragma once

#include "generation/Candidate.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace velmora::test {

class RecordingSink : public generation::RowSink {
public:
    void clearResults() override {
        results.clear();
        resultRows.clear();
        ++clears;
    }
    void appendResult(const generation::ListedRow& row) override {
        results.push_back(U(RowText(row)));
        resultRows.push_back(row);
    }
    void appendCandidate(const generation::ListedRow& row) override { candidates.push_back(U(RowText(row))); }

    std::vector<std::string> results; // the rows' texts
    std::vector<std::string> candidates;
    std::vector<generation::ListedRow> resultRows;
    int clears = 0;
};

} // namespace velmora::test
