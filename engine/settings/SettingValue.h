#pragma once

#include <string>
#include <variant>

namespace engine {

// One stored setting. The kind it was written with is kept: a reader of another kind sees only its
// default. std::monostate marks a key deleted since the last commit.
using SettingValue = std::variant<std::monostate, int, float, std::string>;

}  // namespace engine
