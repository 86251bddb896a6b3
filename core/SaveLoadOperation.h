#pragma once
// Whole objects saved to and loaded from one file each in the data folder. A file holds the object
// and nothing else, in CBOR (a self-describing binary form); a type takes part through a
// to_json/from_json pair found by nlohmann's lookup (or any type nlohmann converts already).
//
// Where files go: the folder set with SetDataFolder, else the running application's data folder:
//   device:  <data folder>/<fileName>.<extension>
//   editor:  <asset data folder>/_BinaryFormatedData/<fileName>.<extension>
// A name or extension that is empty, "." or "..", or holds '/', '\\', ':' or NUL could leave that
// folder: it is refused with one error line in the log and a failed Status, and no callback runs.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Result.h"
#include "core/SavedNumberCheck.h"

namespace com::orvane::core {

// Kept as aliases so that the engine's callback types can take their place in one spot.
using SaveLoadCallback = std::function<void()>;
template <class T>
using SaveLoadValueCallback = std::function<void(T)>;

class SaveLoadOperation {
 public:
  SaveLoadOperation() = delete;

  // On the device, folder is the persistent data folder and must exist. Inside the editor it is
  // the project's asset data folder, and "_BinaryFormatedData" under it is created by the first
  // save. An empty folder goes back to the running application's data folder; with neither (or an
  // application that keeps its settings in memory) every save and load is refused.
  static void SetDataFolder(std::filesystem::path folder, bool insideEditor = false);

  // Logs "SavedFile : " and the path, then replaces the file with data as a whole: the bytes go to
  // a temporary file in the same folder, are flushed to disk and renamed over the old file, so a
  // crash leaves either the old file or the new one; the replaced file's mode is kept, and
  // temporaries left by an earlier save of that name cut short are removed. OnDataSaved runs after
  // the rename. A failure
  // (refused name, data that does not serialise, a write error) is returned and OnDataSaved is not
  // called.
  template <class T>
  static Status SaveData(const T& data, const SaveLoadCallback& OnDataSaved, std::string_view fileName,
                         std::string_view extension);

  // Only a missing file calls OnDataLoadFailed (and returns success: nothing was wrong, there was
  // nothing yet). A file that exists but cannot be read, is not valid CBOR or does not convert to T
  // is returned as a failure, and neither callback runs; so is a stored number that does not fit
  // the type it would become (a type mismatch, see SavedNumberCheck.h). Otherwise
  // OnDataLoadSucceed gets the value.
  template <class T>
  static Status LoadData(const SaveLoadCallback& OnDataLoadFailed, const SaveLoadValueCallback<T>& OnDataLoadSucceed,
                         std::string_view fileName, std::string_view extension);

  // The file's path, or a failure (already logged) when there is no folder or the name is refused.
  static Result<std::filesystem::path> FilePath(std::string_view fileName, std::string_view extension);

 private:
  static Result<std::filesystem::path> PrepareSavePath(std::string_view fileName, std::string_view extension);
  static Status WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
  // nullopt when no file exists at path.
  static Result<std::optional<std::vector<std::uint8_t>>> ReadFile(const std::filesystem::path& path);
};

template <class T>
Status SaveLoadOperation::SaveData(const T& data, const SaveLoadCallback& OnDataSaved, std::string_view fileName,
                                   std::string_view extension) {
  Result<std::filesystem::path> path = PrepareSavePath(fileName, extension);
  if (!path) return Status::Failure(path.Error());

  std::vector<std::uint8_t> bytes;
  try {
    bytes = nlohmann::json::to_cbor(nlohmann::json(data));
  } catch (const std::exception& e) {
    return Status::Failure("cannot serialise the object for " + path.Value().string() + ": " + e.what());
  }
  Status written = WriteFileAtomically(path.Value(), bytes);
  if (!written) return written;
  if (OnDataSaved) OnDataSaved();
  return Status::Success();
}

template <class T>
Status SaveLoadOperation::LoadData(const SaveLoadCallback& OnDataLoadFailed,
                                   const SaveLoadValueCallback<T>& OnDataLoadSucceed, std::string_view fileName,
                                   std::string_view extension) {
  Result<std::filesystem::path> path = FilePath(fileName, extension);
  if (!path) return Status::Failure(path.Error());

  Result<std::optional<std::vector<std::uint8_t>>> bytes = ReadFile(path.Value());
  if (!bytes) return Status::Failure(bytes.Error());
  if (!bytes.Value()) {
    if (OnDataLoadFailed) OnDataLoadFailed();
    return Status::Success();
  }

  std::optional<T> value;
  try {
    const nlohmann::json stored = nlohmann::json::from_cbor(*bytes.Value());
    CheckSavedValue<T>(stored);
    value.emplace(stored.template get<T>());
  } catch (const std::exception& e) {
    return Status::Failure("saved file " + path.Value().string() + " cannot be decoded: " + e.what());
  }
  // Outside the try: a listener's own exception is not a damaged file.
  if (OnDataLoadSucceed) OnDataLoadSucceed(std::move(*value));
  return Status::Success();
}

}  // namespace com::orvane::core
