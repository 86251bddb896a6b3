#include "engine/asset/JsonFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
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

std::string FileTooLarge(std::uintmax_t bytes, std::uintmax_t maxBytes, std::string_view what) {
  char size[32];
  std::snprintf(size, sizeof size, "%.1f", static_cast<double>(bytes) / (1 << 20));
  return "is " + std::string(size) + " MiB, more than the " + std::to_string(maxBytes >> 20) + " MiB " +
         std::string(what) + " may be";
}

bool ReadTextFileAtMost(const std::string& path, std::uintmax_t maxBytes, std::string_view what, std::string& text,
                        std::string& error) {
  auto tooLarge = [&](std::uintmax_t bytes) {
    error = FileTooLarge(bytes, maxBytes, what);
    return false;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    error = "no such file";
    return false;
  }
  std::uintmax_t expected = 0;
  if (std::filesystem::is_regular_file(status)) {
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (!ec && bytes > maxBytes) return tooLarge(bytes);
    if (!ec) expected = bytes;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  // Read in pieces up to one byte past the limit: a file may grow, or be a device without a size,
  // and a buffer the size of the limit would be filled for every small file.
  text.clear();
  text.reserve(static_cast<size_t>(expected) + 1);
  constexpr size_t kPiece = 64 * 1024;
  while (text.size() <= maxBytes) {
    const size_t at = text.size();
    const size_t want = std::min<size_t>(kPiece, static_cast<size_t>(maxBytes) + 1 - at);
    text.resize(at + want);
    in.read(text.data() + at, static_cast<std::streamsize>(want));
    text.resize(at + static_cast<size_t>(in.gcount()));
    if (in.bad()) {
      error = "cannot be read";
      return false;
    }
    if (!in) break;  // end of file
  }
  if (text.size() > maxBytes) return tooLarge(text.size());
  return true;
}

namespace {

using nlohmann::json;

// Where values first nest deeper than `limit`, as "line L, column C".
std::string PlaceTooDeep(std::string_view text, int limit) {
  int depth = 0;
  int line = 1;
  size_t lineStart = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "an unknown place";
}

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
  // Set when values nest deeper than kMaxJsonDepth: the outermost member they are in.
  const std::optional<std::string>& TooDeepIn() const { return tooDeepIn_; }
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
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      tooDeepIn_ = Outermost();
      return false;  // stops the parser
    }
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

  // The first two steps of the open path, "objects[0]" or "templates.Enemy": enough to find the
  // place in a file where the full path would be hundreds of steps long.
  std::string Outermost() const {
    std::string path;
    for (size_t i = 0; i + 1 < open_.size() && i < 2; ++i) {
      if (open_[i].value->is_array()) {
        path += "[" + std::to_string(open_[i].value->size() - 1) + "]";
      } else {
        path += (path.empty() ? "" : ".") + *open_[i].key;
      }
    }
    return path;
  }

  json& root_;
  std::vector<OpenValue> open_;
  std::optional<std::string> tooDeepIn_;
  std::string duplicate_;
  std::string error_;
};

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  DocumentBuilder builder(out);
  const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
  if (!parsed && builder.TooDeepIn()) {
    const std::string& in = *builder.TooDeepIn();
    error = "values nest more than " + std::to_string(kMaxJsonDepth) + " levels deep at " +
            PlaceTooDeep(text, kMaxJsonDepth) + (in.empty() ? "" : " (in " + in + ")");
    out = nullptr;
    return false;
  }
  if (!parsed) {
    const std::string& what = builder.Error();
    const auto at = what.find("at line ");
    error = at == std::string::npos ? "invalid JSON: " + what : "invalid JSON " + what.substr(at);
    out = nullptr;
    return false;
  }
  if (!builder.Duplicate().empty()) {
    error = builder.Duplicate();
    return false;
  }
  return true;
}

}  // namespace engine
