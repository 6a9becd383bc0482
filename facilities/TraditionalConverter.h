// Simplified-to-traditional conversion of GBK texts, over OpenCC's s2t configuration.
#pragma once

#include "facilities/GbkText.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace velmora {

class TraditionalConverter {
public:
    // keptAsWritten: characters that are traditional in their own right and stay as written in names (范, 于 …).
    // Throws std::runtime_error when OpenCC's s2t character dictionary cannot be loaded.
    explicit TraditionalConverter(const std::vector<GbkText>& keptAsWritten);
    ~TraditionalConverter();
    TraditionalConverter(const TraditionalConverter&) = delete;
    TraditionalConverter& operator=(const TraditionalConverter&) = delete;

    // The traditional form of text, character by character: as many characters out as in, in the same order.
    // A character that is already traditional, has no other form, is on the kept list, is no Chinese
    // character, or whose traditional form GBK cannot hold, comes back unchanged.
    GbkText toTraditional(GbkView text) const;

private:
    GbkText convertCharacter(GbkView character) const;

    class Engine;
    std::unique_ptr<Engine> m_engine;
    std::unordered_set<GbkText> m_kept;
};

} // namespace velmora
