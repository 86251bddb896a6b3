#include "engine/render/SpriteMask.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterComponent<SpriteMask> kSpriteMaskType{"SpriteMask", [](auto& t) {
  t.Field("sprite", &SpriteMask::sprite);
  t.Field("alphaCutoff", &SpriteMask::alphaCutoff);
}};

}  // namespace engine
