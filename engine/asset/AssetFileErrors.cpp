/*
 * Scans a file's text for value positions once, then turns each reported problem into a line
 * appended to the caller's vector, which is held by reference and must outlive the object.
 */
#include "engine/asset/AssetFileErrors.h"

namespace engine {

AssetFileErrors::AssetFileErrors(std::string path, std::string_view text, std::vector<std::string>& out)
    : path_(std::move(path)), positions_(JsonPositions::Scan(text)), out_(out) {}

// Escapes the key as JSON Pointer requires: key "a/b" under "/fields" gives "/fields/a~1b".
std::string AssetFileErrors::Member(std::string_view parent, const std::string& key) {
  std::string pointer(parent);
  pointer += '/';
  for (char c : key) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
  return pointer;
}

// With pointer "/fields/Value" and inside "[2].min" this tries "/fields/Value/2", then
// "/fields/Value/2/min"; the last one with a known position wins, so a missing min is reported at
// element 2.
void AssetFileErrors::At(const std::string& pointer, const std::string& message, std::string_view inside) {
  std::string deepest = pointer;
  std::string at = pointer;
  for (size_t i = 0; i < inside.size();) {
    size_t end = inside.find_first_of(".[", i + 1);
    if (end == std::string_view::npos) end = inside.size();
    std::string step(inside.substr(i + 1, end - i - 1));
    if (inside[i] == '[') {
      if (!step.empty() && step.back() == ']') step.pop_back();
    } else if (inside[i] != '.') {
      break;
    }
    at += "/" + step;
    if (positions_.At(at)) deepest = at;
    i = end;
  }
  std::string line = path_;
  if (const std::optional<TextPosition> where = positions_.At(deepest)) {
    line += ":" + std::to_string(where->line) + ":" + std::to_string(where->column);
  }
  out_.push_back(line + ": " + message);
}

void AssetFileErrors::File(const std::string& message) { out_.push_back(path_ + ": " + message); }

}  // namespace engine
