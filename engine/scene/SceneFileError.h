#pragma once
// Errors found in a scene or asset file, each naming the file, the object and the field.

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/JsonPositions.h"

namespace engine {

struct SceneFileError {
  std::string file;
  std::string object;  // the object's path ("Player/Camera"); empty for the file as a whole
  std::string field;   // "Gameplay.hitDamage", "position"; empty for the object as a whole
  std::string message;
  // Where the offending value starts in the file; line 0 when not known.
  TextPosition at{0, 0};

  // "file:line:column: object: field: message", leaving out what is empty or unknown.
  std::string Text() const;
};

// Collects every error of one file, so a checker can list them all and a loader can refuse the
// file with the first.
class SceneErrorSink {
 public:
  explicit SceneErrorSink(std::string file) : file_(std::move(file)) {}

  void Report(std::string object, std::string field, std::string message) {
    errors_.push_back({file_, std::move(object), std::move(field), std::move(message)});
  }
  // An error at the value with this JSON pointer, placed by the positions of the file's text.
  void ReportAt(const std::string& pointer, std::string object, std::string field, std::string message) {
    Report(std::move(object), std::move(field), std::move(message));
    if (auto p = positions_.At(pointer)) errors_.back().at = *p;
  }
  // Places an error reported without a position at the value with this pointer, when it is known.
  void Place(size_t error, const std::string& pointer) {
    if (auto p = positions_.At(pointer); p && error < errors_.size()) errors_[error].at = *p;
  }
  void SetPositions(JsonPositions positions) { positions_ = std::move(positions); }
  const JsonPositions& Positions() const { return positions_; }
  const std::string& File() const { return file_; }
  const std::vector<SceneFileError>& Errors() const { return errors_; }
  bool Empty() const { return errors_.empty(); }
  // The first error, with a count of the others: the one message a refused load gives.
  std::string Summary() const;

 private:
  std::string file_;
  std::vector<SceneFileError> errors_;
  JsonPositions positions_;
};

}  // namespace engine
