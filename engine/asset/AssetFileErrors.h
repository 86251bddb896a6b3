#pragma once
// The error lines of one asset file: "<file>:<line>:<column>: <message>", the line and column being
// where the offending value starts (left out when it is not known, as for a missing "type").

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/JsonPositions.h"

namespace engine {

class AssetFileErrors {
 public:
  // `text` is the file's text, which parsed as JSON; lines go to `out`.
  AssetFileErrors(std::string path, std::string_view text, std::vector<std::string>& out);

  // An error in the value at `pointer` ("/fields/Value"); `inside` is the path within that value
  // a LoadError names (".min", "[2]"), followed as deep as the file's positions go.
  void At(const std::string& pointer, const std::string& message, std::string_view inside = {});
  // An error of the file as a whole.
  void File(const std::string& message);

  // The pointer of a member of the root or of "fields" by its key.
  static std::string Member(std::string_view parent, const std::string& key);

 private:
  std::string path_;
  JsonPositions positions_;
  std::vector<std::string>& out_;
};

}  // namespace engine
