/*
 * Registers the mask's sprite and alpha threshold as named fields with help texts; it computes
 * nothing from them itself.
 */
#include "engine/render/SpriteMask.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<SpriteMask> kSpriteMaskType{"SpriteMask", [](auto& t) {
  t.Field("sprite", &SpriteMask::sprite, "The sprite whose shape makes the mask (not drawn itself)");
  t.Field("alphaCutoff", &SpriteMask::alphaCutoff, "Pixels with alpha above this (0..1) are inside the mask");
}};

}  // namespace engine
