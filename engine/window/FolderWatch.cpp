/*
 * Turns inotify events into a list of saved files, with paths relative to the root folder. A watch
 * covers one folder and not its subfolders, so the constructor adds one for each folder in the
 * tree. Events carry only a watch descriptor and a name, and folders_ maps the descriptor back to
 * a path. TakeSaved drains the queue and also extends the watches when a folder appears. On other
 * platforms the functions do nothing.
 */
#include "engine/window/FolderWatch.h"

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

// "level.json" counts; ".level.json", "level.json~", "level.swp", "level" and "level." do not.
bool FolderWatch::CountsAsSave(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.back() == '~') return false;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;  // vim's "4913" probe
  const std::string_view extension = name.substr(dot + 1);
  return extension != "swp" && extension != "swx" && extension != "tmp";
}

#ifdef __linux__

namespace {
// IN_CREATE is here for new folders; TakeSaved ignores it for a file, which counts once it is
// closed after writing.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
}

FolderWatch::FolderWatch(const fs::path& folder) : folder_(folder) {
  std::error_code ec;
  // Leaving early keeps fd_ at -1, which makes Watching false and TakeSaved return at once.
  if (!fs::is_directory(folder_, ec)) return;
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    Log::Info("Watch: no file notifications: " + std::string(std::strerror(errno)));
    return;
  }
  WatchTree(folder_);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

void FolderWatch::WatchOne(const fs::path& folder) {
  const int wd = inotify_add_watch(fd_, folder.c_str(), kFileEvents);
  if (wd < 0) {
    Log::Info("Watch: cannot watch " + folder.string() + ": " + std::strerror(errno));
    return;
  }
  // inotify returns the same descriptor for a folder it already watches, so a folder renamed
  // within the tree gets its new path here.
  folders_[wd] = folder;
}

void FolderWatch::WatchTree(const fs::path& folder) {
  WatchOne(folder);
  std::error_code ec;
  // The error_code forms end the walk on a failure instead of throwing, for instance when a folder
  // vanishes meanwhile.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) WatchOne(it->path());
  }
}

bool FolderWatch::TakeSaved(std::vector<std::string>& saved) {
  if (fd_ < 0) return false;
  // Entries the caller already had are neither compared with nor counted as new.
  const size_t before = saved.size();
  alignas(inotify_event) std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = read(fd_, buffer.data(), buffer.size());
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < n;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* namePtr = buffer.data() + at + sizeof event;
      // Events vary in length: a 16-byte header with 16 bytes of name moves on by 32.
      at += static_cast<ssize_t>(sizeof event + event.len);
      // An overflow event belongs to no watch, so it must be handled before the folder lookup,
      // which would drop it. The empty path stands for an unknown file.
      if (event.mask & IN_Q_OVERFLOW) {
        saved.emplace_back();  // too many to tell: something was saved
        continue;
      }
      auto folder = folders_.find(event.wd);
      if (folder == folders_.end() || event.len == 0) continue;
      // The name is padded with zero bytes: "a.json" may fill 16 bytes, of which 6 are kept.
      const std::string_view name(namePtr, strnlen(namePtr, event.len));
      const fs::path path = folder->second / name;
      if (event.mask & IN_ISDIR) {
        // A folder made or moved in: watched from now on, and the files written into it before the
        // watch was in place count as saved.
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
          // Watching comes before listing, so a file written in between is still caught. If both
          // report it, Add keeps one entry.
          WatchTree(path);
          std::error_code ec;
          for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && CountsAsSave(it->path().filename().string())) Add(it->path(), saved, before);
          }
        }
        continue;
      }
      if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) == 0 || !CountsAsSave(name)) continue;
      Add(path, saved, before);
    }
  }
  return saved.size() > before;
}

void FolderWatch::Add(const fs::path& file, std::vector<std::string>& saved, size_t from) const {
  // Purely lexical, so the file need not exist any more: "assets/ui/a.json" under "assets" gives
  // "ui/a.json".
  std::string relative = file.lexically_relative(folder_).generic_string();
  if (std::find(saved.begin() + static_cast<std::ptrdiff_t>(from), saved.end(), relative) == saved.end()) {
    saved.push_back(std::move(relative));
  }
}

#else

FolderWatch::FolderWatch(const fs::path& folder) : folder_(folder) {}
FolderWatch::~FolderWatch() = default;
void FolderWatch::WatchOne(const fs::path&) {}
void FolderWatch::WatchTree(const fs::path&) {}
bool FolderWatch::TakeSaved(std::vector<std::string>&) { return false; }
void FolderWatch::Add(const fs::path&, std::vector<std::string>&, size_t) const {}

#endif

}  // namespace engine
