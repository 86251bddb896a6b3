#pragma once
// Sets the process's time zone for one test and restores the one before (POSIX rules such as
// "CET-1CEST,M3.5.0,M10.5.0/3" need no zone database).

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Central Europe: summer time from the last Sunday of March, 02:00 -> 03:00, to the last Sunday of
// October, 03:00 -> 02:00.
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace engine::test
