/*
 * Maps each value in a JSON text to the line and column where it starts, keyed by JSON pointer. A
 * recursive scanner walks the raw text once and fills the map, which At then searches. PointerOf
 * goes the other way, from a node of a parsed document to its pointer, so the two together lead
 * from a node to its place in the text. Both build pointers with the same escaping, which the
 * lookup depends on.
 */
#include "engine/scene/JsonPositions.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace engine {
namespace {

// A key as a JSON pointer step.
std::string Escape(const std::string& key) {
  std::string out;
  // One pass, so the '~' of an added "~1" is not escaped again: "a/b~c" becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace

std::string JsonPointerStep(const std::string& key) { return Escape(key); }

class JsonScanner {
 public:
  JsonScanner(std::string_view text, JsonPositions& out) : text_(text), out_(out) {}

  void Value(const std::string& pointer) {
    Space();
    if (i_ >= text_.size()) throw Stop{};
    out_.positions_[pointer] = {line_, static_cast<int>(i_ - lineStart_) + 1};
    const char c = text_[i_];
    if (c == '{') {
      Next();
      Space();
      if (Peek() == '}') return Next();
      for (;;) {
        Space();
        const std::string key = String();
        Space();
        Expect(':');
        Value(pointer + "/" + Escape(key));
        Space();
        if (Peek() == ',') {
          Next();
          continue;
        }
        return Expect('}');
      }
    }
    if (c == '[') {
      Next();
      Space();
      if (Peek() == ']') return Next();
      for (int index = 0;; ++index) {
        Value(pointer + "/" + std::to_string(index));
        Space();
        if (Peek() == ',') {
          Next();
          continue;
        }
        return Expect(']');
      }
    }
    if (c == '"') {
      String();
      return;
    }
    // A number or a literal: everything up to the next delimiter.
    while (i_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[i_])) && text_[i_] != ',' &&
           text_[i_] != ']' && text_[i_] != '}')
      Next();
  }

 private:
  // Thrown at malformed or truncated text to leave the recursion from any depth; Run catches it
  // and the positions found so far stay.
  struct Stop {};

  char Peek() const { return i_ < text_.size() ? text_[i_] : '\0'; }
  void Next() {
    if (i_ >= text_.size()) throw Stop{};
    if (text_[i_] == '\n') {
      ++line_;
      lineStart_ = i_ + 1;
    }
    ++i_;
  }
  void Expect(char c) {
    if (Peek() != c) throw Stop{};
    Next();
  }
  void Space() {
    while (i_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[i_]))) Next();
  }
  // A string token, unescaped by the JSON library itself.
  std::string String() {
    const size_t start = i_;
    Expect('"');
    while (Peek() != '"') {
      // Steps over the backslash and then the character after it, so \" does not end the token. In
      // an unterminated string Next throws at the end of the text.
      if (Peek() == '\\') Next();
      Next();
    }
    Next();
    const auto parsed = nlohmann::json::parse(text_.substr(start, i_ - start), nullptr, false);
    if (!parsed.is_string()) throw Stop{};
    return parsed.get<std::string>();
  }

  std::string_view text_;
  JsonPositions& out_;
  size_t i_ = 0;
  int line_ = 1;
  size_t lineStart_ = 0;

 public:
  void Run() {
    try {
      Value("");
    } catch (const Stop&) {
    }
  }
};

JsonPositions JsonPositions::Scan(std::string_view text) {
  JsonPositions positions;
  JsonScanner(text, positions).Run();
  return positions;
}

std::optional<TextPosition> JsonPositions::At(const std::string& pointer) const {
  auto it = positions_.find(pointer);
  if (it == positions_.end()) return std::nullopt;
  return it->second;
}

namespace {

// Compares addresses, not contents: a node that is an equal copy is not found. On success
// `pointer` holds the path; on failure it is cut back to its length on entry.
bool Find(const nlohmann::json& value, const nlohmann::json* node, std::string& pointer) {
  if (&value == node) return true;
  const size_t mark = pointer.size();
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      pointer += "/" + Escape(it.key());
      if (Find(it.value(), node, pointer)) return true;
      pointer.resize(mark);
    }
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      pointer += "/" + std::to_string(i);
      if (Find(value[i], node, pointer)) return true;
      pointer.resize(mark);
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> PointerOf(const nlohmann::json& root, const nlohmann::json* node) {
  std::string pointer;
  if (Find(root, node, pointer)) return pointer;
  return std::nullopt;
}

}  // namespace engine
