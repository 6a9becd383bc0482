#include "facilities/TraditionalConverter.h"

#include "facilities/TextCodec.h"

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <stdexcept>

namespace velmora {

// OpenCC's s2t configuration with its character dictionary alone. The converter only ever converts one character
// at a time, and s2t's phrase dictionary holds no one-character entry, so a single character converts exactly as
// under s2t.json; leaving out the phrase dictionary (twenty times the size) makes loading about ten times faster.
constexpr const char* kCharacterConfiguration = R"({
  "name": "Simplified Chinese to Traditional Chinese, characters only",
  "segmentation": {"type": "mmseg", "dict": {"type": "ocd2", "file": "STCharacters.ocd2"}},
  "conversion_chain": [{"dict": {"type": "ocd2", "file": "STCharacters.ocd2"}}]
})";

class TraditionalConverter::Engine {
public:
    Engine() try : m_converter(opencc::Config().NewFromString(kCharacterConfiguration, "")) {
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("OpenCC's s2t character dictionary cannot be loaded: ") + error.what());
    }
    std::string convert(const std::string& utf8) const { return m_converter->Convert(utf8); }

private:
    opencc::ConverterPtr m_converter;
};

TraditionalConverter::TraditionalConverter(const std::vector<GbkText>& keptAsWritten)
    : m_engine(std::make_unique<Engine>()), m_kept(keptAsWritten.begin(), keptAsWritten.end()) {}

TraditionalConverter::~TraditionalConverter() = default;

GbkText TraditionalConverter::toTraditional(GbkView text) const {
    GbkText result;
    for (const GbkText& character : SplitCharacters(text)) {
        result += convertCharacter(character);
    }
    // SplitCharacters drops a text of blanks only; such a text has nothing to convert.
    return result.empty() ? GbkText{text} : result;
}

GbkText TraditionalConverter::convertCharacter(GbkView character) const {
    if (character.size() != 2 || m_kept.contains(GbkText{character})) {
        return GbkText{character};
    }
    const std::string utf8 = GbkToUtf8(character);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos) {
        return GbkText{character}; // no GBK character: nothing to convert
    }
    auto converted = Utf8ToGbk(m_engine->convert(utf8));
    if (!converted || converted->size() != 2) {
        return GbkText{character};
    }
    return std::move(converted).value();
}

} // namespace velmora
