/*
 * Reads a text file whole and turns JSON text into a document, refusing syntax errors and repeated
 * keys. ParseJsonText hands a DocumentBuilder to nlohmann's sax_parse, whose events arrive in
 * document order; the builder writes values straight into the caller's json while a stack of open
 * containers tracks where the next value goes. A repeated key is only noted during the parse and
 * reported afterwards, so a syntax error later in the text takes precedence.
 */
#include "engine/asset/JsonFile.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

// `text` is assigned only after the read succeeded, so a failure leaves the caller's string as it
// was. Binary mode keeps line endings as they are on disk.
bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // An empty file sets the fail bit on `buffer`, not the bad bit on `in`, so it still succeeds,
  // with empty text.
  if (in.bad()) return false;
  text = std::move(buffer).str();
  return true;
}

namespace {

using nlohmann::json;

// Builds the document from parser events, as the library's own builder does, and notices a key
// given twice in one object (the library would silently keep the last).
class DocumentBuilder {
 public:
  explicit DocumentBuilder(json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(json::number_integer_t v) { return Add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
  bool string(json::string_t& v) { return Add(std::move(v)); }
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Begin(json::object()); }
  bool start_array(std::size_t) { return Begin(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& k) {
    OpenValue& top = open_.back();
    // try_emplace leaves an existing member in place, so a repeat is seen here and its value then
    // overwrites the earlier one through `slot`. Object members are map nodes, so `slot` and `key`
    // stay valid while others are added.
    auto [it, added] = top.value->get_ref<json::object_t&>().try_emplace(std::move(k));
    if (!added && duplicate_.empty()) duplicate_ = "\"" + it->first + "\" is given twice" + Where();
    top.slot = &it->second;
    top.key = &it->first;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const json::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& Duplicate() const { return duplicate_; }
  const std::string& Error() const { return error_; }

 private:
  struct OpenValue {
    json* value = nullptr;
    json* slot = nullptr;               // objects: where the next value goes
    const std::string* key = nullptr;   // objects: the member being read
  };

  json* Place(json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    OpenValue& top = open_.back();
    if (top.value->is_array()) {
      // A list only grows while none of its elements is open, so this address holds.
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    *top.slot = std::move(v);
    return top.slot;
  }
  bool Add(json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Begin(json&& v) {
    // Place runs before the push, so the new container lands in its parent, and the stack keeps
    // the address of the placed value, not of the temporary.
    open_.push_back({Place(std::move(v))});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  // Where the innermost open object is: "objects[0].components[1].fields".
  std::string Where() const {
    std::string path;
    // Stops short of the innermost object, whose own key is the repeated one. An open list's last
    // element is the one being read, so with two elements begun its index is 2 - 1 = 1.
    for (size_t i = 0; i + 1 < open_.size(); ++i) {
      if (open_[i].value->is_array()) {
        path += "[" + std::to_string(open_[i].value->size() - 1) + "]";
      } else {
        path += (path.empty() ? "" : ".") + *open_[i].key;
      }
    }
    return path.empty() ? std::string() : " in " + path;
  }

  json& root_;
  std::vector<OpenValue> open_;
  std::string duplicate_;
  std::string error_;
};

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  DocumentBuilder builder(out);
  const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
  if (!parsed) {
    const std::string& what = builder.Error();
    const auto at = what.find("at line ");
    // Drops the library's prefix before the position.
    error = at == std::string::npos ? "invalid JSON: " + what : "invalid JSON " + what.substr(at);
    out = nullptr;
    return false;
  }
  // Here `out` keeps the built document, unlike after a syntax error; only the return value tells
  // the caller to refuse it.
  if (!builder.Duplicate().empty()) {
    error = builder.Duplicate();
    return false;
  }
  return true;
}

}  // namespace engine
