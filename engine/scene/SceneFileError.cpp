/*
 * Builds the one-line text of an error and of a refused load; a separator goes in only after
 * earlier text, so an error without a file starts at its first part.
 */
#include "engine/scene/SceneFileError.h"

namespace engine {

std::string SceneFileError::Text() const {
  std::string text = file;
  if (at.line > 0) text += ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
  for (const std::string* part : {&object, &field, &message}) {
    if (part->empty()) continue;
    if (!text.empty()) text += ": ";
    text += *part;
  }
  return text;
}

std::string SceneErrorSink::Summary() const {
  if (errors_.empty()) return {};
  std::string text = errors_.front().Text();
  // Three errors end in "(and 2 more errors)", two in "(and 1 more error)".
  if (errors_.size() > 1) {
    const size_t more = errors_.size() - 1;
    text += " (and " + std::to_string(more) + " more error" + (more == 1 ? "" : "s") + ")";
  }
  return text;
}

}  // namespace engine
