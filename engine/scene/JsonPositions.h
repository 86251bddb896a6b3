#pragma once
// Where each value of a JSON text starts (line and column, from 1), keyed by its JSON pointer
// ("/objects/0/components/1/fields/hitDamage"), so an error found in the parsed document can name
// the place in the file. The parser keeps no positions, so this scans the same text once more.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct TextPosition {
  int line = 1;
  int column = 1;
};

class JsonPositions {
 public:
  // Scans a text that parsed as JSON; a text that does not gives a partial map.
  static JsonPositions Scan(std::string_view text);

  std::optional<TextPosition> At(const std::string& pointer) const;
  bool Empty() const { return positions_.empty(); }

 private:
  std::map<std::string, TextPosition> positions_;
  friend class JsonScanner;
};

// A member name as one step of a JSON pointer ("a/b" -> "a~1b").
std::string JsonPointerStep(const std::string& key);

// The JSON pointer of `node` inside `root` (found by address); nullopt when it is not inside.
std::optional<std::string> PointerOf(const nlohmann::json& root, const nlohmann::json* node);

}  // namespace engine
