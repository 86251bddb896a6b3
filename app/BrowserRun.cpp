#include "app/BrowserRun.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/RunSession.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/WebStorageSync.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/window/WindowSession.h"
#include "game/Gameplay.h"
#include "game/LevelManager.h"
#include "game/NPCMoveTowards.h"
#include "game/UIManager.h"

namespace app {
namespace {

// What the page's test reads (boxing_test_state). The advice is the autopilot's pointer, steered
// each frame while the test asks for it, which the test carries out with real touch events. Once
// handed over, the autopilot plays on through the window's mouse itself, as `--window --autoplay`.
struct TestProbe {
  bool advise = false;
  bool handedOver = false;
  std::unique_ptr<Autopilot> pilot;
  engine::PointerTouchSource mind;
  std::string json;
};

// The run outlives main: the browser calls Frame after main has returned.
struct BrowserRun {
  std::unique_ptr<RunSession> run;
  engine::WindowSession* window = nullptr;
  TestProbe probe;
};

BrowserRun* gRun = nullptr;

void Advise(engine::WindowSession& session) {
  TestProbe& p = gRun->probe;
  if (!p.advise || p.handedOver) return;
  if (!p.pilot) {
    p.pilot = std::make_unique<Autopilot>(session.GetEngine());
    p.pilot->SceneChanged();
  }
  p.pilot->Drive(session.GetEngine().GetTime().FrameCount(), p.mind);
}

void Frame(void*) {
  if (gRun->run->Step()) return;
  const int code = gRun->run->Finish();
  emscripten_cancel_main_loop();
  delete gRun;
  gRun = nullptr;
  engine::web::RequestStorageSync();
  emscripten_force_exit(code);
}

void AddPoint(std::string& out, const char* name, engine::Vec2 p) {
  out += std::string(",\"") + name + "\":[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
}

engine::Vec2 CentreOf(engine::Component& c) {
  const engine::UIRect* rect = c.Object().GetComponent<engine::UIRect>();
  return rect ? rect->ScreenRect().Center() : engine::Vec2{};
}

}  // namespace

int RunInBrowser(const RunOptions& options) {
  gRun = new BrowserRun;
  RunExtras extras;
  extras.onWindowFrame = [](engine::WindowSession& session) {
    gRun->window = &session;
    Advise(session);
  };
  gRun->run = std::make_unique<RunSession>(options, std::move(extras));
  if (const std::optional<int> refused = gRun->run->Start()) {
    delete gRun;
    gRun = nullptr;
    return *refused;
  }
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, true);
  return 0;  // not reached: the simulated infinite loop leaves main by an exception
}

}  // namespace app

// The page calls these (web/module.pre.js).
extern "C" {

// The page was hidden (another tab or app, the phone locked) or shown again. Hidden pauses the game
// as minimising does on the desktop, which commits the settings store; the data folder is then
// copied to IndexedDB in case the page is closed next.
EMSCRIPTEN_KEEPALIVE void boxing_page_hidden(int hidden) {
  if (!app::gRun) return;
  if (app::gRun->window) app::gRun->window->SetHidden(hidden != 0);
  if (hidden) {
    engine::CurrentSettings().Commit();
    engine::web::RequestStorageSync();
  }
}

// For the page's test only: the state it checks, as JSON. Screen points are engine pixels (origin
// bottom-left) of a screen `screen` wide and high. mode 1 steers the autopilot's advice from the
// next frame on (`pointer`, `down`); mode 2 hands the rest of the run to the autopilot.
EMSCRIPTEN_KEEPALIVE const char* boxing_test_state(int mode) {
  static std::string empty = "{}";
  if (!app::gRun || !app::gRun->window) return empty.c_str();
  app::TestProbe& p = app::gRun->probe;
  engine::WindowSession& w = *app::gRun->window;
  if (mode == 1 && !p.advise) p.pilot.reset();
  p.advise = mode == 1;
  if (mode == 2 && !p.handedOver && w.Mouse()) {
    p.handedOver = true;
    p.pilot = std::make_unique<app::Autopilot>(w.GetEngine());
    p.pilot->SceneChanged();
    w.Mouse()->SetDriver([pilot = p.pilot.get()](uint64_t frame, engine::PointerTouchSource& pointer) {
      pilot->Drive(frame, pointer);
    });
  }
  engine::Engine& engine = w.GetEngine();
  std::string& s = p.json;
  s = "{\"frame\":" + std::to_string(engine.GetTime().FrameCount());
  s += ",\"windowFrames\":" + std::to_string(w.Frames());
  s += ",\"seconds\":" + std::to_string(w.Seconds());
  s += ",\"scene\":\"" + engine.Scenes().ActiveSceneName() + "\"";
  s += ",\"storedLevel\":" + std::to_string(LevelManager::ReadStoredLevel(LevelManager::kSceneLevelKey));
  s += ",\"screen\":[" + std::to_string(w.Pixels().drawableWidth) + "," + std::to_string(w.Pixels().drawableHeight) + "]";
  s += std::string(",\"paused\":") + (w.Paused() ? "true" : "false");
  s += ",\"touches\":" + std::to_string(engine.Service<engine::Input>()->TouchCount());
  s += std::string(",\"syncing\":") + (engine::web::StorageSyncPending() ? "true" : "false");
  UIManager* hud = UIManager::Instance();
  engine::UIButton* start = hud ? hud->tapButton.Get() : nullptr;
  if (start && start->Object().ActiveInHierarchy()) app::AddPoint(s, "start", app::CentreOf(*start));
  if (Gameplay* g = Gameplay::Instance.Get()) {
    s += std::string(",\"tutorial\":") + (g->isTutGoing ? "true" : "false");
    if (engine::OnScreenJoystick* stick = g->variableJoystick.Get()) app::AddPoint(s, "stick", app::CentreOf(*stick));
  }
  std::vector<NPCMoveTowards*> enemies;
  engine.FindComponents(enemies);
  s += ",\"enemies\":[";
  for (size_t i = 0; i < enemies.size(); ++i) {
    s += (i ? "," : "") + std::string("{\"health\":") + std::to_string(enemies[i]->deductHealthValue) +
         ",\"total\":" + std::to_string(enemies[i]->totalHealth) + "}";
  }
  s += "]";
  if (p.advise) {
    app::AddPoint(s, "pointer", p.mind.Position());
    s += std::string(",\"down\":") + (p.mind.IsDown() ? "true" : "false");
  }
  s += "}";
  return s.c_str();
}

}  // extern "C"

#else

namespace app {

int RunInBrowser(const RunOptions&) { return 1; }

}  // namespace app

#endif
