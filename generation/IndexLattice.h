// Walks over names as one index per place, shared by the ranking orders and the count of names that pass: the
// lattice of lists sorted best first, and every combination of one entry per place in turn.
#pragma once

#include <cstddef>

namespace velmora::generation {

// Calls visit with each index vector that follows index: index with one place raised by one, within the list's size
// (sizeOf(place)), and only from the one parent that differs from it in its last raised place, so that every vector
// of the lattice is reached exactly once.
template <class Index, class SizeOf, class Visit>
void ForEachNextIndex(const Index& index, std::size_t length, SizeOf sizeOf, Visit visit) {
    for (std::size_t place = 0; place < length; ++place) {
        bool laterAtStart = true;
        for (std::size_t later = place + 1; later < length; ++later) {
            laterAtStart = laterAtStart && index[later] == 0;
        }
        if (!laterAtStart || index[place] + 1 >= sizeOf(place)) {
            continue;
        }
        Index next = index;
        ++next[place];
        visit(next);
    }
}

// Steps index to the next combination in odometer order (the last place fastest), each place below sizeOf(place);
// false, with index back at all zeros, once every combination has been visited.
template <class Index, class SizeOf> bool AdvanceCombination(Index& index, std::size_t length, SizeOf sizeOf) {
    for (std::size_t place = length; place > 0;) {
        --place;
        if (++index[place] < sizeOf(place)) {
            return true;
        }
        index[place] = 0;
    }
    return false;
}

} // namespace velmora::generation
