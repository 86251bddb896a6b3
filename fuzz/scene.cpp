// Scene and asset files as the game loads them. A document with a "type" member (and no objects)
// is an asset file, read by the asset database beside the shipped assets; anything else is a
// scene file, read against the shipped assets and, when it reads and passes the game's checks
// without an error, created in a fresh engine that then runs a few frames.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/object/Handle.h"
#include "engine/scene/JsonPositions.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/SceneFileScene.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// An assets folder of the scratch folder's own: the shipped folders linked in, and "fuzz" for the
// file under test (so a shipped asset is never written over).
const fs::path& AssetRoot() {
  static const fs::path root = [] {
    fs::path made = fuzz::ScratchFolder() / "assets";
    std::error_code ignored;
    fs::create_directories(made / "fuzz", ignored);
    for (const auto& entry : fs::directory_iterator(BOXING_ASSETS_DIR)) {
      if (entry.is_directory()) fs::create_directory_symlink(entry.path(), made / entry.path().filename(), ignored);
    }
    return made;
  }();
  return root;
}

void Asset(const uint8_t* data, size_t size) {
  fuzz::WriteFile(AssetRoot() / "fuzz" / "Fuzz.json", data, size);
  engine::AssetDatabase assets(AssetRoot().string());
  (void)assets.Check("fuzz/Fuzz");
  std::string error;
  (void)assets.Load("fuzz/Fuzz", error);
}

void Scene(std::string_view text) {
  // The handle table is made first so that it outlives the assets' handles at exit.
  static engine::AssetDatabase& assets = [&]() -> engine::AssetDatabase& {
    (void)engine::HandleTable::LiveCount();
    static engine::AssetDatabase database(BOXING_ASSETS_DIR);
    return database;
  }();
  engine::SceneErrorSink sink("fuzz.json");
  sink.SetPositions(engine::JsonPositions::Scan(text));
  std::unique_ptr<engine::SceneDescription> scene = engine::ReadSceneText(text, assets, sink);
  if (!scene) {
    FUZZ_CHECK(!sink.Empty());
    return;
  }
  if (!sink.Empty()) return;
  engine::RunSceneChecks(*scene, sink);
  if (!sink.Empty()) return;
  engine::Engine engine;
  engine::SceneFileScene prepared(std::move(scene));
  prepared.Instantiate(engine);
  engine.RunFrames(3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLog(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_object() && document.contains("type") && !document.contains("objects")) {
    Asset(data, size);
  } else {
    Scene(text);
  }
  return 0;
}
