// How the favourable-elements method spreads over birth moments: prints, for moments drawn uniformly from every
// hour of 1900–2100 with a fixed seed, the shares of 偏强, 中和 and 偏弱 and how often each element is favourable.
//   favourable_spread [COUNT [SEED]]      COUNT moments (10000 unless given), SEED 20240611 unless given
#include "analysis/BirthChart.h"
#include "analysis/FavourableElements.h"
#include "bench/BenchTables.h"
#include "facilities/TextCodec.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace velmora;
using namespace velmora::analysis;

std::string Name(Element element) {
    return GbkToUtf8(ElementName(element));
}

// The first favourable element that steps 3 and 4 alone give: the weakest of the favourable side.
Element FirstWithoutClimate(const FavourableElements& e) {
    const Element self = e.dayMasterElement;
    std::optional<Element> weakest;
    for (const Element element : kChartElementOrder) {
        const bool supports = element == self || element == ProducerOf(self);
        bool favourable = false;
        switch (e.dayMasterStrength) {
        case DayMasterStrength::Strong:
            favourable = !supports;
            break;
        case DayMasterStrength::Weak:
            favourable = supports;
            break;
        case DayMasterStrength::Balanced:
            favourable = 5 * e.strengths[ElementIndex(element)] < e.total;
            break;
        }
        if (favourable && (!weakest || e.strengths[ElementIndex(element)] < e.strengths[ElementIndex(*weakest)])) {
            weakest = element;
        }
    }
    return weakest.value_or(e.favourable.front());
}

double Share(long long part, long long whole) {
    return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

} // namespace

int main(int argc, char** argv) {
    const long long count = argc > 1 ? std::atoll(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoll(argv[2])) : 20240611U;
    if (count <= 0) {
        std::fprintf(stderr, "usage: favourable_spread [COUNT [SEED]]\n");
        return 2;
    }
    using namespace std::chrono;
    const sys_days first{year{1900} / January / 1};
    const sys_days last{year{2100} / December / 31};
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> dayOffset(0, (last - first).count());
    std::uniform_int_distribution<int> hourOf(0, 23);

    std::array<long long, 3> strengths{}; // 偏强 中和 偏弱
    std::array<long long, kElementCount> firstFavourable{}, anyFavourable{}, anyUnfavourable{}, dayMaster{};
    std::array<std::array<long long, kElementCount>, 3> firstByStrength{};
    long long climate = 0, climateChangedFirst = 0, differsFromMissing = 0, noFavourable = 0;
    for (long long i = 0; i < count; ++i) {
        const year_month_day date{first + days{dayOffset(random)}};
        const BirthMoment moment =
            BirthMoment::make(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                              static_cast<int>(unsigned(date.day())), hourOf(random))
                .value();
        const BirthChart chart = ComputeBirthChart(bench::Tables(), moment);
        const FavourableElements e = FavourableElementsOf(chart);
        const auto strength = static_cast<std::size_t>(e.dayMasterStrength);
        ++strengths[strength];
        ++dayMaster[ElementIndex(e.dayMasterElement)];
        for (const Element element : e.favourable) {
            ++anyFavourable[ElementIndex(element)];
        }
        for (const Element element : e.unfavourable) {
            ++anyUnfavourable[ElementIndex(element)];
        }
        if (e.favourable.empty()) {
            ++noFavourable;
        } else {
            ++firstFavourable[ElementIndex(e.favourable.front())];
            ++firstByStrength[strength][ElementIndex(e.favourable.front())];
        }
        if (e.climateRule) {
            ++climate;
            climateChangedFirst += FirstWithoutClimate(e) != e.favourable.front() ? 1 : 0;
        }
        const GbkView missing = FirstMissingElement(chart);
        const GbkView methodFirst = e.favourable.empty() ? GbkView{} : ElementName(e.favourable.front());
        differsFromMissing += methodFirst != missing ? 1 : 0;
    }

    std::printf("moments: %lld, every hour of 1900-01-01 to 2100-12-31 equally likely, seed %u\n\n", count, seed);
    std::printf("day master  偏强 %5.1f%%  中和 %5.1f%%  偏弱 %5.1f%%\n\n", Share(strengths[0], count),
                Share(strengths[1], count), Share(strengths[2], count));
    std::printf("element  first favourable  favourable at all  unfavourable  day master\n");
    for (const Element element : kDisplayElementOrder) {
        const std::size_t i = ElementIndex(element);
        std::printf("%s        %5.1f%%            %5.1f%%             %5.1f%%        %5.1f%%\n", Name(element).c_str(),
                    Share(firstFavourable[i], count), Share(anyFavourable[i], count), Share(anyUnfavourable[i], count),
                    Share(dayMaster[i], count));
    }
    std::printf("\nfirst favourable element by verdict (share of the charts with that verdict)\n");
    const char* verdicts[] = {"偏强", "中和", "偏弱"};
    for (std::size_t s = 0; s < 3; ++s) {
        std::printf("%s ", verdicts[s]);
        for (const Element element : kDisplayElementOrder) {
            std::printf(" %s %5.1f%%", Name(element).c_str(),
                        Share(firstByStrength[s][ElementIndex(element)], strengths[s]));
        }
        std::printf("\n");
    }
    std::printf("\nclimate condition holds: %5.1f%%; the climate step changes the first favourable element: %5.1f%%\n",
                Share(climate, count), Share(climateChangedFirst, count));
    std::printf("no favourable element: %lld\n", noFavourable);
    std::printf("first favourable element differs from the chart's first missing element: %5.1f%%\n",
                Share(differsFromMissing, count));
    return 0;
}
