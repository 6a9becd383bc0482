// Readings of characters that the built-in pinyin table lacks.
#pragma once

#include "facilities/GbkText.h"

#include <memory>

namespace velmora {

// Gives the reading of one character in Latin letters with tone marks; empty when it has none.
class PinyinFallback {
public:
    virtual ~PinyinFallback() = default;
    virtual GbkText reading(GbkView character) const = 0;
};

// The platform's reading, through ICU's Han-Latin transliterator (分 fēn).
class IcuPinyinFallback final : public PinyinFallback {
public:
    // Throws std::runtime_error when ICU lacks the transliterator.
    IcuPinyinFallback();
    ~IcuPinyinFallback() override;
    IcuPinyinFallback(const IcuPinyinFallback&) = delete;
    IcuPinyinFallback& operator=(const IcuPinyinFallback&) = delete;

    GbkText reading(GbkView character) const override;

private:
    class Transliterator;
    std::unique_ptr<Transliterator> m_transliterator;
};

} // namespace velmora
