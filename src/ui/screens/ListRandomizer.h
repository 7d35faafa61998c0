// Shuffles a list in place (Fisher-Yates from the end) with a generator seeded from the clock, so
// the order differs between showings.
#pragma once
#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace sb {

struct ListRandomizer {
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Random random = Random::FromClock();
        Shuffle(list, random);
    }
    // The same with a given generator (tests, deterministic runs).
    template <class T>
    static void Shuffle(std::vector<T>& list, Random& random) {
        size_t n = list.size();
        while (n > 1) {
            const size_t k = size_t(random.RangeInt(0, int(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }
};

}  // namespace sb
