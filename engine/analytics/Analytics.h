#pragma once
// The publisher's analytics service, as the game sees it: level-started and level-completed events
// with a level value and an optional score. Each event is appended to an event log in the data
// folder (one JSON line, written and synced before the call returns) and kept in memory for the
// run. Writing never stops the game: the first failure is logged once, later ones are silent, and
// the events still reach Events(). Without a data folder the service only keeps them in memory.
//
// Installed by the application as an engine service; the game reaches it through
// Engine::Service<Analytics>().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"

namespace engine {

struct AnalyticsOptions {
  std::string dataFolder;             // empty: in memory only
  std::string runId = "local";
  // Seconds for each event's time; by default the game time of the current engine (0 without one).
  std::function<double()> clock;
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics_events.jsonl";

  explicit Analytics(AnalyticsOptions options = {});
  static std::unique_ptr<Analytics> InMemory(std::string runId = "local");

  void LevelStarted(int level, std::optional<int> score = std::nullopt);
  void LevelCompleted(int level, std::optional<int> score = std::nullopt);

  // The events of this run, oldest first.
  const std::vector<AnalyticsEvent>& Events() const { return events_; }
  // The event log's path; empty in memory.
  const std::string& FilePath() const { return path_; }
  bool WriteFailed() const { return writeFailed_; }

  // Every event of a log file, oldest first. A missing file holds none; a last line without its
  // newline that does not parse (a write cut short) is skipped; any other unreadable line throws
  // AnalyticsReadError.
  static std::vector<AnalyticsEvent> ReadEvents(const std::string& path);

 private:
  void Send(const char* event, int level, std::optional<int> score);
  void Append(const AnalyticsEvent& e);

  AnalyticsOptions options_;
  std::string path_;
  std::vector<AnalyticsEvent> events_;
  bool writeFailed_ = false;
};

}  // namespace engine
