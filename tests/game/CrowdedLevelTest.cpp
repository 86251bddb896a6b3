/*
 * Builds a level with twelve enemies out of the shipped Level1 and lets the autopilot play it
 * inside the test process. CrowdedLevel1 makes the JSON, AssetsWith puts it in a temporary asset
 * folder, and the engine loads it from there by name. Each frame the pointer source's driver
 * passes control to the autopilot, whose touches reach the game as ordinary input. The loop ends
 * when analytics holds a completion event or the frames run out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "game/UIManager.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level1 with its three enemies replaced by `count` of them, dealt round the three sides and
// standing in rows behind each side's first one; within a side each has its own id.
json CrowdedLevel1(int count) {
  std::ifstream in(BOXING_SOURCE_DIR "/assets/scenes/Level1.json");
  json scene = json::parse(in);
  json placed = json::array();
  json objects = json::array();
  for (json& o : scene["objects"]) (o.value("template", "") == "Enemy" ? placed : objects).push_back(o);
  json sides[3] = {json::array(), json::array(), json::array()};
  for (int i = 0; i < count; ++i) {
    const int side = i % 3;
    // Relies on Level1 listing at least three enemies, in the order front, right, left.
    json enemy = placed[static_cast<size_t>(side)];
    // Ten places a row, 1.2 apart and centred on 0, from -5.4 to 5.4; a new row starts after 30
    // enemies. For i = 11 the side is 2, the offset 3 * 1.2 - 5.4 = -1.8 and the depth 0.
    const float offset = static_cast<float>((i / 3) % 10) * 1.2f - 5.4f;
    const float depth = static_cast<float>(i / 30) * 1.2f;
    const float x = enemy["position"][0], z = enemy["position"][2];
    if (side == 0) enemy["position"] = {offset, 0, z + depth};
    else if (side == 1) enemy["position"] = {x + depth, 0, 2 + offset};
    else enemy["position"] = {x - depth, 0, 2 + offset};
    enemy["id"] = "enemy_" + std::to_string(i);
    enemy["overrides"]["name"] = "Enemy" + std::to_string(i);
    // Counts from 0 within a side, so it equals the enemy's index in that side's list.
    enemy["overrides"]["components"]["NPCMoveTowards"]["agentID"] = i / 3;
    sides[side].push_back(enemy["id"]);
    objects.push_back(enemy);
  }
  // The roster must name the new ids, because the enemies it listed before are no longer in the
  // scene.
  for (json& o : objects)
    if (o.contains("components"))
      for (json& c : o["components"])
      if (c["type"] == "NPCBehaviour") {
        c["fields"]["frontSideNPCList"] = sides[0];
        c["fields"]["rightSideNPCList"] = sides[1];
        c["fields"]["leftSideNPCList"] = sides[2];
      }
  scene["objects"] = objects;
  return scene;
}

// The shipped assets with one more scene beside them.
struct AssetsWith {
  fs::path root;
  AssetsWith(const std::string& name, const json& scene) {
    // The process id keeps test processes running at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("boxing-crowd-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    const fs::path shipped = BOXING_SOURCE_DIR "/assets";
    // "scenes" is a real folder with a link for each file; were it linked whole, the new scene
    // would be written into the shipped assets.
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "scenes"))
      fs::create_symlink(entry.path(), root / "scenes" / entry.path().filename());
    // The name must not be a shipped scene's, or the write would follow the link and replace that
    // file.
    std::ofstream(root / "scenes" / (name + ".json")) << scene.dump();
  }
  ~AssetsWith() {
    std::error_code ignored;
    // Removes the links, not the files they point to; the error code form keeps a failed clean-up
    // from throwing out of the destructor.
    fs::remove_all(root, ignored);
  }
};

TEST(CrowdedLevel, TwelveEnemiesComeForwardOneASideAndTheAutopilotFinishesThemAll) {
  // Declared before the engine so that the folder outlives it.
  AssetsWith assets("Crowd12", CrowdedLevel1(12));
  engine::Engine engine;
  engine::SceneFileSource files{assets.root.string()};
  engine::PointerTouchSource pointer;
  app::Autopilot autopilot{engine};
  engine::Log::SetConsoleEnabled(false);
  app::InstallRunServices(engine, {});
  engine.Scenes().AddSource(files);
  engine.Service<engine::Input>()->SetSource(&pointer);
  pointer.SetDriver([&](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
  engine.Scenes().AddLoadListener([&](const engine::SceneInfo&, bool, const std::string&) { autopilot.SceneChanged(); });
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Crowd12", engine::SceneLoadMode::Replace));

  // Four a side, fought one after another: well under a minute of game time.
  const auto completed = [&] {
    for (const auto& e : engine.Service<engine::Analytics>()->Events())
      if (e.event == "level_completed") return true;
    return false;
  };
  int frames = 0;
  // 3600 frames, a minute at 60 a second, keeps a stuck fight from running for ever.
  while (!completed() && frames < 60 * 60) {
    engine.RunFrame();
    ++frames;
  }
  engine::Log::SetConsoleEnabled(true);
  const UIManager* hud = UIManager::Instance();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(completed()) << hud->enemyDiedCounter << " of 12 finished in " << frames << " frames";
}

}  // namespace
