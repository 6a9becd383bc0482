// Draws random two-character given names from the name libraries' plain lists, with a surname from the 100
// commonest, and counts the sound check's verdicts and findings: the figures the word list's review is tuned by.
//
// velmora-sound-survey REPO_ROOT [NAMES_PER_SEX] [SEED] > survey.txt
// Prints per sex the share of each verdict and of each finding by severity, every word heard with how often and in
// which name first, then every name judged 不宜 or 注意 with the reasons of that severity. Names are checked as the
// program checks them (NameSoundOptions for the sex).
#include "analysis/SoundCheck.h"
#include "facilities/NameCharacters.h"
#include "facilities/TextCodec.h"
#include "knowledge/BuiltinTables.h"
#include "knowledge/KnowledgeTables.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace velmora;

namespace {

// Reads one library list. A line is kept only if it converts to GBK and makes exactly one name
// character; empty lines, lines starting with '#' and lines that fail either step are dropped
// without a message.
std::vector<GbkText> ReadList(const std::string& path) {
    std::vector<GbkText> characters;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto gbk = Utf8ToGbk(line);
        if (!gbk) {
            continue;
        }
        const auto name = NameCharacters::from(*gbk);
        if (name && name->size() == 1) {
            characters.emplace_back(name->front());
        }
    }
    return characters;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: velmora-sound-survey REPO_ROOT [NAMES_PER_SEX] [SEED]\n";
        return 2;
    }
    const std::string root = argv[1];
    // Defaults are 10000 names per sex and seed 2026. Because std::mt19937 is seeded with a fixed
    // number, a rerun with the same arguments draws the same names.
    const int perSex = argc > 2 ? std::stoi(argv[2]) : 10000;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 2026u;
    const knowledge::KnowledgeTables tables;
    std::vector<GbkText> surnames;
    // Column 0 of each row of kCommonSurnames is taken as the surname.
    for (std::size_t row = 0; row < data::kCommonSurnames.rowCount(); ++row) {
        surnames.emplace_back(GbkView{data::kCommonSurnames.cell(row, 0)});
    }
    std::mt19937 engine(seed);
    // One engine serves both sexes, so the female draws depend on how many male names were drawn
    // before them.
    for (const auto& [sex, file] : {std::pair{Sex::Male, "male"}, std::pair{Sex::Female, "female"}}) {
        const std::vector<GbkText> library = ReadList(root + "/generation/libraries/" + file + ".txt");
        const analysis::SoundCheckOptions options = analysis::NameSoundOptions(tables, sex);
        std::uniform_int_distribution<std::size_t> pickSurname(0, surnames.size() - 1);
        std::uniform_int_distribution<std::size_t> pickChar(0, library.size() - 1);
        std::map<std::string, int> verdicts, findings, homophones;
        std::map<std::string, std::string> firstHeardIn;
        std::vector<std::string> judged; // "不宜 NAME\treasons" and "注意 NAME\treasons"
        for (int i = 0; i < perSex; ++i) {
            const GbkText& surname = surnames[pickSurname(engine)];
            // Both characters are drawn independently, so a given name may repeat one character.
            const GbkText given = library[pickChar(engine)] + library[pickChar(engine)];
            const analysis::SoundCheck check = analysis::CheckSound(tables, surname, given, options);
            ++verdicts[GbkToUtf8(analysis::SoundVerdictText(check.verdict))];
            // Collecting into a set first means that two reasons of the same kind and severity in
            // one name add one, not two, to that finding. The printed percentage is therefore a
            // share of names.
            std::set<std::string> kinds; // a name counts once per finding and severity
            for (const auto& reason : check.reasons) {
                kinds.insert(std::string(analysis::SoundReasonKindName(reason.kind)) + " " +
                             GbkToUtf8(analysis::SoundSeverityText(reason.severity)));
            }
            for (const auto& kind : kinds) {
                ++findings[kind];
            }
            for (const auto& reason : check.reasons) {
                if (reason.kind == analysis::SoundReasonKind::Homophone) {
                    // The key joins the word, the severity and the meaning, so one word heard at
                    // two severities is counted on two separate lines.
                    const std::string heard = GbkToUtf8(reason.word) + " " +
                                              GbkToUtf8(analysis::SoundSeverityText(reason.severity)) + " (" +
                                              GbkToUtf8(reason.meaning) + ")";
                    // Only the name that first reached each key is kept, as an example to print
                    // next to the count.
                    if (++homophones[heard] == 1) {
                        firstHeardIn[heard] = GbkToUtf8(surname + given);
                    }
                }
            }
            if (check.verdict != analysis::SoundVerdict::Good) {
                // An Unsuitable verdict lists only Unsuitable reasons; any other verdict that is
                // not Good lists only Caution reasons.
                const analysis::SoundSeverity severity = check.verdict == analysis::SoundVerdict::Unsuitable
                                                             ? analysis::SoundSeverity::Unsuitable
                                                             : analysis::SoundSeverity::Caution;
                std::string line =
                    GbkToUtf8(analysis::SoundVerdictText(check.verdict)) + " " + GbkToUtf8(surname + given) + "\t";
                for (const auto& reason : check.reasons) {
                    if (reason.severity == severity) {
                        line += std::string(analysis::SoundReasonKindName(reason.kind)) + " " +
                                GbkToUtf8(reason.syllables) + " " + GbkToUtf8(reason.word) + " (" +
                                GbkToUtf8(reason.meaning) + "); ";
                    }
                }
                judged.push_back(line);
            }
        }
        std::cout << "== " << file << ": " << perSex << " names\n";
        for (const auto& [verdict, count] : verdicts) {
            // Each share is taken against perSex. For example, 250 of 10000 names prints 2.50%.
            std::printf("verdict %s\t%d\t%.2f%%\n", verdict.c_str(), count, 100.0 * count / perSex);
        }
        for (const auto& [kind, count] : findings) {
            std::printf("finding %s\t%d\t%.2f%%\n", kind.c_str(), count, 100.0 * count / perSex);
        }
        std::vector<std::pair<int, std::string>> byCount;
        for (const auto& [word, count] : homophones) {
            // Counts are negated so that the ascending sort puts the most frequent words first,
            // with ties ordered by the key text.
            byCount.emplace_back(-count, word);
        }
        std::sort(byCount.begin(), byCount.end());
        for (const auto& [count, heard] : byCount) {
            std::cout << "word\t" << -count << '\t' << heard << '\t' << firstHeardIn[heard] << '\n';
        }
        // The stable sort moves 不宜 lines ahead of the rest and keeps the draw order within each
        // group.
        std::stable_sort(judged.begin(), judged.end(), [](const std::string& a, const std::string& b) {
            return a.starts_with("不宜") && !b.starts_with("不宜");
        });
        for (const auto& line : judged) {
            std::cout << line << '\n';
        }
    }
    return 0;
}
