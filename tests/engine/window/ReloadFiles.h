#pragma once
// A tiny assets folder for reload tests: scenes/Ring.json has one object, "Ring", whose ReloadProbe
// names the asset numbers/Power (a ReloadNumber). Tests edit the files and reload.

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/DataAsset.h"

namespace engine::test {

struct ReloadNumber : DataAsset {
  float Value = 0;
};

struct ReloadProbe : ComponentOf<ReloadProbe> {
  Ref<ReloadNumber> number;
};

class ReloadFolder {
 public:
  // Writes the scene and a Power of 3 under `root`, emptied first.
  explicit ReloadFolder(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path NumberFile() const { return root_ / "numbers" / "Power.json"; }
  void WriteNumber(float value) const;
  void Write(const std::filesystem::path& relative, const std::string& text) const;

 private:
  std::filesystem::path root_;
};

// The running Ring's ReloadProbe; null when there is none.
ReloadProbe* FindProbe(Engine& engine);
// The Power its probe reads; -1 when the probe or its asset is missing.
float ProbeValue(Engine& engine);

}  // namespace engine::test
