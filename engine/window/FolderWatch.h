#pragma once
// Files saved under a folder and its subfolders, through the kernel's file notifications
// (inotify), read without waiting: the window polls it once a frame and reloads the scene when an
// asset or scene file was saved. A save counts when a file is closed after writing or moved into
// place (editors that write a copy and rename it); editors' scratch and backup files (".name",
// "name~", "*.swp", files without an extension) are left out. Subfolders made later are watched
// too. Where there are no such notifications the watch reports nothing.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // False when the folder could not be watched (missing, or no notifications here).
  bool Watching() const { return fd_ >= 0; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Adds the files saved since the last call to `saved` (paths relative to the folder, each once)
  // and returns whether there were any. Nothing is allocated when nothing was saved.
  bool TakeSaved(std::vector<std::string>& saved);

  // Whether a save of this file name is one that matters (not an editor's scratch file).
  static bool CountsAsSave(std::string_view fileName);

 private:
  void WatchTree(const std::filesystem::path& folder);
  void WatchOne(const std::filesystem::path& folder);
  // Adds a file's path under the folder to saved[from...] unless it is there.
  void Add(const std::filesystem::path& file, std::vector<std::string>& saved, size_t from) const;

  std::filesystem::path folder_;
  int fd_ = -1;
  std::map<int, std::filesystem::path> folders_;  // by watch descriptor
};

}  // namespace engine
