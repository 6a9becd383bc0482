// The walk both ranking orders share: names as one index per place into lists sorted best first, reached from the
// best (every index 0) towards worse ones, each index vector once.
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

} // namespace velmora::generation
