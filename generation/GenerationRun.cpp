/*
 * Starts and advances one generation run. start checks the request in a fixed order, loads the
 * sex's library less the avoided entries, prepares the character judge and clause draw for a
 * classics run, and seeds the engine from a clock reading plus the birth date's digits. Each step
 * forms one candidate, from the library or, when m_classics is set, from one clause. It passes the
 * candidate through the optional sound check, then scores and lists it. It also counts candidates
 * and repeats in a row to decide when the run ends.
 */
#include "generation/GenerationRun.h"

#include "analysis/BirthChart.h"
#include "analysis/SoundCheck.h"
#include "facilities/MessageFormat.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "generation/ClassicsDraw.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace velmora::generation {

namespace {

// The given name of a candidate: its parts joined.
GbkText GivenName(const Candidate& candidate) {
    // In step this joined text is what the sound check judges after the surname.
    GbkText given;
    for (const GbkText& part : candidate.parts) {
        given += part;
    }
    return given;
}

// The first book of books that the library does not hold, if any.
std::optional<Error> UnknownBook(const knowledge::ClassicsLibrary& library, const std::vector<GbkText>& books) {
    // Only the first unknown book is reported; its message lists every known book in UTF-8, joined
    // by "、", in the table's order.
    const std::vector<GbkText> known = ClassicsBooks(library);
    for (const GbkText& book : books) {
        if (std::find(known.begin(), known.end(), book) == known.end()) {
            std::string names;
            for (const GbkText& name : known) {
                names += (names.empty() ? "" : "、") + GbkToUtf8(name);
            }
            return Error{FillMessage(message::kUnknownBook, {GbkToUtf8(book), names}), ErrorKind::Input};
        }
    }
    return std::nullopt;
}

// The clause of a drawn name as a listed row's source: the name's characters marked, the generation character too
// where the clause holds it.
analysis::SourceMatch SourceOf(const knowledge::ClassicsLibrary& library, const ClassicsName& name,
                               const std::optional<GbkText>& fixedChar) {
    const knowledge::ClassicClause& clause = library.clauses()[name.clause];
    const knowledge::ClassicSentence& sentence = library.sentence(clause.sentence);
    const knowledge::ClassicWork& work = library.workOf(clause.sentence);
    // The marks start as the name's own positions in the sentence.
    analysis::SourceMatch source{clause.sentence, work.book, work.title, work.author, sentence.text, name.positions};
    // fixedUsed is false when no character is passed or the name lacks it, which stops the loop at
    // its first test.
    const bool fixedUsed = fixedChar && std::find(name.parts.begin(), name.parts.end(), *fixedChar) != name.parts.end();
    for (std::size_t i = clause.first; fixedUsed && i < std::size_t{clause.first} + clause.length; ++i) {
        if (sentence.character(i) == fixedChar->view()) {
            if (std::find(source.marks.begin(), source.marks.end(), i) == source.marks.end()) {
                // The generation character's first place within [first, first + length) is
                // inserted so the marks stay ascending, and only when not already marked:
                // positions {0, 3} with the character at 1 give marks {0, 1, 3}.
                source.marks.insert(std::upper_bound(source.marks.begin(), source.marks.end(), i), i);
            }
            break;
        }
    }
    return source;
}

} // namespace

// What a classics run prepares once: the characters a name may take and the clauses to draw from.
struct GenerationRun::ClassicsMode {
    std::vector<GbkText> books;
    ClassicsCharacters characters;
    std::optional<ClassicsDraw> withFixed; // the clauses that hold the generation character
    std::optional<ClassicsDraw> plain;     // every clause; prepared when first needed in a run that has one
};

// Defaulted here, where ClassicsMode is a complete type, as the unique_ptr member's deleter needs
// it.
GenerationRun::~GenerationRun() = default;

std::uint64_t SeedDigits(int year, int month, int day) {
    const std::string digits = std::to_string(year) + std::to_string(month) + std::to_string(day);
    std::uint64_t value = 0;
    // from_chars reads the leading digits; when it reads none or the value exceeds the uint64
    // range, 0 is returned.
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

Result<std::unique_ptr<GenerationRun>> GenerationRun::start(const knowledge::KnowledgeTables& tables,
                                                            const StartRequest& request, analysis::RunTraces& traces,
                                                            const SettingsSource& settings, RowSink& sink) {
    std::optional<GbkText> fixedChar;
    if (request.fixedCharOption) {
        // The option is noted in traces as soon as it is on, even when a later check fails.
        traces.fixedCharUsed = true;
        if (request.fixedChar.empty()) {
            return Error{std::string(message::kEnterFixedChar)};
        }
        // A generation character stands in one place of the name: more than one character, or a letter, would
        // make names the lists and the evaluation cannot take apart again.
        if (!knowledge::CharacterCode(request.fixedChar)) {
            return Error{std::string(message::kFixedCharOneCharacter)};
        }
        fixedChar = request.fixedChar;
    }
    if (request.surname.empty()) {
        return Error{std::string(message::kEnterSurname)};
    }
    const auto moment = BirthMoment::make(request.birth);
    if (!moment) {
        return moment.error();
    }

    const bool fromClassics = request.source == NameSource::Classics;
    if (fromClassics) {
        // Books are checked before the sink is cleared, so an unknown book leaves the previous
        // results in the list.
        if (auto unknown = UnknownBook(tables.classics(), request.books)) {
            return *unknown;
        }
    }

    sink.clearResults();
    RunInputs inputs;
    inputs.surname = TrimBlanks(request.surname);
    inputs.sex = request.sex;
    inputs.fixedChar = std::move(fixedChar);
    auto library = LoadLibraryAvoiding(tables.pinyin(), request.sex, request.libraryFolders, request.avoidance);
    if (!library) {
        return library.error();
    }
    inputs.library = std::move(library).value();
    std::unique_ptr<ClassicsMode> classics;
    if (fromClassics) {
        // ClassicsMode is on the heap and its characters object is handed to Make by std::cref, so
        // the std::function refers to that one object, not a copy; the judgements it remembers
        // then serve both this Make and the later one that prepares the plain draw.
        classics.reset(new ClassicsMode{request.books,
                                        ClassicsCharacters(tables.facts(), inputs.library, request.sex,
                                                           AvoidedSet(tables.pinyin(), request.avoidance)),
                                        std::nullopt, std::nullopt});
        auto draw =
            ClassicsDraw::Make(tables.classics(), classics->books, std::cref(classics->characters), inputs.fixedChar);
        if (!draw) {
            return draw.error();
        }
        (inputs.fixedChar ? classics->withFixed : classics->plain).emplace(std::move(draw).value());
    }
    inputs.missing = analysis::ComputeBirthChart(tables, *moment).missing;
    // Unsigned addition, so a sum past 2^64 wraps; the same clock reading and birth date give the
    // same seed and engine sequence.
    const std::uint64_t seed = request.clock + SeedDigits(request.birth.year, request.birth.month, request.birth.day);
    std::unique_ptr<GenerationRun> run(new GenerationRun(tables, std::move(inputs), traces, settings, sink, seed));
    // A library run leaves m_classics null, which step uses to choose FormCandidate.
    run->m_classics = std::move(classics);
    return run;
}

std::optional<Candidate> GenerationRun::formClassicsCandidate(const CandidateSettings& settings) {
    // Settings outside 1 to 3 take the nearest length: 0 draws 1, 5 draws 3.
    const int length = std::clamp(settings.length, 1, 3);
    if (length <= 2) {
        m_traces.lastRunLength = length;
    }
    // The settings can change between steps, so the generation-character clauses are used only
    // while a draw for them exists and the current settings have the option on.
    const bool withFixed = m_classics->withFixed && settings.fixedCharOption;
    // plain is empty here only when start had a generation character, so withFixed holds a draw
    // for the fallback below to copy.
    if (!withFixed && !m_classics->plain) {
        auto plain =
            ClassicsDraw::Make(m_tables.classics(), m_classics->books, std::cref(m_classics->characters), std::nullopt);
        // Every clause that holds the generation character is among all clauses: this fails only where the
        // clauses have no character but it, and then they are all there is to draw from.
        m_classics->plain.emplace(plain ? std::move(plain).value() : *m_classics->withFixed);
    }
    const ClassicsDraw& draw = withFixed ? *m_classics->withFixed : *m_classics->plain;
    // When FixedCharPlace gives none, place 0 is passed; draw clamps the place below the length.
    const std::size_t place = FixedCharPlace(m_inputs, settings).value_or(0);
    const std::optional<ClassicsName> name = draw.draw(length, static_cast<int>(place), m_engine);
    if (!name) {
        return std::nullopt;
    }
    Candidate candidate;
    candidate.parts = name->parts;
    candidate.fullName = m_inputs.surname;
    for (const GbkText& part : candidate.parts) {
        candidate.fullName += part;
    }
    // Only a draw from the generation-character clauses passes the character, so a plain draw's
    // source marks just the name's own positions.
    candidate.source = SourceOf(m_tables.classics(), *name, withFixed ? m_inputs.fixedChar : std::nullopt);
    return candidate;
}

// m_soundOptions reads m_inputs.sex, not the moved-from inputs; m_inputs is declared before it and
// so is already initialised.
GenerationRun::GenerationRun(const knowledge::KnowledgeTables& tables, RunInputs inputs, analysis::RunTraces& traces,
                             const SettingsSource& settings, RowSink& sink, std::uint64_t seed)
    : m_tables(tables), m_inputs(std::move(inputs)), m_traces(traces), m_settings(settings), m_sink(sink), m_seed(seed),
      m_engine(seed), m_soundOptions(analysis::NameSoundOptions(tables, m_inputs.sex)) {}

StepOutcome GenerationRun::step() {
    // The settings are read once per step, so a change takes effect at the next candidate.
    const CandidateSettings settings = m_settings.current();
    std::optional<Candidate> formed =
        m_classics ? formClassicsCandidate(settings) : FormCandidate(m_inputs, settings, m_engine, m_traces);
    StepOutcome outcome;
    if (!formed) {
        ++m_repeatsInARow; // nothing new can come of this length
    } else if (settings.soundFilter &&
               !analysis::SoundAcceptable(m_tables, m_inputs.surname, GivenName(*formed), m_soundOptions)) {
        outcome.skipped = true;
    } else {
        const int score = ScoreCandidate(m_tables, *formed, m_inputs, settings);
        outcome.isNew = ListCandidate(*formed, score, settings, m_listed, m_sink);
        // A repeat adds one to the run of repeats; any new listing resets it to 0.
        m_repeatsInARow = outcome.isNew ? 0 : m_repeatsInARow + 1;
    }
    ++m_candidates;
    // The ends are tested in this order, so Repeats wins over Stopped and Stopped over Completed
    // when several hold at once; with kMaxRepeatsInARow at 500, the 501st repeat in a row ends the
    // run.
    if (m_repeatsInARow > kMaxRepeatsInARow) {
        outcome.end = RunEnd::Repeats;
    } else if (m_stopRequested) {
        outcome.end = RunEnd::Stopped;
    } else if (m_candidates >= kMaxCandidates) {
        outcome.end = RunEnd::Completed;
    }
    m_ended = outcome.end.has_value();
    return outcome;
}

} // namespace velmora::generation
