/*
 * Records level events in memory and, when a data folder is set, as lines appended to a log.
 * LevelStarted and LevelCompleted go through Send, which stamps the time and run id, adds the
 * event to the list and then passes it to Append. Append creates the folder, writes the encoded
 * line and asks for a storage sync on success; a failed write is logged and not thrown. ReadEvents
 * stands apart: it parses a log back and uses no instance state.
 */
#include "engine/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/settings/WebStorageSync.h"

namespace engine {
namespace {

// Writes the whole line with one append, then syncs: a crash leaves at most a cut-off last line.
std::string AppendLine(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::string error;
  size_t written = 0;
  // One write may take fewer bytes than asked, so the loop resumes at the first unwritten byte: if
  // 50 of 120 are taken, the next call gets the last 70. An interrupted call is simply repeated.
  while (written < line.size()) {
    const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
  // Closing can fail too, but an earlier error is kept because it is the first cause. An empty
  // string means success.
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

}  // namespace

Analytics::Analytics(AnalyticsOptions options) : options_(std::move(options)) {
  events_.reserve(64);  // a run's level events, kept from growing during play
  if (!options_.dataFolder.empty()) path_ = (std::filesystem::path(options_.dataFolder) / kFileName).string();
}

std::unique_ptr<Analytics> Analytics::InMemory(std::string runId) {
  AnalyticsOptions o;
  o.runId = std::move(runId);
  return std::make_unique<Analytics>(std::move(o));
}

void Analytics::LevelStarted(int level, std::optional<int> score) { Send(kLevelStartedEvent, level, score); }

void Analytics::LevelCompleted(int level, std::optional<int> score) { Send(kLevelCompletedEvent, level, score); }

void Analytics::Send(const char* event, int level, std::optional<int> score) {
  AnalyticsEvent e;
  e.event = event;
  e.level = level;
  e.score = score;
  double t = 0.0;
  if (options_.clock) {
    t = options_.clock();
  } else if (const Engine* engine = Engine::Current()) {
    t = engine->GetTime().GameTime();
  }
  // Rounds to whole milliseconds: 12.34567 gives 12346 / 1000 = 12.346.
  e.time = std::round(t * 1000.0) / 1000.0;  // as stored, so the run's list matches the log
  e.run = options_.runId;
  events_.push_back(e);
  if (!path_.empty()) Append(e);
}

void Analytics::Append(const AnalyticsEvent& e) {
  std::string error;
  std::error_code ec;
  // Runs for each event, so a folder deleted during the run is made again; one that already exists
  // is no error.
  std::filesystem::create_directories(options_.dataFolder, ec);
  if (ec) {
    error = ec.message();
  } else {
    error = AppendLine(path_, EncodeAnalyticsEvent(e) + "\n");
  }
  if (error.empty()) web::RequestStorageSync();  // in a browser the sync is what makes it last
  // The flag only limits logging: later events still attempt the write.
  if (error.empty() || writeFailed_) return;
  writeFailed_ = true;
  Log::Error("Analytics: cannot write events to " + path_ + ": " + error);
}

std::vector<AnalyticsEvent> Analytics::ReadEvents(const std::string& path) {
  std::vector<AnalyticsEvent> out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return out;
    throw AnalyticsReadError(path + ": cannot be opened");
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    // Counted before empty lines are skipped, so the number in an error matches the line in the
    // file.
    ++lineNumber;
    const std::string where = path + ":" + std::to_string(lineNumber);
    if (end == std::string::npos) {
      // No newline: the last write may have been cut short; keep it only if it is whole.
      try {
        out.push_back(DecodeAnalyticsEvent(text.substr(start), where));
      } catch (const AnalyticsReadError&) {
      }
      break;
    }
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    out.push_back(DecodeAnalyticsEvent(line, where));
  }
  return out;
}

}  // namespace engine
