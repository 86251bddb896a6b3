// Reported by `boxing check`: a device profile that wipes the settings store must be the first
// component the scene creates. Components created before it would read stored values in their
// creation hooks that the wipe then removes, and would go on with them.

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneFileError.h"

namespace {

using engine::SceneComponentDesc;
using engine::SceneDescription;
using engine::SceneObjectDesc;

bool WipesTheStore(const SceneComponentDesc& c) {
  if (!c.type || c.type->name != "DeviceInfoManager" || !c.fields || !c.fields->is_object()) return false;
  const auto it = c.fields->find("resetPlayerPrefAtBegining");
  return it != c.fields->end() && it->is_boolean() && it->get<bool>();
}

void CheckWipeComesFirst(const SceneDescription& d, engine::SceneErrorSink& errors) {
  const SceneObjectDesc* firstObject = nullptr;
  const SceneComponentDesc* first = nullptr;
  for (const SceneObjectDesc& o : d.objects) {
    if (o.checkOnly || o.dormantTemplate) continue;
    for (const SceneComponentDesc& c : o.components) {
      if (!first && c.type) {
        firstObject = &o;
        first = &c;
      }
      if (!WipesTheStore(c) || &c == first) continue;
      errors.Report(o.path, "DeviceInfoManager.resetPlayerPrefAtBegining",
                    "wipes the settings store, but " + firstObject->path + " (" + first->type->name +
                        ") is created before it and may already have read stored values: put the device "
                        "profile first in the scene");
    }
  }
}

const int kDeviceInfoChecks = engine::AddSceneCheck(CheckWipeComesFirst);

}  // namespace
