// Fuzz target: arbitrary bytes as a GBK text through the character walk, the character lookups and the UTF-8 edge.
#include "FuzzSupport.h"
#include "facilities/GbkText.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Pinyin.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::knowledge;
using fuzz::Check;

// Built once per fuzzer process by GetFixture; elements holds the GBK forms of the five element
// characters that element lookups are checked against.
struct Fixture {
    KnowledgeTables tables;
    std::array<GbkText, 5> elements{fuzz::Gbk("金"), fuzz::Gbk("木"), fuzz::Gbk("水"), fuzz::Gbk("火"),
                                    fuzz::Gbk("土")};

    bool isElementOrEmpty(GbkView text) const {
        // An empty text counts as a valid answer, for lookups that give no element.
        return text.empty() || std::find(elements.begin(), elements.end(), GbkText{text}) != elements.end();
    }
};

const Fixture& GetFixture() {
    static const Fixture fixture;
    return fixture;
}

// The pieces of text between the "-" separators of NameStrokeText and NameElementText.
std::vector<std::string_view> Fields(GbkView text) {
    // Empty fields are kept, so "3--5" gives "3", "", "5"; a text without a dash gives one field,
    // and an empty text one empty field.
    std::vector<std::string_view> fields;
    std::string_view rest = text.bytes();
    for (;;) {
        const std::size_t dash = rest.find('-');
        fields.push_back(rest.substr(0, dash));
        if (dash == std::string_view::npos) {
            return fields;
        }
        rest.remove_prefix(dash + 1);
    }
}

void CheckCharacterWalk(GbkView text, const std::vector<GbkText>& characters) {
    // An empty split is allowed only for a text of spaces, the empty text included.
    if (characters.empty()) {
        Check(text.bytes().find_first_not_of(' ') == std::string_view::npos, "SplitCharacters drops a non-blank text");
        return;
    }
    std::string joined;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string& bytes = characters[i].bytes();
        const bool last = i + 1 == characters.size();
        // Each piece is a two-byte pair opened by a lead byte or a single byte; a lead byte may
        // stand alone only as the last piece, where the text ends mid-pair.
        Check(bytes.size() == 1 || bytes.size() == 2, "a character is one or two bytes");
        Check(bytes.size() == 2 ? IsLeadByte(bytes[0]) : !IsLeadByte(bytes[0]) || last,
              "a character of two bytes starts with a lead byte; a lone lead byte ends the text");
        joined += bytes;
    }
    // Concatenating the pieces must give back the exact input, so the walk neither drops nor
    // alters a byte.
    Check(joined == text.bytes(), "the characters of a text put together give the text back");
}

void CheckNameCharacters(GbkView text) {
    const auto name = NameCharacters::from(text);
    // NameCharacters::from must succeed exactly when FirstNonChineseCharacter finds nothing, and
    // its characters joined must rebuild the text.
    Check(name.ok() == FirstNonChineseCharacter(text).empty(),
          "a name is refused exactly when it holds a character that is no two-byte character");
    if (!name) {
        Check(!name.error().message.empty(), "a refused name says which character");
        return;
    }
    std::string joined;
    for (const GbkView character : *name) {
        Check(IsTwoByteCharacter(character), "every character of a name is a whole two-byte character");
        joined += character.bytes();
    }
    Check(joined == text.bytes(), "the characters of a name put together give the name back");
}

void CheckTrimBlanks(GbkView text, const std::vector<GbkText>& characters) {
    const GbkText trimmed = TrimBlanks(text);
    // The trimmed text must occur in the original, trimming twice must change nothing, and the
    // result is empty exactly when every character is a blank; all_of is true for no characters,
    // so the empty text trims to empty.
    Check(text.bytes().find(trimmed.bytes()) != std::string_view::npos, "TrimBlanks gives a piece of the text");
    Check(TrimBlanks(trimmed) == trimmed, "TrimBlanks of a trimmed text changes nothing");
    const bool allBlank = std::all_of(characters.begin(), characters.end(),
                                      [](const GbkText& character) { return IsBlankCharacter(character); });
    Check(trimmed.empty() == allBlank, "TrimBlanks empties exactly the texts of blanks");
}

// ToInteger against the standard library's reading of the same digits.
void CheckToInteger(GbkView text) {
    // The value must survive a trip through FromInteger before it is compared with the oracle
    // below.
    const int value = ToInteger(text);
    Check(ToInteger(FromInteger(value)) == value, "ToInteger reads FromInteger back");

    std::string_view bytes = text.bytes();
    // Leading spaces and tabs are skipped; std::min turns npos for an all-blank text into removing
    // everything.
    bytes.remove_prefix(std::min(bytes.find_first_not_of(" \t"), bytes.size()));
    // from_chars does not accept a leading '+', so one followed by a digit is dropped: " +42x" is
    // read as 42.
    if (bytes.size() >= 2 && bytes[0] == '+' && bytes[1] >= '0' && bytes[1] <= '9') {
        bytes.remove_prefix(1);
    }
    int expected = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), expected);
    // The oracle saturates by sign: "-99999999999" expects INT_MIN, "99999999999" INT_MAX, and
    // text that does not start with a number, such as "abc", expects 0.
    if (error == std::errc::result_out_of_range) {
        expected = bytes.starts_with('-') ? INT_MIN : INT_MAX;
    } else if (error != std::errc{}) {
        expected = 0;
    }
    Check(value == expected, "ToInteger reads the leading digits, saturating beyond the int range");
}

void CheckCharacterLookups(const Fixture& fixture, GbkView character) {
    const KnowledgeTables& tables = fixture.tables;
    // A character counts as Chinese when CharacterCode gives it a code.
    const bool chinese = CharacterCode(character).has_value();

    // LookupStroke answers -1 for no count and otherwise 1 to 127, and only a Chinese character
    // may have a count.
    const int numerology = LookupStroke(tables, character);
    Check(numerology == -1 || (numerology >= 1 && numerology <= 127), "LookupStroke is -1 or a count");
    Check(chinese || numerology == -1, "LookupStroke of a character that is no Chinese character is -1");

    // CharacterStrokes and TraditionalStrokes answer 0 for no count; the first byte is read
    // directly because the walk never yields an empty piece.
    const int display = CharacterStrokes(tables, character);
    Check(display >= 0 && display <= 255, "CharacterStrokes is 0 or a count");
    Check(character.size() == 2 || display == 0, "CharacterStrokes of a single byte is 0");

    const int ordinary = TraditionalStrokes(tables, character);
    Check(ordinary >= 0 && ordinary <= 255, "TraditionalStrokes is 0 or a count");
    Check(static_cast<unsigned char>(character.bytes()[0]) >= 127 || ordinary == 0,
          "TraditionalStrokes of a text whose first byte is below 127 is 0");

    const GbkView element = CharacterElement(tables, character);
    Check(fixture.isElementOrEmpty(element), "CharacterElement is one of the five elements or empty");
    Check(character.size() == 2 || element.empty(), "a single byte has no element");
}

void CheckNameTexts(const Fixture& fixture, GbkView text, const std::vector<GbkText>& characters) {
    const KnowledgeTables& tables = fixture.tables;

    // Each name text must hold one field per character of the split, field i matching the
    // single-character lookup of character i, so a two-character text gives two fields joined by
    // one dash.
    const GbkText strokeText = NameStrokeText(tables, text);
    const GbkText elementText = NameElementText(tables, text);
    if (characters.empty()) {
        Check(strokeText.empty() && elementText.empty(), "a text without characters has empty name texts");
    } else {
        const std::vector<std::string_view> strokes = Fields(strokeText);
        const std::vector<std::string_view> elements = Fields(elementText);
        Check(strokes.size() == characters.size(), "NameStrokeText has one count per character");
        Check(elements.size() == characters.size(), "NameElementText has one place per character");
        for (std::size_t i = 0; i < characters.size(); ++i) {
            Check(strokes[i] == FromInteger(CharacterStrokes(tables, characters[i])).bytes(),
                  "NameStrokeText holds CharacterStrokes of each character");
            Check(GbkView{elements[i]} == CharacterElement(tables, characters[i]),
                  "NameElementText holds CharacterElement of each character");
        }
    }

    // LookupStroke of the whole text equals that of its one character and is -1 for any other
    // count, the empty text included.
    const int numerology = LookupStroke(tables, text);
    Check(numerology == (characters.size() == 1 ? LookupStroke(tables, characters[0]) : -1),
          "LookupStroke of a text of several characters is -1");
    Check(fixture.isElementOrEmpty(CharacterElement(tables, text)),
          "CharacterElement of a text is an element or empty");

    // SurnamePinyin is only run, its result discarded, so every input exercises it too.
    const GbkText spaced = NamePinyin(tables, text, true);
    const GbkText joined = NamePinyin(tables, text, false);
    // Spacing adds text.size() / 2 bytes, integer division: a 4-byte text gives two more bytes
    // spaced than joined, and a 5-byte text also two.
    Check(spaced.size() == joined.size() + text.size() / 2, "NamePinyin spaced adds one blank per two bytes");
    (void)SurnamePinyin(tables, text);

    // A blank text comes back unchanged; any other keeps its character count, though the
    // characters may change.
    const GbkText traditional = ToTraditional(tables, text);
    if (characters.empty()) {
        Check(traditional == GbkText{text}, "ToTraditional leaves a blank text as it is");
    } else {
        Check(SplitCharacters(traditional).size() == characters.size(), "ToTraditional keeps the number of characters");
    }
}

void CheckUtf8Edge(std::string_view bytes) {
    // A successful conversion must not grow the text and must convert back to the exact input; a
    // failed one must say why.
    const auto gbk = Utf8ToGbk(bytes);
    if (gbk) {
        Check(gbk->size() <= bytes.size(), "a GBK text is no longer than its UTF-8 form");
        Check(GbkToUtf8(*gbk) == bytes, "GbkToUtf8 gives back the UTF-8 text that Utf8ToGbk took");
    } else {
        Check(!gbk.error().message.empty(), "a failed conversion says why");
    }
    // GbkToUtf8 is given the raw input as GBK, well-formed or not, and must still produce
    // well-formed UTF-8.
    Check(fuzz::IsUtf8(GbkToUtf8(GbkView{bytes})), "GbkToUtf8 gives well-formed UTF-8");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fixture& fixture = GetFixture();
    // The input is split once and the same pieces feed every check, so each check sees identical
    // characters.
    const GbkView text = fuzz::InputText(data, size);

    const std::vector<GbkText> characters = SplitCharacters(text);
    CheckCharacterWalk(text, characters);
    CheckTrimBlanks(text, characters);
    CheckNameCharacters(text);
    CheckToInteger(text);
    for (const GbkText& character : characters) {
        CheckCharacterLookups(fixture, character);
    }
    CheckNameTexts(fixture, text, characters);
    CheckUtf8Edge(text.bytes());
    return 0;
}
