#include "engine/render/SpriteDrawer.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterEnum<MaskInteraction> kMaskInteractionEnum{"MaskInteraction",
                                                         {{"None", MaskInteraction::None},
                                                          {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
                                                          {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask}}};

const RegisterComponent<SpriteDrawer> kSpriteDrawerType{"SpriteDrawer", [](auto& t) {
  t.Field("sprite", &SpriteDrawer::sprite);
  t.Field("color", &SpriteDrawer::color);
  t.Field("sortingOrder", &SpriteDrawer::sortingOrder);
  t.Field("flipX", &SpriteDrawer::flipX);
  t.Field("flipY", &SpriteDrawer::flipY);
  t.Field("maskInteraction", &SpriteDrawer::maskInteraction);
}};

}  // namespace engine
