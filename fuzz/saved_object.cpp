// Saved-object files (CBOR in the data folder) as the game reads them: as a progress record read
// field by field, as a plain map and list of numbers, and as any document. A file that loads as a
// record must save and load again to an equal record.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SaveLoadOperation.h"
#include "fuzz/FuzzSupport.h"

namespace {

using com::orvane::core::GetSavedField;
using com::orvane::core::SaveLoadOperation;

struct Progress {
  std::string name;
  int level = 0;
  double coins = 0;
  bool finished = false;
  std::vector<int> unlocked;
  bool operator==(const Progress&) const = default;
};

void to_json(nlohmann::json& j, const Progress& p) {
  j = {{"name", p.name}, {"level", p.level}, {"coins", p.coins}, {"finished", p.finished}, {"unlocked", p.unlocked}};
}

void from_json(const nlohmann::json& j, Progress& p) {
  p.name = GetSavedField<std::string>(j, "name");
  p.level = GetSavedField<int>(j, "level");
  p.coins = GetSavedField<double>(j, "coins");
  p.finished = GetSavedField<bool>(j, "finished");
  p.unlocked = GetSavedField<std::vector<int>>(j, "unlocked");
}

template <class T>
void Load(std::optional<T>& into) {
  (void)SaveLoadOperation::LoadData<T>(nullptr, [&](T value) { into.emplace(std::move(value)); }, "fuzz", "dat");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLog();
    SaveLoadOperation::SetDataFolder(fuzz::ScratchFolder());
    return true;
  }();
  (void)ready;
  const auto file = SaveLoadOperation::FilePath("fuzz", "dat");
  FUZZ_CHECK(file.Ok());
  fuzz::WriteFile(file.Value(), data, size);

  std::optional<nlohmann::json> document;
  Load(document);
  std::optional<std::map<std::string, int>> counts;
  Load(counts);
  std::optional<std::vector<double>> numbers;
  Load(numbers);

  std::optional<Progress> progress;
  Load(progress);
  if (progress) {
    FUZZ_CHECK(SaveLoadOperation::SaveData(*progress, nullptr, "fuzz", "dat").Ok());
    std::optional<Progress> reread;
    Load(reread);
    FUZZ_CHECK(reread.has_value());
    // NaN coins are the one value that is not equal to itself.
    if (progress->coins == progress->coins) FUZZ_CHECK(*reread == *progress);
  }
  return 0;
}
