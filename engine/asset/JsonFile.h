#pragma once
// Reading the JSON files that designers write (scenes, assets): the whole file, with a parse error
// given by line and column and a key given twice in one object refused rather than silently
// dropped.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The file's bytes; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);

// False with `error` set to "invalid JSON at line L, column C: <what>", or naming a key given twice.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
