#include "facilities/TraditionalConverter.h"

#include "facilities/TextCodec.h"

#include <opencc/SimpleConverter.hpp>
#include <stdexcept>

namespace velmora {

class TraditionalConverter::Engine {
public:
    Engine() try : m_converter("s2t.json") {
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("OpenCC's s2t configuration cannot be loaded: ") + error.what());
    }
    std::string convert(const std::string& utf8) const { return m_converter.Convert(utf8); }

private:
    opencc::SimpleConverter m_converter;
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
