/*
 * Spins a node about the world's up axis and logs its yaw from an endless routine started on the
 * first frame; a static registration ties the component to its name.
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/FrameRoutine.h"

namespace app {
namespace {

class DemoSpinner final : public engine::ComponentOf<DemoSpinner> {
 public:
  float degreesPerSecond = 90.0f;

  void OnFirstFrame() override { StartRoutine(Report()); }
  void OnUpdate() override {
    // Scaled by frame time, so the speed does not depend on the frame rate: at 90 degrees per
    // second a 0.02 s frame turns 1.8 degrees.
    Node().RotateAroundWorldAxis(engine::Vec3::Up(), degreesPerSecond * GetEngine().GetTime().Delta());
  }

 private:
  engine::FrameRoutine Report() {
    for (int second = 1;; ++second) {
      co_await engine::WaitSeconds{1.0};
      const engine::Vec3 e = Node().EulerAngles();
      // Adding a half before the cast rounds to the nearest degree: 89.6 prints as 90, not 89.
      engine::Log::Info("demo: " + std::to_string(second) + " s, spinner yaw " + std::to_string(static_cast<int>(e.y + 0.5f)));
    }
  }
};

const engine::RegisterComponent<DemoSpinner> kDemoSpinnerType{"DemoSpinner", [](auto& t) {
  t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond,
      "Spin about the world's up axis, degrees per second of game time");
}};

}  // namespace

}  // namespace app
