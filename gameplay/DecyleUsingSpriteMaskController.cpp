/*
 * Places splats from a pool on request and gives them back once they have disappeared. Requests do
 * nothing until EnableSpriteSplatting is called. CreateSplatter then pulls an object, places and
 * shows it, and adds it to m_ActiveSplatter. HideAllSplat starts a routine that hides splats from
 * that list over several frames, and OnLateUpdate removes the finished ones. The list runs from
 * oldest to newest, and the hiding routine depends on that order.
 */
#include "gameplay/DecyleUsingSpriteMaskController.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/HapticFeedbackController.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<DecyleUsingSpriteMaskController> kDecyleUsingSpriteMaskControllerType{
    "DecyleUsingSpriteMaskController", [](auto& t) {
      t.Field("defaultSplatGradient", &DecyleUsingSpriteMaskController::defaultSplatGradient, "splat colours are drawn from it when a request names none");
      t.Field("rotationVarient", &DecyleUsingSpriteMaskController::rotationVarient, "share of a full turn a splat may turn by (0..1)");
      t.Field("scaleVarient", &DecyleUsingSpriteMaskController::scaleVarient, "share a splat may shrink by (0..0.33)");
      t.Field("splatSize", &DecyleUsingSpriteMaskController::splatSize, "base size of a splat (1..5)");
      t.Field("preloadedSpriteSplat", &DecyleUsingSpriteMaskController::preloadedSpriteSplat, "the pool splats are taken from and given back to");
      t.Field("contentSpriteRenderer", &DecyleUsingSpriteMaskController::contentSpriteRenderer, "the sprite splats land on");
      t.Field("backgroundSpriteRenderer", &DecyleUsingSpriteMaskController::backgroundSpriteRenderer, "the sprite whose size bounds where splats may land");
      t.Method("DisableSpriteSplatting", &DecyleUsingSpriteMaskController::DisableSpriteSplatting);
      t.Method("HideAllSplat", &DecyleUsingSpriteMaskController::HideAllSplat);
    }};

}  // namespace

void DecyleUsingSpriteMaskController::OnCreate() {
  engine::single_instance::FirstWinsAndSurvives(Instance, *this);
  if (engine::SpriteDrawer* background = backgroundSpriteRenderer.Get()) {
    m_TransformReferenceForBackgroundSpriteRenderer = &background->Node();
    const engine::Vec3 scale = background->Node().LocalScale();
    m_MaxBoundary = {scale.x, scale.y, 0.0f};
    // Half the diagonal of the background's scale: 6 x 8 gives 5. It is measured once, so a later
    // change of scale does not affect GetDistanceFromTarget.
    m_MaxDistance = std::sqrt(scale.x * scale.x + scale.y * scale.y) * 0.5f;
  }
}

void DecyleUsingSpriteMaskController::EnableSpriteSplatting(engine::Sprite* contentSprite, engine::Sprite* backgroundSprite) {
  // A null content sprite is assigned as it is, while a null background sprite keeps the current
  // one.
  if (engine::SpriteDrawer* content = contentSpriteRenderer.Get()) content->sprite = contentSprite;
  if (engine::SpriteDrawer* background = backgroundSpriteRenderer.Get(); background && backgroundSprite) {
    background->sprite = backgroundSprite;
  }
  // The splats of the last list that were hidden go back now; the others stay where they are.
  for (const engine::Ref<SpriteSplatter>& splat : m_ActiveSplatter) {
    if (SpriteSplatter* s = splat.Get(); s && s->IsHiding()) GiveBack(*s);
  }
  // From here on HideAllSplat and OnLateUpdate no longer reach the earlier splats, including those
  // left in place.
  m_ActiveSplatter.clear();
  m_IsSpriteSplattingEnabled = true;
}

void DecyleUsingSpriteMaskController::DisableSpriteSplatting() { m_IsSpriteSplattingEnabled = false; }

void DecyleUsingSpriteMaskController::CreateSplatterWithColor(engine::Vec3 t_SplatPosition, engine::Color t_SplatColor,
                                                              int t_SortingOrder) {
  CreateSplatter(t_SplatPosition, t_SplatColor, t_SortingOrder);
}

void DecyleUsingSpriteMaskController::CreateSplatterWtthGradient(engine::Vec3 t_SplatPosition,
                                                                 const engine::Gradient* t_SplatGradeint,
                                                                 int t_SortingOrder) {
  // The choice is stored in the member by value, so the caller's gradient is not needed after the
  // call. This and the colour draw below happen even while splatting is disabled.
  m_SplatGradient = t_SplatGradeint ? *t_SplatGradeint : defaultSplatGradient;
  const engine::Color colour = m_SplatGradient.Evaluate(engine::CurrentRandom().Value());
  CreateSplatter(t_SplatPosition, colour, t_SortingOrder);
}

SpriteSplatter* DecyleUsingSpriteMaskController::CreateSplatter(engine::Vec3 t_SplatPosition, engine::Color t_SplatColor,
                                                                int t_SortingOrder) {
  if (!m_IsSpriteSplattingEnabled) return nullptr;
  engine::Random& random = engine::CurrentRandom();
  // Both random values are drawn before the pool is asked, so a request that gets no splat uses up
  // as many draws as one that succeeds.
  const float turn = random.Range(0.0f, rotationVarient);
  const float shrink = random.Range(1.0f - scaleVarient, 1.0f);
  PreLoadedPrefab* pool = preloadedSpriteSplat.Get();
  engine::SceneObject* object = pool ? pool->PullPreloadedPrefab() : nullptr;
  if (!object) {
    engine::Log::Warning("DecyleUsingSpriteMaskController: the splat pool gave no splat");
    return nullptr;
  }
  SpriteSplatter* splat = object->GetComponent<SpriteSplatter>();
  if (!splat) {
    engine::Log::Error("DecyleUsingSpriteMaskController: the pooled object \"" + object->Name() + "\" has no SpriteSplatter");
    // The object goes back so the pool does not lose it. The pool cannot be null here, since the
    // object came from it.
    pool->PushPreloadedPrefab(*object);
    return nullptr;
  }
  object->Node().SetPosition(t_SplatPosition);
  // The turn is a share of a full circle: a rotationVarient of 0.25 allows up to 90 degrees.
  object->Node().SetEulerAngles({0.0f, 0.0f, turn * 360.0f});
  // With a splatSize of 3 and a scaleVarient of 0.2 the scale lies between 2.4 and 3, equal on all
  // axes.
  object->Node().SetLocalScale(engine::Vec3::One() * (splatSize * shrink));
  splat->ShowSplat(t_SplatColor, t_SortingOrder);
  // Appending keeps the list in order of age.
  m_ActiveSplatter.push_back(splat);
  if (HapticFeedbackController* haptics = HapticFeedbackController::Instance.Get()) {
    haptics->TapVibrate();
  } else {
    engine::Log::Info("DecyleUsingSpriteMaskController: no haptic feedback controller, the splat's tap is skipped");
  }
  return splat;
}

void DecyleUsingSpriteMaskController::HideAllSplat() {
  // The count is fixed at the time of the call, so splats added while the routine runs do not
  // lengthen it.
  StartRoutine(HidingSplats(static_cast<int>(m_ActiveSplatter.size())));
}

engine::FrameRoutine DecyleUsingSpriteMaskController::HidingSplats(int count) {
  // At most one splat is hidden per pass, with a wait after each, so 30 splats take 30 passes. The
  // list is searched from its start every time because OnLateUpdate may erase entries during the
  // wait, and an iterator kept across it could be invalid.
  for (int i = 0; i < count; ++i) {
    // The oldest splat not yet hidden: splats given back meanwhile have left the list.
    for (const engine::Ref<SpriteSplatter>& splat : m_ActiveSplatter) {
      if (SpriteSplatter* s = splat.Get(); s && !s->IsHiding()) {
        s->HideSplat();
        break;
      }
    }
    co_await engine::EndOfFrame{};
  }
}

void DecyleUsingSpriteMaskController::OnLateUpdate() {
  // The predicate runs once per element, so a finished splat is given back once, and the remaining
  // ones keep their order. GiveBack must not change m_ActiveSplatter, which is being compacted at
  // that moment.
  std::erase_if(m_ActiveSplatter, [this](const engine::Ref<SpriteSplatter>& splat) {
    SpriteSplatter* s = splat.Get();
    // The splat no longer exists, so there is nothing to give back and only the entry goes.
    if (!s) return true;
    if (!s->HasDisappeared()) return false;
    GiveBack(*s);
    return true;
  });
}

void DecyleUsingSpriteMaskController::GiveBack(SpriteSplatter& splat) {
  if (PreLoadedPrefab* pool = preloadedSpriteSplat.Get()) {
    pool->PushPreloadedPrefab(splat.Object());
  } else {
    // With no pool to take it, the object is switched off so that it does not stay active in the
    // scene.
    splat.Object().SetActive(false);
  }
}

float DecyleUsingSpriteMaskController::GetDistanceFromTarget(engine::Vec2 t_ObjectPosition) const {
  const engine::SceneNode* background = m_TransformReferenceForBackgroundSpriteRenderer.Get();
  // Guards the division below. A result of 0 therefore means either the exact centre or no usable
  // background.
  if (!background || !(m_MaxDistance > 0.0f)) return 0.0f;
  const engine::Vec3 centre = background->Position();
  const float dx = t_ObjectPosition.x - centre.x;
  const float dy = t_ObjectPosition.y - centre.y;
  // Distance as a share of the half diagonal: for a 6 x 8 background, a point 3 across and 4 up
  // from the centre gives 5 / 5 = 1. Points farther out give more than 1, as nothing is clamped.
  return std::sqrt(dx * dx + dy * dy) / m_MaxDistance;
}

}  // namespace com::orvane::gameplay
