#pragma once
// "Did you mean" for names a file got wrong: the known names nearest by edit distance.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Edits (insert, delete, replace one character, ignoring case) that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b);

// Up to `limit` of `known` close enough to `wrong` to be what was meant, nearest first.
std::vector<std::string> ClosestNames(std::string_view wrong, const std::vector<std::string>& known,
                                      std::size_t limit = 3);

// " (did you mean \"A\" or \"B\"?)", or nothing when no known name is close.
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& known);

}  // namespace engine
