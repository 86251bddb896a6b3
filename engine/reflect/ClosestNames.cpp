/*
 * Scores names by case-blind edit distance and words the nearest ones as a suffix for an error
 * message. DidYouMean gets its candidates from ClosestNames, which runs EditDistance on each known
 * name, so the cut-off and the order are decided in one place.
 */
#include "engine/reflect/ClosestNames.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace engine {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous row's value at j - 1, which row[j - 1] has already lost; that is why one
    // row is enough.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

std::vector<std::string> ClosestNames(std::string_view wrong, const std::vector<std::string>& known,
                                      std::size_t limit) {
  // A third of the name may be wrong (at least two edits), so short names still find their match.
  const std::size_t allowed = std::max<std::size_t>(2, wrong.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& name : known) {
    const std::size_t d = EditDistance(wrong, name);
    // An exact match is dropped, but a name that differs only in case has distance 0 and comes
    // first.
    if (d <= allowed && name != wrong) near.emplace_back(d, name);
  }
  // Stable, so names at equal distance keep the order of `known`.
  std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < near.size() && i < limit; ++i) out.push_back(near[i].second);
  return out;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known) {
  const std::vector<std::string> near = ClosestNames(wrong, known);
  if (near.empty()) return {};
  std::string out = " (did you mean ";
  for (std::size_t i = 0; i < near.size(); ++i) {
    if (i > 0) out += i + 1 == near.size() ? " or " : ", ";
    out += "\"" + near[i] + "\"";
  }
  return out + "?)";
}

}  // namespace engine
