#pragma once
// Earning pop-ups built in code: a game manager, a time controller (on request), a pool of coin or
// text pop-ups, a HUD node and the two controllers. The pool is filled and drawn from after one
// frame, as in a scene.

#include <string>

#include "GameplayTestSupport.h"
#include "core/SavedDataEncoding.h"
#include "engine/ui/UILabel.h"
#include "gameplay/CoinEarningController.h"
#include "gameplay/GameManager.h"
#include "gameplay/PointEarningController.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay/TimeController.h"

namespace com::orvane::gameplay::test {

struct EarningScene : GameplayEngine {
  GameManager& gm = Make<GameManager>("gameManager");
  engine::SceneObject& hud = engine.CreateObject("hud");
  engine::SceneObject& canvas = engine.CreateObject("canvas");
  engine::SceneObject& camera = engine.CreateObject("camera");

  // `copies` 0 makes a pool with no template: it never gives a pop-up.
  PreLoadedPrefab& Pool(const char* name, int copies, bool withLabel) {
    engine.BeginBatch();
    engine::SceneObject& popUp = engine.CreateObject(std::string(name) + "Template");
    if (withLabel) popUp.AddComponent<engine::UILabel>().color = engine::Color::White();
    popUp.MarkAsTemplate();
    engine.EndBatch();
    return Make<PreLoadedPrefab>(name, [&](PreLoadedPrefab& p) {
      p.numberOfPrefabForEachType = copies;
      if (copies > 0) p.prefabInfoReferences = {{1.0f, &popUp}};
    });
  }

  explicit EarningScene(bool withTimeController = true) {
    if (withTimeController) Make<TimeController>("time");
    camera.Node().SetPosition({0, 0, -10});
    hud.Node().SetPosition({0, 8, 0});
  }

  CoinEarningController& Coins(int copies = 8, bool hudMode = true) {
    PreLoadedPrefab& pool = Pool("coinPool", copies, false);
    return Make<CoinEarningController>("coins", [&](CoinEarningController& c) {
      c.coinContainer = &pool;
      c.isMoveTowardsHUD = hudMode;
      c.coinHUDTransformReference = &hud.Node();
      c.animationPosition = {0, 1, 0};
      c.coinMovementSpeed = 10.0f;
    });
  }
  PointEarningController& Points(int copies = 8) {
    PreLoadedPrefab& pool = Pool("pointPool", copies, true);
    return Make<PointEarningController>("points", [&](PointEarningController& p) {
      p.pointContainer = &pool;
      p.transformRefereneOfWorldSpaceCanvas = &canvas.Node();
      p.transformReferenceOfCamera = &camera.Node();
      p.animationPosition = {0, 2, 0};
      p.pointMovementSpeed = 10.0f;
    });
  }

  double Balance() {
    return core::SavedDataEncoding<double>::Decode(store.GetString("IN_GAME_CURRENCY_REFERENCE", "0")).Value();
  }
  // Frames until the condition holds, at most `limit`; -1 when it never did.
  template <class Condition>
  int RunUntil(Condition&& done, int limit = 600) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return n;
      engine.RunFrame();
    }
    return done() ? limit : -1;
  }
};

}  // namespace com::orvane::gameplay::test
