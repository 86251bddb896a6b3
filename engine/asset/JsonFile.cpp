#include "engine/asset/JsonFile.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = std::move(buffer).str();
  return true;
}

namespace {

// One open object or list while parsing, to name where a key was given twice.
struct OpenValue {
  bool list = false;
  int index = 0;                  // lists: the element being read
  std::string key;                // objects: the member being read
  std::vector<std::string> keys;  // objects: the members so far
};

std::string PathTo(const std::vector<OpenValue>& open) {
  std::string path;
  for (size_t i = 0; i + 1 < open.size(); ++i) {
    if (open[i].list) {
      path += "[" + std::to_string(open[i].index) + "]";
    } else {
      path += (path.empty() ? "" : ".") + open[i].key;
    }
  }
  return path;
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  std::vector<OpenValue> open;
  std::string duplicate;
  auto finishedElement = [&open] {
    if (!open.empty() && open.back().list) ++open.back().index;
  };
  auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start: open.push_back({}); break;
      case Event::array_start: open.push_back({true}); break;
      case Event::object_end:
      case Event::array_end:
        if (!open.empty()) open.pop_back();
        finishedElement();
        break;
      case Event::value: finishedElement(); break;
      case Event::key: {
        if (open.empty() || !duplicate.empty()) break;
        OpenValue& o = open.back();
        o.key = parsed.get_ref<const std::string&>();
        for (const std::string& k : o.keys) {
          if (k == o.key) {
            const std::string where = PathTo(open);
            duplicate = "\"" + o.key + "\" is given twice" + (where.empty() ? "" : " in " + where);
          }
        }
        o.keys.push_back(o.key);
        break;
      }
    }
    return true;
  };
  try {
    out = nlohmann::json::parse(text.begin(), text.end(), watch);
  } catch (const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const auto at = what.find("at line ");
    error = at == std::string::npos ? "invalid JSON: " + what : "invalid JSON " + what.substr(at);
    return false;
  }
  if (!duplicate.empty()) {
    error = duplicate;
    return false;
  }
  return true;
}

}  // namespace engine
