#pragma once
// A person's hand for window tests: the autopilot decides, as a player would from the screen (it
// drags the view until the crosshair rests on an enemy, then holds), and the hand carries its moves
// to the window as platform input, so the window gets nothing else. Two hands: the real mouse through
// xdotool, and a touch screen's finger as SDL finger events.
//
//   XdotoolHand hand;
//   script.WaitUntil("an enemy is hit", [&](WindowSession& s) { hand.Play(s); return ...; }, patience);

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/math/Vec2.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "game/NPCMoveTowards.h"

namespace app::test {

// A touch screen's finger, as SDL reports it: a fraction of the window from its top left.
inline void PushFinger(engine::WindowSession& s, Uint32 type, SDL_FingerID finger, engine::Vec2 screen) {
  const engine::WindowPixels& p = s.Pixels();
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = screen.x / static_cast<float>(p.drawableWidth);
  e.tfinger.y = 1.0f - screen.y / static_cast<float>(p.drawableHeight);
  e.tfinger.pressure = 1.0f;
  e.tfinger.windowID = SDL_GetWindowID(s.Window().Window());
  EXPECT_EQ(SDL_PushEvent(&e), 1);
}

// True once any enemy of the level has taken a hit.
inline bool AnEnemyIsHurt(engine::Engine& engine) {
  std::vector<NPCMoveTowards*> enemies;
  engine.FindComponents(enemies);
  for (const NPCMoveTowards* e : enemies) {
    if (e->deductHealthValue < e->totalHealth) return true;
  }
  return false;
}

class PilotHand {
 public:
  virtual ~PilotHand() = default;

  void Play(engine::WindowSession& s) {
    if (!pilot_) {
      pilot_ = std::make_unique<Autopilot>(s.GetEngine());
      pilot_->SceneChanged();
    }
    pilot_->Drive(s.GetEngine().GetTime().FrameCount(), mind_);
    const engine::Vec2 at = mind_.Position();
    if (mind_.IsDown() != down_) {
      mind_.IsDown() ? Down(s, at) : Up(s, at);
      down_ = mind_.IsDown();
      at_ = at;
    } else if (down_ && (std::fabs(at.x - at_.x) >= 1.0f || std::fabs(at.y - at_.y) >= 1.0f)) {
      MoveTo(s, at);
      at_ = at;
    }
  }
  void Lift(engine::WindowSession& s) {
    if (down_) Up(s, at_);
    down_ = false;
  }

 protected:
  virtual void Down(engine::WindowSession& s, engine::Vec2 at) = 0;
  virtual void MoveTo(engine::WindowSession& s, engine::Vec2 at) = 0;
  virtual void Up(engine::WindowSession& s, engine::Vec2 at) = 0;

 private:
  std::unique_ptr<Autopilot> pilot_;
  engine::PointerTouchSource mind_;  // where the hand means to be; never read by the engine
  bool down_ = false;
  engine::Vec2 at_;
};

// The real mouse: moves go to the X server, which sends the window its own events.
class XdotoolHand final : public PilotHand {
 protected:
  void Down(engine::WindowSession& s, engine::Vec2 at) override {
    engine::test::xdo::MouseTo(s, at);
    engine::test::xdo::MouseDown();
  }
  void MoveTo(engine::WindowSession& s, engine::Vec2 at) override { engine::test::xdo::MouseTo(s, at); }
  void Up(engine::WindowSession&, engine::Vec2) override { engine::test::xdo::MouseUp(); }
};

// One finger of a touch screen, by its device id.
class FingerHand final : public PilotHand {
 public:
  explicit FingerHand(SDL_FingerID finger) : finger_(finger) {}

 protected:
  void Down(engine::WindowSession& s, engine::Vec2 at) override { PushFinger(s, SDL_FINGERDOWN, finger_, at); }
  void MoveTo(engine::WindowSession& s, engine::Vec2 at) override { PushFinger(s, SDL_FINGERMOTION, finger_, at); }
  void Up(engine::WindowSession& s, engine::Vec2 at) override { PushFinger(s, SDL_FINGERUP, finger_, at); }

 private:
  SDL_FingerID finger_;
};

}  // namespace app::test
