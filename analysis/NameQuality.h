// How good a name is today (推荐度, 0–100): the sum of eight named parts, each with its points and a one-line reason,
// and the name's strong points (优点) and points to consider (可商榷点) in plain Chinese. The birth chart sets the
// direction (the favourable elements), the numerology screens, and meaning, pairing, sound and associations decide.
#pragma once

#include "analysis/FavourableElements.h"
#include "analysis/FiveGrids.h"
#include "analysis/Report.h"
#include "analysis/SoundCheck.h"
#include "facilities/GbkText.h"
#include "facilities/NameCharacters.h"
#include "facilities/Sex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The parts of 推荐度, in the order they are shown.
enum class QualityAspect : std::uint8_t {
    Numerology,  // 数理: grid points and the verdicts of 人格, 地格 and 总格
    Elements,    // 五行: the characters' elements against the chart's favourable elements
    Meaning,     // 字义: meaning, sentiment and reviewed taste of each character; favoured characters
    Pairing,     // 搭配: a phrase the characters form; repeats, stacked synonyms, an echo of the surname's writing
    Sound,       // 音韵: the sound check's verdict and the tones of the whole name
    Association, // 联想: an everyday word, a well-known person's or figure's name
    Commonness,  // 重名: characters most used in recent births; a recent year's top-ten name
    Writing,     // 书写: official level and strokes
};
inline constexpr std::size_t kQualityAspectCount = 8;

// The most points each part can give; they add up to 100.
inline constexpr std::array<int, kQualityAspectCount> kQualityMaxima{12, 12, 24, 22, 12, 6, 6, 6};

// 数理, 五行, 字义 …
GbkView QualityAspectName(QualityAspect aspect) noexcept;

struct QualityPart {
    QualityAspect aspect = QualityAspect::Numerology;
    int points = 0; // 0 to kQualityMaxima of the aspect
    GbkText reason; // one line, GBK, no line break
};

// Why a name is never offered in the quality order (it still gets a value and reasons in a report).
enum class QualityExclusion : std::uint8_t {
    None,
    SoundUnsuitable, // the sound check judges it 不宜
    Doubled,         // a doubled given name (叠字) the rules do not allow for the sex
};

struct NameQuality {
    int value = 0; // 推荐度: the sum of the parts' points
    std::array<QualityPart, kQualityAspectCount> parts{};
    std::vector<GbkText> pros; // 优点
    std::vector<GbkText> cons; // 可商榷点
    QualityExclusion exclusion = QualityExclusion::None;
    int gridPoints = 0; // the weighted grid points of the specified name score: the first tie-break
};

// What the quality of a name is judged against.
struct QualityContext {
    // The child's sex; none in a report, which then applies the strictest rules (no doubled name at all) and says
    // that it judged without a sex.
    std::optional<Sex> sex;
    // The chart's favourable and unfavourable elements (the method's, or the user's when userFavourable). With no
    // favourable element, the chart's first missing element stands in (none when nothing is missing).
    ElementList favourable;
    ElementList unfavourable;
    bool userFavourable = false;
    std::optional<Element> firstMissing;
    std::vector<GbkText> favoured; // the user's favoured characters (偏好字): the best 字义 a character can have
    bool allowDoubled = false;     // 允许叠字: a girl's given name of one reviewed character twice
    // The generation character's place in the given name, when the name has one: its taste is the family's choice
    // and is neither praised nor held against the name.
    std::optional<std::size_t> fixedPlace;
};

// The context of a birth moment: its favourable elements by the method (or userNamed when given), its first
// missing element.
QualityContext ChartQualityContext(const knowledge::KnowledgeTables& tables, const BirthMoment& moment,
                                   std::optional<Sex> sex, const std::optional<ElementList>& userNamed = std::nullopt);

// The quality of names against one context. Built once for a ranking: it keeps what each character and the
// surname contribute, so that evaluating a name costs little. The tables must outlive it.
class QualityModel {
public:
    QualityModel(const knowledge::KnowledgeTables& tables, QualityContext context, const NameCharacters& surname);

    const QualityContext& context() const noexcept { return m_context; }

    // What one given-name character contributes on its own, in units: every part but 数理, 搭配, 音韵 and 联想 is
    // the sum of its characters' units scaled by 3 / (characters of the given name), rounded down. Units per
    // character: 五行 0–4, 字义 0–8, 重名 0–2, 书写 0–2.
    struct CharacterUnits {
        std::uint8_t elements = 0;
        std::uint8_t meaning = 0;
        std::uint8_t commonness = 0;
        std::uint8_t writing = 0;
        int sum() const noexcept { return elements + meaning + commonness + writing; }
    };
    CharacterUnits unitsOf(GbkView character, std::size_t place) const;

    // The share of 搭配's phrase bonus that character can claim at place in a name of length characters: the shares
    // of a name's characters add up to at least the bonus the name gets, so a search can bound a name by its
    // characters. 0 when no phrase or listed name can hold the character there.
    double pairingBonusShare(GbkView character, std::size_t place, std::size_t length) const;

    // The most the parts judged on the whole name can give a name of length characters: 音韵, 联想 and 搭配 before
    // any phrase.
    int wholeNameBound(std::size_t length) const noexcept;

    // The 数理 points of a name's grids (as a generated name's grids are computed), and the weighted grid points.
    int numerologyPoints(const FiveGrids& grids, int* gridPoints = nullptr) const;

    // The quality of surname + given with the reasons, pros and cons (explained), or the value alone (the texts
    // left empty). sound: the sound check of the name when the caller has it; it is made here otherwise.
    NameQuality evaluate(const NameCharacters& given, bool explained, const SoundCheck* sound = nullptr) const;

    // 推荐度 without the 音韵 part's deductions: never below the value, and cheap (no sound check). The order's
    // search uses it to leave the sound check for names near the top.
    int valueBeforeSound(const NameCharacters& given) const;

    // The value once the sound check of the name is known: valueBeforeSound less what 音韵 deducts; excluded when
    // the name is never offered (set only where the value says so).
    int valueWithSound(const NameCharacters& given, int beforeSound, QualityExclusion& exclusion) const;

private:
    struct Parts;
    // Whether a character at place counts against 重名 as one of the most used of recent births: the generation
    // character and favoured characters are the family's choice and never do.
    bool heldCommon(GbkView character, std::size_t place) const;
    // Whether a character is used far more in names of the other sex than the child's (never without a sex).
    bool leansToOtherSex(GbkView character) const;
    Parts partsOf(const NameCharacters& given, bool explained, const SoundCheck* sound, bool withSound) const;

    const knowledge::KnowledgeTables& m_tables;
    QualityContext m_context;
    NameCharacters m_surname;
    std::unordered_set<GbkText> m_favoured;
    SoundCheckOptions m_soundOptions;
    // The characters that start and that end a phrase (a good two-character word), by code; the characters of the
    // reviewed three-character given names, by place.
    std::unordered_set<std::uint16_t> m_phraseFirst;
    std::unordered_set<std::uint16_t> m_phraseSecond;
    std::array<std::unordered_set<std::uint16_t>, 3> m_threeNameCharacters;
};

// The report's 推荐度 block: the heading, the value with a line saying it was judged without the child's sex, one
// line per part (points of the maximum and the reason), the pros and the cons. A name that is no one to three
// Chinese characters after a surname of one or two gets the block's line saying so.
std::vector<StyledLine> QualityBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName,
                                          const BirthMoment& moment);

// The value and parts in one line, for a table cell or a comparison: 推荐度86：数理15 五行9 …
GbkText QualitySummary(const NameQuality& quality);

} // namespace velmora::analysis
