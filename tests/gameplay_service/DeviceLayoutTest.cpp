// The layout components over a measured device profile: positions in screen units, sizes from the
// camera's view, and the versions and events chosen by the device class.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "gameplay_service/DeviceInfoManager.h"
#include "gameplay_service/DevicePositionOptimizationAgent.h"
#include "gameplay_service/DeviceScaleOptimizationAgent.h"
#include "gameplay_service/DifferentDeviceEvent.h"

namespace com::orvane::gameplay::service {
namespace {

// A scene with a profile and, if wanted, a main camera. The member app is initialised from engine,
// so engine must be declared before it. The noted callbacks capture this and append to calls, so a
// rig must not be moved while they can fire.
struct LayoutRig {
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  engine::Camera* camera = nullptr;
  std::vector<std::string> calls;

  // A profile measured at `w` x `h` and an orthographic main camera (none when size is 0).
  LayoutRig(int w, int h, float orthographicSize = 16.0f, engine::Vec3 cameraAt = {0, 0, -10}) {
    // The screen size has to be known before the profile is created, because that is when it
    // measures. The camera can follow, since it is looked up when needed.
    engine::Input::Install(engine).SetScreenSize(w, h);
    engine.CreateObject("DeviceProfile").AddComponent<DeviceInfoManager>();
    if (orthographicSize > 0.0f) {
      engine::SceneObject& o = engine.CreateObject("Camera");
      o.SetTag(engine::Camera::kMainCameraTag);
      o.Node().SetPosition(cameraAt);
      camera = &o.AddComponent<engine::Camera>();
      camera->orthographic = true;
      // Half the height of the view: the default 16 shows 32 units from bottom to top.
      camera->orthographicSize = orthographicSize;
    }
  }

  engine::SceneNode& Node(const char* name) { return engine.CreateObject(name).Node(); }
  engine::SceneObject& Version(const char* name) { return engine.CreateObject(name); }
  // The name is copied into the callback, so a temporary string can be passed.
  void Note(engine::EventList<>& list, std::string name, engine::HandleTarget* owner) {
    list.AddListener(engine::Callback<>::FromCallable([this, name] { calls.push_back(name); }, owner));
  }
};

TEST(DevicePositionOptimizationAgent, PlacesNodesInScreenUnitsOfTheCamerasView) {
  struct Case {
    int w, h;
    engine::Vec3 cameraAt;
    bool scaleWithAxis;
    engine::Vec3 expected;  // where the entry at (1, -1) goes
  };
  // An entry is multiplied by half the view and added to the camera's x and y. At 1080x1920 half
  // the height is 16 and half the width 16 x 1080 / 1920 = 9, so (1, -1) goes to (9, -16). The
  // axis scale of 0.5 halves that to (4.5, -8), and a camera at (2, 3) moves it to (2 + 9, 3 - 16)
  // = (11, -13).
  const Case cases[] = {
      {1080, 1920, {0, 0, -10}, false, {9, -16, 0}},
      {1080, 1920, {0, 0, -10}, true, {4.5f, -8, 0}},
      {1080, 1920, {2, 3, -10}, false, {11, -13, 0}},
      {1920, 1080, {0, 0, -10}, false, {16.0f * (1920.0f / 1080.0f), -16, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.scaleWithAxis ? " scaled" : ""));
    LayoutRig rig(c.w, c.h, 16.0f, c.cameraAt);
    engine::SceneNode& corner = rig.Node("corner");
    engine::SceneNode& centre = rig.Node("centre");
    corner.SetPosition({5, 5, 5});
    auto& agent = rig.engine.CreateObject("Layout").AddComponent<DevicePositionOptimizationAgent>();
    // Setting fields after AddComponent is early enough here without a batch, because the agent
    // reads them on its first frame.
    agent.enableScaleWithAxis = c.scaleWithAxis;
    agent.scaledWithAxis = {0.5f, 0.5f};
    // The entry without a node stands in the middle, so that centre is placed only if the agent
    // skips it and goes on.
    agent.positionalObject = {{&corner, {1, -1}}, {nullptr, {0.5f, 0.5f}}, {&centre, {0, 0}}};
    EXPECT_EQ(corner.Position(), (engine::Vec3{5, 5, 5})) << "placed on the first frame";
    rig.engine.RunFrame();
    EXPECT_NEAR(corner.Position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(corner.Position().y, c.expected.y, 1e-4f);
    // The node's own depth of 5 is not kept, nor is the camera's -10 taken over.
    EXPECT_EQ(corner.Position().z, 0.0f);
    EXPECT_EQ(centre.Position(), (engine::Vec3{c.cameraAt.x, c.cameraAt.y, 0}));
  }
}

TEST(DevicePositionOptimizationAgent, MovesOneListedNodeWithoutTheAxisScaleOrItsEntry) {
  LayoutRig rig(1080, 1920);
  engine::SceneNode& listed = rig.Node("listed");
  engine::SceneNode& other = rig.Node("other");
  auto& agent = rig.engine.CreateObject("Layout").AddComponent<DevicePositionOptimizationAgent>();
  agent.enableScaleWithAxis = true;
  agent.scaledWithAxis = {0.5f, 0.5f};
  agent.positionalObject = {{&listed, {1, 1}}};
  rig.engine.RunFrame();
  // Placed by the first frame with the axis scale: 9 x 0.5 and 16 x 0.5.
  EXPECT_EQ(listed.Position(), (engine::Vec3{4.5f, 8, 0}));
  // A direct move leaves the axis scale out: -1 x 9 and 0.5 x 16 give (-9, 8), where the scale
  // would have given (-4.5, 4).
  agent.SetPositionOfObject(&listed, {-1, 0.5f});
  EXPECT_EQ(listed.Position(), (engine::Vec3{-9, 8, 0}));
  EXPECT_EQ(agent.positionalObject[0].position.x, 1.0f) << "the entry keeps its own position";
  // A node that is not in the list is ignored and stays at the origin.
  agent.SetPositionOfObject(&other, {1, 1});
  EXPECT_EQ(other.Position(), (engine::Vec3{0, 0, 0}));
}

TEST(DeviceScaleOptimizationAgent, SizesUIElementsAndScalesOtherNodesToTheView) {
  for (const bool landscape : {false, true}) {
    LayoutRig rig(landscape ? 1920 : 1080, landscape ? 1080 : 1920, 16.0f);
    engine::SceneNode& sprite = rig.Node("sprite");
    engine::SceneObject& panel = rig.engine.CreateObject("panel");
    // Having this component is what makes the agent set a size on the panel instead of a local
    // scale.
    engine::UIRect& rect = panel.AddComponent<engine::UIRect>();
    auto& agent = rig.engine.CreateObject("Layout").AddComponent<DeviceScaleOptimizationAgent>();
    agent.scalableObject = {{1.0f, &sprite}, {0.25f, &panel.Node()}, {1.0f, nullptr}};
    rig.engine.RunFrame();
    // The view is 2 x 16 = 32 high, and its width follows the screen: 18 in portrait, about 56.9
    // in landscape. The panel's factor of 0.25 turns the height into 8.
    const float wide = landscape ? 32.0f * 1920.0f / 1080.0f : 32.0f * 1080.0f / 1920.0f;
    EXPECT_NEAR(sprite.LocalScale().x, wide, 1e-4f) << "the whole view's width";
    EXPECT_EQ(sprite.LocalScale().y, 32.0f);
    EXPECT_EQ(sprite.LocalScale().z, 1.0f);
    EXPECT_NEAR(rect.Size().x, wide * 0.25f, 1e-4f);
    EXPECT_NEAR(rect.Size().y, 8.0f, 1e-4f);
    EXPECT_EQ(panel.Node().LocalScale(), engine::Vec3::One()) << "a UI element is sized, not scaled";
  }
}

TEST(DeviceLayout, AMissingProfileOrCameraIsLoggedAndNothingMoves) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  {
    // A size of 0 makes the rig leave out the camera, so the profile is found but there is no view
    // to measure by.
    LayoutRig rig(1080, 1920, 0.0f);
    engine::SceneNode& node = rig.Node("node");
    node.SetPosition({1, 2, 3});
    rig.engine.CreateObject("Position").AddComponent<DevicePositionOptimizationAgent>().positionalObject = {
        {&node, {1, 1}}};
    rig.engine.CreateObject("Scale").AddComponent<DeviceScaleOptimizationAgent>().scalableObject = {{1.0f, &node}};
    rig.engine.RunFrame();
    EXPECT_EQ(node.Position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(node.LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DevicePositionOptimizationAgent: there is no main camera"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "DeviceScaleOptimizationAgent: there is no main camera"));
  }
  // Drops the first block's warnings so that the counts below start from zero.
  log.Clear();
  {
    // A bare engine without a profile. The one in the first block went with its rig at the closing
    // brace, so no instance is left to be found.
    engine::Engine engine;
    engine::SceneNode& node = engine.CreateObject("node").Node();
    engine.CreateObject("Position").AddComponent<DevicePositionOptimizationAgent>().positionalObject = {
        {&node, {1, 1}}};
    engine.CreateObject("Scale").AddComponent<DeviceScaleOptimizationAgent>();
    auto& versions = engine.CreateObject("Versions").AddComponent<DifferentDeviceEvent>();
    // Gives the direct call below a set to work on, so an empty list cannot be what stops it.
    versions.deviceOptimizedEvent.resize(1);
    engine.RunFrame();
    versions.InvokeDeviceEvent();
    EXPECT_EQ(node.Position(), (engine::Vec3{0, 0, 0}));
    for (const char* who : {"DevicePositionOptimizationAgent", "DeviceScaleOptimizationAgent", "DifferentDeviceEvent"}) {
      // The two agents warn once, on their first frame. DifferentDeviceEvent warns there too and
      // again on the direct call, which makes two.
      EXPECT_EQ(log.Count(std::string(who) + ": there is no DeviceInfoManager"), std::string(who) == "DifferentDeviceEvent" ? 2 : 1)
          << who;
    }
  }
  engine::Log::SetConsoleEnabled(true);
}

TEST(DifferentDeviceEvent, ShowsTheVersionOfTheDeviceClassAndCallsItsEvent) {
  // 9:16 phone, a set with only the 3:2 and the 16:9 versions.
  {
    LayoutRig rig(1080, 1920);
    engine::SceneObject& v3x2 = rig.Version("3x2");
    engine::SceneObject& v16x9 = rig.Version("16x9");
    // Both versions start in the wrong state, the matching one hidden and the other showing, so
    // the component has to change both.
    v16x9.SetActive(false);
    auto& versions = rig.engine.CreateObject("Versions").AddComponent<DifferentDeviceEvent>();
    versions.deviceOptimizedObject.resize(1);
    DeviceOptimizedObject& set = versions.deviceOptimizedObject[0];
    set.objectWith3x2 = &v3x2;
    set.objectWith16x9 = &v16x9;
    // Listens on every device index, so that a call to a wrong event would show up in the list as
    // well.
    for (int d = 0; d < DeviceOptimizedObject::kDeviceCount; ++d) rig.Note(set.EventOf(d), std::to_string(d), &versions);
    rig.engine.RunFrame();
    // 1920 / 1080 is 1.778, which is the 9:16 class, and index 2 stands for its 16x9 version.
    EXPECT_EQ(versions.m_DeviceIndex, 2);
    EXPECT_TRUE(v16x9.ActiveSelf());
    EXPECT_FALSE(v3x2.ActiveSelf());
    EXPECT_EQ(rig.calls, std::vector<std::string>{"2"});
  }
  // 10:17 device, a set without its 17:10 version: the event, and the first assigned version shown
  // without hiding the others.
  {
    // 1020 / 600 is 1.7, within the 10:17 class.
    LayoutRig rig(600, 1020);
    engine::SceneObject& v4x3 = rig.Version("4x3");
    engine::SceneObject& v16x10 = rig.Version("16x10");
    // Hidden at first, so that it can be seen to be switched on as the fallback; 16x10 keeps its
    // active state.
    v4x3.SetActive(false);
    auto& versions = rig.engine.CreateObject("Versions").AddComponent<DifferentDeviceEvent>();
    versions.deviceOptimizedObject.resize(1);
    DeviceOptimizedObject& set = versions.deviceOptimizedObject[0];
    set.objectWith4x3 = &v4x3;
    set.objectWith16x10 = &v16x10;
    rig.Note(set.OnAndroid10x17DevicesEvent, "17x10", &versions);
    rig.engine.RunFrame();
    EXPECT_EQ(versions.m_DeviceIndex, 5);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"17x10"});
    EXPECT_TRUE(v4x3.ActiveSelf());
    EXPECT_TRUE(v16x10.ActiveSelf());
  }
}

TEST(DifferentDeviceEvent, BelowEveryClassTheObjectsActAsThreeByTwoAndTheEventsStayQuiet) {
  LayoutRig rig(1536, 2048);
  engine::SceneObject& v3x2 = rig.Version("3x2");
  engine::SceneObject& v16x9 = rig.Version("16x9");
  auto& versions = rig.engine.CreateObject("Versions").AddComponent<DifferentDeviceEvent>();
  // Keeps the first frame from choosing versions or calling events, so the effects below come from
  // the explicit calls alone.
  versions.DisabledTriggerOnStart = true;
  versions.deviceOptimizedObject.resize(1);
  versions.deviceOptimizedObject[0].objectWith3x2 = &v3x2;
  versions.deviceOptimizedObject[0].objectWith16x9 = &v16x9;
  versions.deviceOptimizedEvent.resize(2);
  for (int d = 0; d < DeviceOptimizedObject::kDeviceCount; ++d) {
    // The letter tells the set and the digit the device index, so the list shows which sets were
    // called and in what order.
    rig.Note(versions.deviceOptimizedEvent[0].EventOf(d), "a" + std::to_string(d), &versions);
    rig.Note(versions.deviceOptimizedEvent[1].EventOf(d), "b" + std::to_string(d), &versions);
  }
  rig.engine.RunFrame();
  EXPECT_TRUE(v16x9.ActiveSelf()) << "switched off on start";
  versions.EnableDeviceObjects();
  EXPECT_TRUE(v3x2.ActiveSelf());
  // The 3x2 object was active from the start, so hiding this one is the visible proof that the
  // choice was made.
  EXPECT_FALSE(v16x9.ActiveSelf());
  versions.InvokeDeviceEvent();
  // With an index only that one set is asked; without one the call goes through the whole list.
  versions.InvokeDeviceEvent(1);
  EXPECT_TRUE(rig.calls.empty());

  // On a 9:16 screen, measured again, the event-only sets are called in order.
  rig.engine.Service<engine::Input>()->SetScreenSize(1080, 1920);
  // The new size alone would leave the profile without a class. The component reads the class at
  // the time of the call, so it needs no refresh of its own.
  DeviceInfoManager::Instance->ReCalculateDeviceInfo();
  versions.InvokeDeviceEvent();
  EXPECT_EQ(rig.calls, (std::vector<std::string>{"a2", "b2"}));
  EXPECT_EQ(versions.m_DeviceIndex, 2);
}

TEST(DifferentDeviceEvent, AnEventSetIndexOutsideTheListIsLoggedAndDropped) {
  engine::Log::SetConsoleEnabled(false);
  engine::LogCapture log;
  LayoutRig rig(600, 1020);
  auto& versions = rig.engine.CreateObject("Versions").AddComponent<DifferentDeviceEvent>();
  // Otherwise the first frame would call set 0 itself, and the list would not be empty after the
  // dropped requests.
  versions.DisabledTriggerOnStart = true;
  versions.deviceOptimizedEvent.resize(1);
  rig.Note(versions.deviceOptimizedEvent[0].OnAndroid10x17DevicesEvent, "17x10", &versions);
  rig.engine.RunFrame();
  // With one set only index 0 is valid: 1 is the first past the end, -1 lies below the range and 7
  // well beyond it.
  for (const int index : {1, -1, 7}) versions.InvokeDeviceEvent(index);
  EXPECT_TRUE(rig.calls.empty());
  // This screen's class would give 5, so the 0 shows that the index is checked before a device is
  // chosen.
  EXPECT_EQ(versions.m_DeviceIndex, 0) << "a dropped request chooses nothing";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "DifferentDeviceEvent.InvokeDeviceEvent: there is no event set at index 1 (1 sets)"));
  EXPECT_EQ(log.Count("DifferentDeviceEvent.InvokeDeviceEvent: there is no event set at index"), 3);
  // The same call with a valid index goes through, so the dropped requests have left the component
  // usable.
  versions.InvokeDeviceEvent(0);
  EXPECT_EQ(rig.calls, std::vector<std::string>{"17x10"});
  EXPECT_EQ(versions.m_DeviceIndex, 5);
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
