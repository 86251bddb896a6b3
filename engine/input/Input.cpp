/*
 * Holds the current frame's touches and derives from them one pointer that follows a single
 * finger. ReadInput sets the last list aside, polls the source, works out each touch's movement
 * and only then updates the pointer, which copies that movement. GetAxis scales the result.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

Input::Input(Engine& engine) : engine_(&engine) {
  touches_.reserve(16);
  previous_.reserve(16);
}

Input& Input::Install(Engine& engine) {
  if (Input* existing = engine.Service<Input>()) return *existing;
  Input& input = engine.InstallService(std::make_unique<Input>(engine));
  engine.AddSystem(input);
  return input;
}

Vec2Int Input::ScreenSizeOf(const Engine& engine) {
  if (const Input* input = engine.Service<Input>()) return {input->ScreenWidth(), input->ScreenHeight()};
  return {kDefaultScreenWidth, kDefaultScreenHeight};
}

void Input::SetSource(TouchSource* source) {
  source_ = source;
  // Passing the owned source again keeps it; another one, or null, destroys it.
  if (ownedSource_.get() != source) ownedSource_.reset();
}

void Input::ReadInput() {
  // Swapping reuses both buffers, so a frame allocates only when the list outgrows them.
  previous_.swap(touches_);
  touches_.clear();
  if (source_) source_->Poll(engine_->GetTime().FrameCount(), touches_);
  // Deltas come from the finger's previous frame, whatever the source says.
  for (Touch& t : touches_) {
    t.deltaPosition = Vec2::Zero();
    if (t.phase == TouchPhase::Began) continue;
    for (const Touch& p : previous_) {
      // A previous touch that was already up belongs to an earlier press, so it gives no movement.
      if (p.index == t.index && !p.IsUp()) {
        t.deltaPosition = t.position - p.position;
        break;
      }
    }
  }
  UpdatePointer();
}

void Input::UpdatePointer() {
  pointerPressed_ = false;
  pointerReleased_ = false;
  pointerDelta_ = Vec2::Zero();
  if (pointerFinger_ >= 0) {
    const Touch* mine = nullptr;
    for (const Touch& t : touches_) {
      if (t.index == pointerFinger_) mine = &t;
    }
    if (mine) {
      pointerPosition_ = mine->position;
      pointerDelta_ = mine->deltaPosition;
    }
    // A finger the source stopped reporting without an end counts as lifted.
    if (!mine || mine->IsUp()) {
      pointerReleased_ = true;
      pointerHeld_ = false;
      pointerFinger_ = -1;
    }
  }
  // Checked again rather than as an else, because the block above may just have freed the pointer:
  // if one finger lifts while another begins, the frame reports both a release and a press. A
  // finger that was already down does not take over.
  if (pointerFinger_ < 0) {
    for (const Touch& t : touches_) {
      if (t.phase != TouchPhase::Began) continue;
      pointerFinger_ = t.index;
      pointerPressed_ = true;
      pointerHeld_ = true;
      pointerPosition_ = t.position;
      pointerDelta_ = Vec2::Zero();
      break;
    }
  }
}

const Touch& Input::GetTouch(int i) const {
  if (i < 0 || i >= TouchCount()) {
    // Static, so the returned reference outlives the call.
    static const Touch kNone{};
    Log::Error("Input.GetTouch: no touch at index " + std::to_string(i) + " (" + std::to_string(TouchCount()) +
               " this frame)");
    return kNone;
  }
  return touches_[static_cast<size_t>(i)];
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x * pointerAxisScale_;
  if (name == "Mouse Y") return pointerDelta_.y * pointerAxisScale_;
  for (const std::string& n : unknownAxes_) {
    if (n == name) return 0.0f;
  }
  // Remembering the name limits the error to one per axis, even when it is read every frame.
  unknownAxes_.emplace_back(name);
  Log::Error("Input axis is not set up: " + std::string(name));
  return 0.0f;
}

void Input::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Warning("Input.SetScreenSize: refused " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

}  // namespace engine
