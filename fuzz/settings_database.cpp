// The settings database opener over any file bytes: a file it cannot use is moved aside and a fresh
// one started, never a crash. A database it opens for writing must take a batch and hold it when
// opened again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/settings/SettingsDatabase.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLog(), true);
  (void)ready;
  // A fresh folder each time: the opener leaves damaged files beside the new one.
  const auto folder = fuzz::ScratchFolder() / "settings";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  const auto file = folder / "settings.db";
  fuzz::WriteFile(file, data, size);

  engine::SettingsDatabase::Rows rows;
  {
    auto database = engine::SettingsDatabase::Open(file, rows);
    FUZZ_CHECK(database != nullptr);
    if (database->ReadOnly()) return 0;
    FUZZ_CHECK(database->Begin());
    FUZZ_CHECK(database->Write("Fuzz_Key", engine::SettingValue{std::string("written")}));
    FUZZ_CHECK(database->End());
  }
  rows.clear();
  auto reopened = engine::SettingsDatabase::Open(file, rows);
  FUZZ_CHECK(reopened != nullptr);
  bool found = false;
  for (const auto& [key, value] : rows) {
    if (key == "Fuzz_Key") found = std::get_if<std::string>(&value) && *std::get_if<std::string>(&value) == "written";
  }
  FUZZ_CHECK(found);
  return 0;
}
