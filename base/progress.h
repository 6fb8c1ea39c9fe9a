#pragma once
// How far a long step has come, 0..1000, for whoever shows it (the wait
// notice's bar); empty when nobody listens.

#include <functional>

namespace brodex {

using Progress = std::function<void(int permille)>;

// The progress of a part of a step that takes from..to of the whole.
inline Progress progressPart(const Progress& whole, int from, int to) {
    if (!whole) return {};
    return [whole, from, to](int permille) { whole(from + (to - from) * permille / 1000); };
}

}  // namespace brodex
