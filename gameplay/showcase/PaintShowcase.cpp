/*
 * Connects button presses and touches to the paint, splat and daylight components, and reports
 * their state in one label. The first frame switches the walls and the splat card on. After that a
 * button or a touch starting on the card adds splats through the same controller, and the day is
 * either run over time or set to one moment. The late update reads the counts and progress back
 * from those components, so apart from the key of the last text written nothing is stored here.
 */
#include "gameplay/showcase/PaintShowcase.h"

#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiSystem.h"

namespace com::orvane::gameplay {

namespace {

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename
// what it is registered as.
const engine::RegisterComponent<PaintShowcase> kPaintShowcaseType{"PaintShowcase", [](auto& t) {
  t.Field("squareWall", &PaintShowcase::squareWall, "the wall painted with square decals");
  t.Field("circleWall", &PaintShowcase::circleWall, "the tiles painted with circle decals");
  t.Field("splats", &PaintShowcase::splats, "the splat controller over the card");
  t.Field("splatCardSprite", &PaintShowcase::splatCardSprite, "the card splats land on");
  t.Field("daylight", &PaintShowcase::daylight, "the day the buttons run and jump through");
  t.Field("statusText", &PaintShowcase::statusText, "the label that shows paint, splat and day state");
  t.Field("dayLength", &PaintShowcase::dayLength, "seconds from sunrise to sunset");
  t.Field("splatsPerPress", &PaintShowcase::splatsPerPress, "splats the button places at once");
  t.Method("Splat", &PaintShowcase::Splat);
  t.Method("StartDay", &PaintShowcase::StartDay);
  t.Method("ShowDayAt", &PaintShowcase::ShowDayAt);
}};

// Splats land within this share of the card's half size from its centre.
constexpr float kSplatSpread = 0.8f;

}  // namespace

// The result is null when neither the field nor the kept instance is there, so callers test it
// before use.
DecyleUsingSpriteMaskController* PaintShowcase::Splats() const {
  // A reloaded scene's own controller removes itself in favour of the first one.
  return splats ? splats.Get() : DecyleUsingSpriteMaskController::Instance.Get();
}

void PaintShowcase::OnFirstFrame() {
  // Each reference is optional: an unset one skips its own step and leaves the others working.
  if (DecylerController* wall = squareWall.Get()) wall->EnableDecycle();
  if (DecylerController* wall = circleWall.Get()) wall->EnableDecycle();
  if (DecyleUsingSpriteMaskController* s = Splats()) s->EnableSpriteSplatting(splatCardSprite.Get());
  if (DayNightCycleLighting* day = daylight.Get()) day->ResetDayLightTransitionAsLinearInterpolation();
}

void PaintShowcase::Splat() {
  DecyleUsingSpriteMaskController* s = Splats();
  const engine::SpriteDrawer* card = s ? s->contentSpriteRenderer.Get() : nullptr;
  if (!card) return;
  const engine::Vec3 centre = card->Node().Position();
  // The node's world scale is taken as the card's full size: a scale of 2 gives a half of 1, and
  // with the 0.8 spread x stays within 0.8 of the centre.
  const engine::Vec3 half = card->Node().LossyScale() * 0.5f;
  engine::Random& random = engine::CurrentRandom();
  for (int i = 0; i < splatsPerPress; ++i) {
    const float x = random.Range(-kSplatSpread, kSplatSpread) * half.x;
    const float y = random.Range(-kSplatSpread, kSplatSpread) * half.y;
    // The small step in z puts the splat just in front of the card, on the side of a camera that
    // looks along increasing z.
    s->CreateSplatterWtthGradient({centre.x + x, centre.y + y, centre.z - 0.01f});
  }
}

void PaintShowcase::StartDay() {
  if (DayNightCycleLighting* day = daylight.Get()) day->StartDayLightTransition(dayLength);
}

void PaintShowcase::ShowDayAt(float progress) {
  if (DayNightCycleLighting* day = daylight.Get()) day->DayLightTransitionAsLinearInterpolation(progress);
}

void PaintShowcase::OnUpdate() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  DecyleUsingSpriteMaskController* s = Splats();
  const engine::SpriteDrawer* card = s ? s->contentSpriteRenderer.Get() : nullptr;
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!input || !card || !camera || input->TouchCount() == 0) return;
  const engine::Touch& touch = input->GetTouch(0);
  // Only the frame in which the touch begins counts, so holding or dragging the finger adds no
  // further splats.
  if (touch.phase != engine::TouchPhase::Began) return;
  const engine::UiSystem* ui = GetEngine().Service<engine::UiSystem>();
  // A touch that lands on a button must not also paint the card behind it.
  if (ui && ui->IsFingerOnUi(touch.index)) return;
  // The conversion needs the distance from the camera to the card's plane: a camera at z = -10 and
  // a card at z = 0 give 10.
  const float depth = card->Node().Position().z - camera->Node().Position().z;
  const engine::Vec3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
  if (!card->TextureCoordinateAt(world)) return;
  s->CreateSplatterWtthGradient({world.x, world.y, card->Node().Position().z - 0.01f});
}

void PaintShowcase::OnLateUpdate() { RefreshStatus(); }

void PaintShowcase::RefreshStatus() {
  engine::UILabel* label = statusText.Get();
  if (!label) return;
  const DecylerController* square = squareWall.Get();
  const DecylerController* circle = circleWall.Get();
  const DecyleUsingSpriteMaskController* s = Splats();
  const DayNightCycleLighting* day = daylight.Get();
  const int squares = square ? square->DecalsPainted() : 0;
  const int circles = circle ? circle->DecalsPainted() : 0;
  int shown = 0;
  int hiding = 0;
  if (s) {
    // Handles whose splat is gone are counted in neither total.
    for (const auto& splat : s->m_ActiveSplatter) {
      if (const SpriteSplatter* one = splat.Get()) (one->IsHiding() ? hiding : shown) += 1;
    }
  }
  const bool running = day && day->IsDayLightTransitionAlreadyRunning();
  // Negative progress shows as 0%, and 0.456 shows as 46%.
  const int percent = day ? static_cast<int>(std::lround(std::fmax(day->LastAppliedProgress(), 0.0f) * 100.0f)) : 0;
  // The text is made again only when what it shows has changed.
  const long long key = ((((static_cast<long long>(squares) * 1000 + circles) * 1000 + shown) * 1000 + hiding) * 2 +
                         (running ? 1 : 0)) * 1000 + percent;
  // With 2 squares, 3 circles, 1 splat shown, none hiding and a running day at 50%, the key is
  // 4006002001050. The initial -1 matches no real state, so the first call writes the label.
  if (key == m_StatusKey) return;
  m_StatusKey = key;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "Decals %d square, %d round   Splats %d (%d leaving)   Day %s %d%%", squares,
                circles, shown, hiding, running ? "running" : "at", percent);
  label->SetText(buffer);
}

}  // namespace com::orvane::gameplay
