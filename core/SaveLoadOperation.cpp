/*
 * Works out where saved files live, refuses names that could point elsewhere, and moves whole
 * blocks of bytes to and from disk. SetDataFolder fills one process-wide setting that is consulted
 * again for each path, with the running application's folder as fallback. The templates in the
 * header save through PrepareSavePath and then WriteFileAtomically, and load through FilePath and
 * then ReadFile. Failures travel back as a Status or Result carrying the path or folder and the
 * system's reason.
 */
#include "core/SaveLoadOperation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

constexpr const char* kEditorSubfolder = "_BinaryFormatedData";

struct DataFolderSetting {
  std::filesystem::path folder;
  bool insideEditor = false;
};

// Returned by reference so that SetDataFolder can assign through it. Being local to the function,
// the setting is built on first use, even if that happens during another file's static
// initialisation.
DataFolderSetting& Setting() {
  static DataFolderSetting setting;
  return setting;
}

// A part that could name another folder, or no file at all.
bool LeavesFolder(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return true;
  // The explicit length 4 keeps the NUL in the set; built from the literal alone, the view would
  // end before it and a name with an embedded NUL would pass.
  return part.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The folder set by hand, else the running application's data folder (empty when it keeps its
// settings in memory, and then nothing is saved either).
DataFolderSetting CurrentSetting() {
  const DataFolderSetting& s = Setting();
  if (!s.folder.empty()) return s;
  if (const engine::Engine* e = engine::Engine::Current()) {
    // insideEditor is false here, so the application's own folder never gets the editor subfolder.
    if (const engine::Application* app = engine::Application::Of(*e)) return {app->DataFolder(), false};
  }
  return {};
}

std::filesystem::path TargetFolder() {
  const DataFolderSetting s = CurrentSetting();
  return s.insideEditor ? s.folder / kEditorSubfolder : s.folder;
}

// A save cut short between its temporary file and the rename leaves ".<name>.XXXXXX" behind; the
// next save of that name removes them.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = '.' + path.filename().string() + '.';
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    // The 6 matches the six X's that WriteFileAtomically hands to mkstemp. For "a.sav" the prefix
    // is ".a.sav." (7 characters), so only regular files with 13-character names starting that way
    // are removed.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file(ec)) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

// The mode a replaced file had, or what a newly created file gets (0666 less the umask).
mode_t ModeForSavedFile(const std::filesystem::path& path) {
  struct stat st {};
  // The mask keeps the permission, set-id and sticky bits and drops the file type bits, which
  // fchmod does not take.
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  // The umask can be read only by setting it, so it is set to 0 and put back at once. With a umask
  // of 022 a new file gets 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void SaveLoadOperation::SetDataFolder(std::filesystem::path folder, bool insideEditor) {
  Setting() = {std::move(folder), insideEditor};
}

Result<std::filesystem::path> SaveLoadOperation::FilePath(std::string_view fileName, std::string_view extension) {
  if (CurrentSetting().folder.empty()) {
    const std::string message = "No data folder for saved files";
    engine::Log::Error(message);
    return Result<std::filesystem::path>::Failure(message);
  }
  if (LeavesFolder(fileName) || LeavesFolder(extension)) {
    std::string message = "Refused saved file name : ";
    message.append(fileName);
    message += '.';
    message.append(extension);
    engine::Log::Error(message);
    return Result<std::filesystem::path>::Failure(message);
  }
  std::string name(fileName);
  name += '.';
  name.append(extension);
  return Result<std::filesystem::path>::Success(TargetFolder() / name);
}

Result<std::filesystem::path> SaveLoadOperation::PrepareSavePath(std::string_view fileName,
                                                                 std::string_view extension) {
  Result<std::filesystem::path> path = FilePath(fileName, extension);
  if (!path) return path;
  // Only the editor subfolder is created on demand; elsewhere a folder that does not exist makes
  // mkstemp fail later in the save.
  if (CurrentSetting().insideEditor) {
    std::error_code ec;
    std::filesystem::create_directories(TargetFolder(), ec);
    if (ec) {
      return Result<std::filesystem::path>::Failure("cannot create " + TargetFolder().string() + ": " + ec.message());
    }
  }
  engine::Log::Info("SavedFile : " + path.Value().string());
  return path;
}

Status SaveLoadOperation::WriteFileAtomically(const std::filesystem::path& path,
                                              const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path folder = path.parent_path();
  RemoveStaleTemporaries(path);
  const mode_t mode = ModeForSavedFile(path);
  // mkstemp never opens an existing file, so the temporary name cannot clobber a saved file.
  std::string tempName = (folder / ('.' + path.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the X's in tempName itself, so the later unlink and rename see the real name.
  // The file sits in the target's own folder because rename cannot cross file systems.
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return Status::Failure("cannot create a file in " + folder.string() + ": " + ErrnoText(errno));

  // The error number comes in as an argument because unlink may overwrite errno before the message
  // is built. The old saved file is untouched on each of these paths.
  const auto fail = [&](const std::string& what, int error) {
    ::unlink(tempName.c_str());
    return Status::Failure(what + " " + path.string() + ": " + ErrnoText(error));
  };

  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop resumes at done, and a call interrupted by
  // a signal is repeated. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail("cannot write", error);
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file 0600; the saved file keeps the mode it had.
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    return fail("cannot set the mode of", error);
  }
  // The flush must come before the rename: otherwise the new name could reach the disk ahead of
  // the bytes, and a crash could leave a truncated file in place of the old one.
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return fail("cannot flush", error);
  }
  // close can still report a write error, so its result counts before the old file is replaced.
  // The descriptor is not closed a second time on failure.
  if (::close(fd) != 0) return fail("cannot close", errno);
  if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);

  // Make the rename itself durable; the file is complete either way, so this is best effort.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Success();
}

Result<std::optional<std::vector<std::uint8_t>>> SaveLoadOperation::ReadFile(const std::filesystem::path& path) {
  using R = Result<std::optional<std::vector<std::uint8_t>>>;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // This test must precede the check of ec, which may be set for a missing file too; the other way
  // round, a first run would be reported as a read failure.
  if (status.type() == std::filesystem::file_type::not_found) return R::Success(std::nullopt);
  if (ec) return R::Failure("cannot read saved file " + path.string() + ": " + ec.message());
  if (status.type() != std::filesystem::file_type::regular) {
    return R::Failure("saved file " + path.string() + " is not a regular file");
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Failure("cannot open saved file " + path.string() + ": " + ErrnoText(errno));
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return R::Failure("cannot read saved file " + path.string());
  return R::Success(std::move(bytes));
}

}  // namespace com::orvane::core
