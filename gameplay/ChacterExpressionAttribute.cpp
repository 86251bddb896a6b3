/*
 * Drives one bubble's picture, text, animation and effect through its life. PreProcess sets up the
 * first display, the two Change methods update a bubble already on screen, and PostProcess hands
 * over to the Dispose routine, which ends by destroying the object. The Change methods serve both
 * phases: their flag decides whether the update is silent or announced with "SWITCH" and a
 * restarted effect.
 */
#include "gameplay/ChacterExpressionAttribute.h"

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<ChacterExpressionAttribute> kChacterExpressionAttributeType{
    "ChacterExpressionAttribute", [](auto& t) {
      t.Field("expressionBackgroundImageReference", &ChacterExpressionAttribute::expressionBackgroundImageReference,
          "The emoji's backdrop, hidden with the emoji (optional)");
      t.Field("expressionImageReference", &ChacterExpressionAttribute::expressionImageReference,
          "The image showing the emoji");
      t.Field("characterDialouge", &ChacterExpressionAttribute::characterDialouge,
          "The label showing the line of text");
      t.Field("animatorReference", &ChacterExpressionAttribute::animatorReference,
          "The bubble's animator: triggers \"APPEAR\", \"SWITCH\" and \"DISAPPEAR\"");
      t.Field("expressionparticle", &ChacterExpressionAttribute::expressionparticle,
          "An effect played with the bubble (optional)");
    }};

}  // namespace

void ChacterExpressionAttribute::Trigger(const char* name) {
  if (animatorReference) animatorReference->SetTrigger(name);
}

// Clearing first removes particles left from the previous play, so each refresh shows the effect
// from its beginning.
void ChacterExpressionAttribute::RestartParticle() {
  if (!expressionparticle) return;
  expressionparticle->Clear();
  expressionparticle->Play();
}

// The Change methods are called with false so that "SWITCH" does not fire on top of "APPEAR". The
// effect belongs to the emoji here: a bubble with text only does not play it.
void ChacterExpressionAttribute::PreProcess(engine::Sprite* sprite, const std::string& text, engine::Color color) {
  Trigger("APPEAR");
  if (sprite) {
    if (expressionparticle) expressionparticle->Play();
    ChangeEmojiSprite(sprite, false);
  } else {
    if (expressionBackgroundImageReference) expressionBackgroundImageReference->Object().SetActive(false);
    if (expressionImageReference) expressionImageReference->Object().SetActive(false);
  }
  ChangeDialouge(text, false, color);
}

void ChacterExpressionAttribute::ChangeEmojiSprite(engine::Sprite* sprite, bool showChange) {
  if (expressionImageReference) expressionImageReference->sprite = sprite;
  if (!showChange) return;
  RestartParticle();
  Trigger("SWITCH");
}

void ChacterExpressionAttribute::ChangeDialouge(const std::string& text, bool showChange, engine::Color color) {
  if (characterDialouge) {
    characterDialouge->SetText(text);
    // Clear is the default argument, so a caller who names no colour gets readable black text
    // instead of invisible text.
    characterDialouge->color = color == engine::Color::Clear() ? engine::Color::Black() : color;
  }
  if (!showChange) return;
  RestartParticle();
  Trigger("SWITCH");
}

void ChacterExpressionAttribute::PostProcess(engine::NodeRef followed, engine::Vec3 displacement) {
  // The flag is never reset, so a second call cannot start another Dispose that would destroy the
  // same object again.
  if (m_IsDisposing) return;
  m_IsDisposing = true;
  StartRoutine(Dispose(followed, displacement));
}

// The routine moves the bubble itself, because the controller has dropped it from its live list by
// now. The character is resolved again on each pass; once it is gone, the bubble finishes its
// animation where it last stood.
engine::FrameRoutine ChacterExpressionAttribute::Dispose(engine::NodeRef followed, engine::Vec3 displacement) {
  if (expressionparticle) expressionparticle->Stop();
  Trigger("DISAPPEAR");
  float remaining = kDisposeSeconds;
  while (remaining > 0.0f) {
    engine::SceneNode* character = followed.Get();
    if (character && !character->Object().IsDestroyPending()) Node().SetPosition(character->Position() + displacement);
    co_await engine::WaitSeconds{kCycle};
    // Counts nominal steps, not measured time: 1.0 / 0.0167 is about 59.9, so the loop makes 60
    // passes.
    remaining -= kCycle;
  }
  GetEngine().Destroy(Object());
}

}  // namespace com::orvane::gameplay
