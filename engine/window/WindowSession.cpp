/*
 * Runs an engine inside a desktop or browser window: it opens the window, turns window events into
 * touches, pauses and key commands, and steps frame after frame until something asks to quit. Open
 * must succeed first, since it sets the attached flag that Begin, Step, End and Detach test. Each
 * Step handles events, refreshes size and pacing, runs an engine frame unless paused, draws the
 * scene with the UI over it, then presents and waits. The pixel sizes, the pacing and the timings
 * are shared by these stages, and Detach takes back what Open hooked into the engine.
 */
#include "engine/window/WindowSession.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/DebugPanels.h"
#include "engine/window/GlTarget.h"
#include "engine/window/NativeWindow.h"
#include "engine/window/Overlay.h"
#include "engine/window/PacedClock.h"

namespace engine {

namespace {

// SDL falls back to its offscreen driver when no display answers; a window nobody can see would
// then run until killed. That driver is only for a run that asked for it.
bool VideoHasDisplay(bool allowOffscreen, std::string& error) {
  // SDL video is started only to see which driver it picks, then stopped again before the real
  // window opens. SDL counts subsystem starts, so each successful start here needs its own quit.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // The hint may be a list, so a substring match is enough: with "x11,offscreen" and SDL settling
  // on "offscreen", the driver counts as chosen and the window may open.
  const bool chosen = allowOffscreen || (hint && !driver.empty() && std::string(hint).find(driver) != std::string::npos);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !chosen) {
    error = "cannot open a window: no display (DISPLAY is not set or its server does not answer); "
            "SDL_VIDEODRIVER=offscreen runs without one";
    return false;
  }
  return true;
}

}  // namespace

// The probe is given the same steady clock that DrawFrame and Step measure with, so engine phases
// and drawing phases add up on one time scale.
WindowSession::WindowSession(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)), probe_(&PacedClock::SteadyNow) {
  showTimes_ = options_.showFrameTimes;
}

WindowSession::~WindowSession() { Detach(); }

uint64_t WindowSession::NativeWindowId() const { return X11WindowId(window_.Window()); }

// Seconds since Begin; a negative start_ means Begin has not run yet, and the answer is then 0.
double WindowSession::Seconds() const { return start_ < 0.0 ? 0.0 : PacedClock::SteadyNow() - start_; }

// A false return leaves the session unattached: Begin then refuses, Run returns 1 and Detach does
// nothing. The steps that can fail come before the engine is touched, so a failed window leaves no
// hooks in it.
bool WindowSession::Open(std::string& error) {
  GlWindowSettings settings;
  settings.title = options_.title;
  settings.x = options_.x;
  settings.y = options_.y;
  settings.resizable = options_.resizable;
  settings.fontPath = options_.fontPath;
  settings.width = options_.width;
  settings.height = options_.height;
  // One missing dimension is enough to ask for a fitted size: 800 by 0 takes this path just as 0
  // by 0 does.
  if (settings.width <= 0 || settings.height <= 0) {
    // The desktop's size is known once SDL's video is up; GlWindow starts it, so ask it here too.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return false;
    }
    const Vec2Int screen = Input::ScreenSizeOf(engine_);
    GlWindow::FitToDesktop(screen.x, screen.y, settings.width, settings.height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (!VideoHasDisplay(options_.allowOffscreen, error)) return false;
  if (!window_.Open(settings, error)) return false;
  if (!scene_.Init(error)) return false;
  scene_.SetLighting(options_.lighting);
  ui_.SetFonts(window_.LabelFonts());
  ui_.SetTextures(&scene_.Textures());
  overlaySink_.SetFont(window_.LabelFont());

  // Join the engine.
  input_ = &Input::Install(engine_);
  TouchSource* existing = input_->Source();
  // The options' touch source wins over their mouse, and both win over a source the input already
  // has. Only the branch that installs ownTouches_ sets ownSource_, which tells Detach that the
  // input's source is its to remove.
  if (options_.touches) {
    touches_ = options_.touches;
    mouse_ = &touches_->Mouse();
  } else if (options_.mouse) {
    mouse_ = options_.mouse;
  } else if (!existing) {
    input_->SetSource(&ownTouches_);
    touches_ = &ownTouches_;
    mouse_ = &ownTouches_.Mouse();
    ownSource_ = true;
  } else if (auto* pointer = dynamic_cast<PointerTouchSource*>(existing)) {
    // Only the mouse is driven on this path; touches_ is not set, so finger events are dropped.
    mouse_ = pointer;
  } else {
    Log::Info("Window: the input reads its own touch source; the mouse is not used");
  }
  Overlay::Of(engine_).SetSink(&overlaySink_);
  engine_.SetOverlayEnabled(true);
  engine_.AddSystem(probe_);
  reloader_ = std::make_unique<SceneReloader>(engine_, options_.assets);
  if (options_.reloadOnSave) {
    std::filesystem::path folder = options_.watchFolder;
    if (folder.empty()) folder = (options_.assets ? *options_.assets : AssetDatabase::Instance()).Root();
    if (!folder.empty()) {
      watch_ = std::make_unique<FolderWatch>(folder);
      // A watch that could not start is thrown away, so ReloadOnSave needs only its null test to
      // cover both this and a disabled option.
      if (!watch_->Watching()) watch_.reset();
    }
  }
  attached_ = true;
  // Sound is optional: a failure is logged and the window still opens.
  if (std::string soundError; !sound_.Open(engine_, soundError)) Log::Info("Window: no sound: " + soundError);
  // Gives the input and the overlay sink their pixel size before onStart or the first frame can
  // read it.
  UpdateScreenSize();
  return true;
}

// Runs from End and again from the destructor; the attached flag makes the second call harmless.
void WindowSession::Detach() {
  if (!attached_) return;
  attached_ = false;
  sound_.Close();
  engine_.RemoveSystem(probe_);
  engine_.SetOverlayEnabled(false);
  // The sink and the touch source are members of this session, so the engine must not keep
  // pointers to them afterwards. Each is cleared only if it is still ours, so one installed later
  // by someone else stays.
  if (Overlay* overlay = engine_.Service<Overlay>(); overlay && overlay->Sink() == &overlaySink_) overlay->SetSink(nullptr);
  if (ownSource_ && input_ && input_->Source() == &ownTouches_) input_->SetSource(nullptr);
  watch_.reset();
  reloader_.reset();
}

// Repeating the current state does nothing, so the engine hears one notification per real change.
// On resuming, the clock restarts before the engine is told, so the time spent paused is already
// dropped by then.
void WindowSession::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    // Touches held when the game stops would end, much later, on a different screen.
    CancelTouches();
  } else {
    pausedByHiding_ = false;
    if (options_.clock) options_.clock->Restart();
  }
  engine_.NotifyPause(paused);
}

// Only a pause caused by hiding is undone by showing the window again. If the player pauses with
// Escape and then minimises, pausedByHiding_ stays false and restoring leaves the game paused.
void WindowSession::SetHidden(bool hidden) {
  if (hidden && !paused_) {
    SetPaused(true);
    pausedByHiding_ = true;
  } else if (!hidden && pausedByHiding_) {
    SetPaused(false);
  }
}

void WindowSession::UpdateScreenSize() {
  WindowPixels p;
  window_.WindowSize(p.windowWidth, p.windowHeight);
  window_.DrawableSize(p.drawableWidth, p.drawableHeight);
  // The last usable size is kept while there is nothing to draw on, so the game never sees a
  // screen of zero pixels.
  if (p.drawableWidth <= 0 || p.drawableHeight <= 0) return;  // minimised
  const bool changed = p.drawableWidth != pixels_.drawableWidth || p.drawableHeight != pixels_.drawableHeight;
  pixels_ = p;
  overlaySink_.SetPixels(p);
  // The input's own size is compared too, so a size set elsewhere is brought back to the window's
  // even when the window itself did not change.
  if (changed || input_->ScreenWidth() != p.drawableWidth || input_->ScreenHeight() != p.drawableHeight) {
    input_->SetScreenSize(p.drawableWidth, p.drawableHeight);
  }
}

void WindowSession::UpdatePacing() {
  const Time& time = engine_.GetTime();
  // The swap interval is touched only when the game changes its frame rate or vsync setting.
  // pacingChosen_ forces the first pass, when the remembered values have not come from the engine
  // yet.
  if (pacingChosen_ && time.TargetFrameRate() == pacingRate_ && time.VSyncCount() == pacingVsync_) return;
  pacingChosen_ = true;
  pacingRate_ = time.TargetFrameRate();
  pacingVsync_ = time.VSyncCount();
#ifdef __EMSCRIPTEN__
  pacing_ = ChooseBrowserFramePacing(pacingRate_, pacingVsync_);
  window_.SetSwapInterval(pacing_.swapInterval);  // sets the browser's main loop timing
#else
  FramePacing wanted = ChooseFramePacing(pacingRate_, pacingVsync_, true);
  // A driver may refuse vsync; the pacing is then chosen again as if there were none, and Step's
  // wait has to hold the frame rate.
  if (wanted.swapInterval > 0 && !window_.SetSwapInterval(wanted.swapInterval)) {
    wanted = ChooseFramePacing(pacingRate_, pacingVsync_, false);
  }
  if (wanted.swapInterval == 0) window_.SetSwapInterval(0);
  pacing_ = wanted;
#endif
}

void WindowSession::HandleKey(int key) {
  switch (key) {
    case SDLK_ESCAPE: SetPaused(!paused_); break;
    case SDLK_F1: showTimes_ = !showTimes_; break;
    case SDLK_F5: ReloadScene(); break;
    case SDLK_F6: SimulateAbsence(); break;
    default: break;
  }
}

void WindowSession::SimulateAbsence() {
  Application* app = Application::Of(engine_);
  if (!app) {
    Log::Info("Window: no application clock to move; F6 does nothing");
    return;
  }
  Log::Info("Window: simulated absence of " + std::to_string(options_.simulatedAbsence.count()) + " minutes");
  // The clock jumps between the two focus calls, so code that notes the time on losing focus and
  // compares it on return sees the whole absence, 120 minutes by default.
  engine_.NotifyFocus(false);
  app->JumpWallClock(options_.simulatedAbsence);
  engine_.NotifyFocus(true);
}

void WindowSession::HandleEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  // Presses and moves of the mouse are ignored while paused; releases below do not test this.
  const bool takeInput = !paused_ && mouse_;
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(window_.Window())) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button or finger may be lifted over another window, where no release would reach
          // this one, so held touches end here.
          CancelTouches();
          engine_.NotifyFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.NotifyFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: SetHidden(true); break;
        case SDL_WINDOWEVENT_RESTORED: SetHidden(false); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped, or holding Escape would flip the pause on and off.
      if (!e.key.repeat) HandleKey(e.key.keysym.sym);
      break;
    // The mouse stands for the first finger; touch screens' own mouse emulation is left out, their
    // fingers come as finger events.
    case SDL_MOUSEBUTTONDOWN:
      if (takeInput && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouse_->PointerDown(pixels_.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (mouse_ && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        mouse_->MoveTo(pixels_.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        mouse_->PointerUp();
      }
      break;
    case SDL_MOUSEMOTION:
      if (takeInput && e.motion.which != SDL_TOUCH_MOUSEID) {
        mouse_->MoveTo(pixels_.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      break;
    // Every finger of a touch screen, by its device id, scaled from the window's fractions.
    case SDL_FINGERDOWN:
      if (!paused_ && touches_) touches_->FingerDown(e.tfinger.fingerId, pixels_.FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (touches_) touches_->FingerMove(e.tfinger.fingerId, pixels_.FromNormalized(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (touches_) {
        // The lift carries its own position, so the finger is moved there first and the touch ends
        // where it really left the screen.
        touches_->FingerMove(e.tfinger.fingerId, pixels_.FromNormalized(e.tfinger.x, e.tfinger.y));
        touches_->FingerUp(e.tfinger.fingerId);
      }
      break;
    default: break;
  }
}

void WindowSession::CancelTouches() {
  if (touches_) {
    touches_->CancelAll();
  } else if (mouse_) {
    mouse_->Cancel();
  }
}

void WindowSession::KeepProbeLast() {
  // Systems installed since the last frame (an animation system with the first animator of a new
  // scene) would come after the probe and escape its marks.
  engine_.RemoveSystem(probe_);
  engine_.AddSystem(probe_);
}

void WindowSession::ReloadOnSave() {
  if (!watch_) return;
  // An editor may write several files, or one file in steps: reload once they have settled.
  constexpr double kSettleSeconds = 0.2;
  // Every new save pushes the reload back: saves at 3.0 s and 3.1 s give one reload at 3.3 s. A
  // negative reloadDue_ means none is waiting.
  if (watch_->TakeSaved(saved_)) reloadDue_ = Seconds() + kSettleSeconds;
  if (reloadDue_ < 0.0 || Seconds() < reloadDue_) return;
  std::string files;
  // An empty name stands for a change too broad to list, so "a.json" and an empty entry are logged
  // as "a.json, many files".
  for (const std::string& file : saved_) files += (files.empty() ? "" : ", ") + (file.empty() ? "many files" : file);
  Log::Info("Saved: " + files);
  saved_.clear();
  reloadDue_ = -1.0;
  ReloadScene();
}

void WindowSession::RunEngineFrame() {
  KeepProbeLast();
  probe_.BeginFrame();
  engine_.RunFrame();
  probe_.EndFrame(timings_);
}

// Runs while paused too, redrawing the scene as it stands. ImGui::Render closes the ImGui frame
// that Step opened, so this must be reached once for each one opened.
void WindowSession::DrawFrame() {
  double t = PacedClock::SteadyNow();
  scene_.Draw(engine_, pixels_.drawableWidth, pixels_.drawableHeight);
  double now = PacedClock::SteadyNow();
  timings_.Add(FramePhase::DrawScene, now - t);
  t = now;
  if (UiSystem* ui = engine_.Service<UiSystem>()) ui_.Draw(*ui, pixels_);
  if (showTimes_) {
    PanelStatus status;
    status.screenWidth = pixels_.drawableWidth;
    status.screenHeight = pixels_.drawableHeight;
    status.swapInterval = pacing_.swapInterval;
    status.minFrameSeconds = pacing_.minFrameSeconds;
    status.paused = paused_;
    DrawFrameTimesPanel(engine_, timings_, scene_, status);
  }
  if (reloader_->HasError()) DrawSceneErrorBanner(reloader_->Error());
  if (paused_) DrawPausedBanner();
  ImGui::Render();
  glViewport(0, 0, pixels_.drawableWidth, pixels_.drawableHeight);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  timings_.Add(FramePhase::DrawUi, PacedClock::SteadyNow() - t);
}

void WindowSession::TakeScreenshot(const std::filesystem::path& path) {
  lastImage_ = ReadBackBuffer(pixels_.drawableWidth, pixels_.drawableHeight);
  std::string error;
  if (SavePng(lastImage_, path, error)) {
    lastScreenshot_ = path;
    Log::Info("Screenshot saved: " + path.string());
  } else {
    Log::Error("Screenshot not saved: " + error);
  }
}

int WindowSession::Run() {
  if (!Begin()) return 1;
  while (Step()) {
  }
  return End();
}

bool WindowSession::Begin() {
  if (!attached_) return false;
  if (options_.onStart) options_.onStart(*this);
  start_ = PacedClock::SteadyNow();
  return true;
}

bool WindowSession::Step() {
  if (quit_ || !attached_) return false;
  const double frameStart = PacedClock::SteadyNow();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  // Leaves before an ImGui frame is opened, so none is left half done.
  if (quit_) return false;
  UpdateScreenSize();
  UpdatePacing();

  // The ImGui frame is open while the engine's frame runs: components' overlay hooks draw into it.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ReloadOnSave();
  if (!paused_) RunEngineFrame();
  DrawFrame();

  const double seconds = Seconds();
  // Screenshots read the back buffer, whose contents are undefined after a swap, so they come
  // after drawing and before Swap.
  if (!screenshotRequest_.empty()) {
    TakeScreenshot(screenshotRequest_);
    screenshotRequest_.clear();
  }
  if (!options_.screenshotPath.empty() && !screenshotTaken_ && seconds >= options_.screenshotAfterSeconds) {
    // Set before the attempt, so a failed save is logged once and not tried again every frame.
    screenshotTaken_ = true;
    TakeScreenshot(options_.screenshotPath);
  }
  const double presentStart = PacedClock::SteadyNow();
  window_.Swap();
#ifndef __EMSCRIPTEN__
  // In a browser the page's animation frames pace the loop; a sleep there would stall the page.
  const double wait = FrameWaitSeconds(pacing_, frameStart, PacedClock::SteadyNow());
  if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
  // The Present phase covers the swap and the sleep together, so time spent waiting for the frame
  // rate shows up there.
  const double frameEnd = PacedClock::SteadyNow();
  timings_.Add(FramePhase::Present, frameEnd - presentStart);
  timings_.EndFrame(frameEnd - frameStart);
  ++frames_;

  // The callback comes before the quit checks, so a quit it requests from the engine ends the loop
  // in this same step.
  if (options_.onFrame) options_.onFrame(*this);
  if (engine_.QuitRequested()) quit_ = true;
  if (options_.quitAfterSeconds > 0.0 && Seconds() >= options_.quitAfterSeconds) quit_ = true;
  return !quit_;
}

int WindowSession::End() {
  if (!attached_) return 1;
  quit_ = true;
  // The engine hears of the quit while sound, input and overlay are still attached; Detach comes
  // after. A second call finds the session detached and returns 1.
  engine_.NotifyQuit();
  Detach();
  return 0;
}

}  // namespace engine
