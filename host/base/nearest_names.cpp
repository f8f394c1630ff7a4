#include "base/nearest_names.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace gaugehost::inline base {
namespace {

// The edit distance between a and b when it is at most `most`, else more than `most`: only the band
// of cells within `most` of the diagonal is worked out, and the rows stop once the band holds nothing
// near enough. `row` is the caller's, kept from one candidate to the next.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t most, std::vector<std::size_t>& row) {
    const std::size_t beyond = most + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return beyond;
    row.resize(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t first = i > most ? i - most : 1, last = std::min(b.size(), i + most);
        // The cell left of the band counts as beyond, as does every cell outside it.
        std::size_t diagonal = row[first - 1];
        row[first - 1] = first == 1 ? i : beyond;
        std::size_t nearest = row[first - 1];
        for (std::size_t j = first; j <= last; ++j) {
            const std::size_t above = j < i + most ? row[j] : beyond;
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (sameLetterIgnoringCase(a[i - 1], b[j - 1]) ? 0 : 1)});
            nearest = std::min(nearest, row[j]);
            diagonal = above;
        }
        if (nearest > most) return beyond;
    }
    return std::min(row[b.size()], beyond);
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view wanted, const std::vector<std::string>& candidates) {
    // A third of the name may be mistyped, and two characters of any name.
    const std::size_t nearEnough = std::max<std::size_t>(2, wanted.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    std::vector<std::size_t> row;
    for (const auto& candidate : candidates) {
        if (const std::size_t distance = editDistance(wanted, candidate, nearEnough, row); distance <= nearEnough) {
            near.emplace_back(distance, candidate);
        }
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, name] : near) {
        if (names.size() == 3) break;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string didYouMean(std::string_view wanted, const std::vector<std::string>& candidates) {
    const auto names = nearestNames(wanted, candidates);
    if (names.empty()) return {};
    std::string text = "; did you mean " + names[0];
    for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " or " : ", ") + names[i];
    return text + "?";
}

}  // namespace gaugehost::base
