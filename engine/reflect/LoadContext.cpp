/*
 * Turns a wanted object or component into a search run on the live object, and hands that search
 * to ResolveLater.
 */
#include "engine/reflect/LoadContext.h"

#include "engine/object/SceneObject.h"

namespace engine {

void LoadContext::ResolveReference(const nlohmann::json& reference, const ReferenceWanted& wanted,
                                   std::function<void(HandleTarget*)> set) {
  auto pick = [from = wanted.fromComponent](SceneObject& o) -> HandleTarget* {
    if (!from) return &o;
    for (const auto& c : o.Components()) {
      // A destroyed component is passed over, so a later live match is found.
      if (c->IsDestroyed()) continue;
      if (HandleTarget* t = from(*c)) return t;
    }
    return nullptr;
  };
  ResolveLater(reference, pick, wanted.what, std::move(set));
}

}  // namespace engine
