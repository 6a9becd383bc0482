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
        ++clears;
    }
    void appendResult(GbkView row) override { results.push_back(U(row)); }
    void appendCandidate(GbkView row) override { candidates.push_back(U(row)); }

    std::vector<std::string> results;
    std::vector<std::string> candidates;
    int clears = 0;
};

} // namespace velmora::test
