// A scene's physics settings: gravity and ignored layer pairs named by layer.
#include <gtest/gtest.h>

#include "engine/object/LayerTable.h"
#include "engine/physics/components/PhysicsSettings.h"
#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::PhysicsScene;

// Layer names are kept in a table reached through static calls, not in an engine, so they are set
// before each test and reset after it. Otherwise 8 and 9 would keep their names in whatever test
// runs next.
class PhysicsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LayerTable::SetName(8, "Enemy");
    LayerTable::SetName(9, "Glove");
  }
  void TearDown() override { LayerTable::Reset(); }
};

// A crate dropped on a floor, both on the given layers, in a scene with the given settings.
struct DropScene : PhysicsScene {
  // Null until the scene function runs inside the constructor's LoadNow; the engine owns the
  // object.
  SceneObject* crate = nullptr;

  DropScene(const char* floorLayer, const char* crateLayer, std::vector<LayerPair> ignored, Vec3 gravity) {
    // The function is handed over to the engine, so it copies the arguments. The layer names are
    // copied as pointers only, so their text must outlive the scene; the tests pass literals. It
    // writes the crate through this, so the DropScene must stay where it was built.
    engine.Scenes().Register("Drop", [=, this](Engine& e) {
      // The fields are filled after the component is added and without a call to Apply, so the
      // tests rely on the load taking them up once they are set.
      auto& settings = e.CreateObject("Settings").AddComponent<PhysicsSettings>();
      settings.gravity = gravity;
      settings.ignoredLayerPairs = ignored;
      SceneObject& floor = e.CreateObject("Floor");
      floor.SetLayer(LayerTable::NameToLayer(floorLayer));
      // A box 1 high centred at -0.5 has its top at y = 0 and its underside at -1.
      floor.Node().SetPosition({0, -0.5f, 0});
      floor.AddComponent<BoxCollider>().size = {10, 1, 10};
      crate = &e.CreateObject("Crate");
      crate->SetLayer(LayerTable::NameToLayer(crateLayer));
      crate->Node().SetPosition({0, 1, 0});
      crate->AddComponent<BoxCollider>();
      crate->AddComponent<PhysicsBody>();
    });
    engine.Scenes().LoadNow(engine, "Drop", SceneLoadMode::Replace);
  }
};

TEST_F(PhysicsSettingsTest, IgnoredPairsLetLayersPassAndOtherPairsStillCollide) {
  struct Case {
    const char* name;
    const char* floor;
    const char* crate;
    std::vector<LayerPair> ignored;
    bool passesThrough;
  };
  // The second case names the pair crate first, floor second. The last puts both objects on one
  // layer, so its pair names that layer twice.
  const Case cases[] = {
      {"no settings of note", "Default", "Enemy", {}, false},
      {"the pair ignored", "Default", "Enemy", {{"Enemy", "Default"}}, true},
      {"another pair ignored", "Default", "Enemy", {{"Enemy", "Glove"}}, false},
      {"a layer with itself", "Enemy", "Enemy", {{"Enemy", "Enemy"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropScene s(c.floor, c.crate, c.ignored, PhysicsWorld::kDefaultGravity);
    s.engine.RunFrames(60);
    if (c.passesThrough) {
      // Below -1 the crate's centre is under the floor's underside, so it has passed through and
      // is not just sunk in.
      EXPECT_LT(s.crate->Node().Position().y, -1.0f);
    } else {
      // At rest the centre is half the crate's height above the floor's top: 0 + 0.5.
      EXPECT_NEAR(s.crate->Node().Position().y, 0.5f, 0.02f);
    }
  }
}

TEST_F(PhysicsSettingsTest, GravityComesFromTheSceneAndUnknownLayerNamesAreReported) {
  // The capture has to exist before the scene, because the warning comes while the constructor
  // loads it.
  LogCapture log;
  DropScene s("Default", "Enemy", {{"Enemy", "Ghost"}}, {0, 9.81f, 0});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no layer named \"Ghost\""));
  EXPECT_EQ(s.physics.Gravity(), (Vec3{0, 9.81f, 0}));
  s.engine.RunFrames(30);
  // Gravity points up here. Half a second from y = 1 gives about 1 + 0.5 * 9.81 * 0.25 = 2.2, well
  // over 1.5; the unknown layer name did not stop the rest of the settings.
  EXPECT_GT(s.crate->Node().Position().y, 1.5f);
}

TEST_F(PhysicsSettingsTest, NewSettingsReplaceTheWholeMatrix) {
  PhysicsScene s;
  s.physics.IgnoreLayerCollision(8, 9);
  auto& settings = s.engine.CreateObject("Settings").AddComponent<PhysicsSettings>();
  // Adding the component is enough to apply its empty list, which clears the pair ignored by hand
  // above.
  EXPECT_FALSE(s.physics.GetIgnoreLayerCollision(8, 9));
  settings.ignoredLayerPairs = {{"Glove", "Glove"}};
  settings.Apply();
  EXPECT_TRUE(s.physics.GetIgnoreLayerCollision(9, 9));
  EXPECT_FALSE(s.physics.GetIgnoreLayerCollision(8, 9));
}

}  // namespace
}  // namespace engine
