#include "facilities/PinyinFallback.h"

#include "facilities/TextCodec.h"

#include <stdexcept>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace velmora {

class IcuPinyinFallback::Transliterator {
public:
    Transliterator() {
        UErrorCode status = U_ZERO_ERROR;
        m_handle.reset(icu::Transliterator::createInstance("Han-Latin", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !m_handle) {
            throw std::runtime_error(std::string("ICU cannot create the Han-Latin transliterator: ") +
                                     u_errorName(status));
        }
    }
    std::string transliterate(const std::string& utf8) const {
        icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
        m_handle->transliterate(text);
        // A result that still holds an ideograph is no reading.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            if (u_hasBinaryProperty(text.char32At(i), UCHAR_IDEOGRAPHIC)) {
                return {};
            }
        }
        std::string out;
        text.trim().toUTF8String(out);
        return out;
    }

private:
    std::unique_ptr<icu::Transliterator> m_handle;
};

IcuPinyinFallback::IcuPinyinFallback() : m_transliterator(std::make_unique<Transliterator>()) {}

IcuPinyinFallback::~IcuPinyinFallback() = default;

GbkText IcuPinyinFallback::reading(GbkView character) const {
    const std::string utf8 = GbkToUtf8(character);
    if (utf8.empty() || utf8.find("\xEF\xBF\xBD") != std::string::npos) {
        return {};
    }
    auto gbk = Utf8ToGbk(m_transliterator->transliterate(utf8));
    return gbk ? std::move(gbk).value() : GbkText{};
}

} // namespace velmora
