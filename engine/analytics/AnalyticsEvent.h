#pragma once
// One event sent to the publisher's analytics service, and its stored form: one JSON object a
// line, {"event": "level_started", "level": 1, "score": null, "time": 12.5, "run": "<run id>"},
// time being game seconds since the run started.

#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

struct AnalyticsEvent {
  std::string event;  // "level_started" or "level_completed"
  int level = 0;
  std::optional<int> score;
  double time = 0.0;  // game seconds, to the millisecond
  std::string run;

  bool operator==(const AnalyticsEvent&) const = default;
};

inline constexpr const char* kLevelStartedEvent = "level_started";
inline constexpr const char* kLevelCompletedEvent = "level_completed";

// A stored event log that cannot be read: the message names the file and line.
class AnalyticsReadError : public std::runtime_error {
 public:
  explicit AnalyticsReadError(const std::string& message) : std::runtime_error(message) {}
};

// The stored line, without its newline.
std::string EncodeAnalyticsEvent(const AnalyticsEvent& e);
// Throws AnalyticsReadError (with `where` in front of the reason) for a line that is not an event.
AnalyticsEvent DecodeAnalyticsEvent(const std::string& line, const std::string& where);

}  // namespace engine
