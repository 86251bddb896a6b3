/*
 * Registers the settings component and a scene check during static initialisation. The check walks
 * the components of each object in a scene description and reports an agent cap outside the
 * accepted range to the error sink, leaving the description as it is.
 */
#include "engine/navigation/NavigationSettings.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneFileError.h"

namespace engine {
namespace {

const RegisterComponent<NavigationSettings> kNavigationSettingsType{"NavigationSettings", [](auto& t) {
  t.Field("maxAgents", &NavigationSettings::maxAgents,
          "how many agents the scene's crowd holds (1 to 4096); agents past it stand still off the mesh");
}};

void CheckAgentCap(const SceneDescription& d, SceneErrorSink& errors) {
  for (const SceneObjectDesc& o : d.objects) {
    for (const SceneComponentDesc& c : o.components) {
      if (!c.type || c.type->name != "NavigationSettings" || !c.fields || !c.fields->is_object()) continue;
      const auto it = c.fields->find("maxAgents");
      if (it == c.fields->end() || !it->is_number_integer()) continue;
      // Read wider than int, so a cap such as 5000000000 is compared and reported as written, not
      // narrowed first. Missing or non-integer values were passed over above.
      const auto cap = it->get<long long>();
      if (cap >= 1 && cap <= NavigationSettings::kMostAgents) continue;
      errors.Report(o.path, "NavigationSettings.maxAgents",
                    "the crowd's agent cap " + std::to_string(cap) + " is outside 1.." +
                        std::to_string(NavigationSettings::kMostAgents));
    }
  }
}

const int kAgentCapCheck = AddSceneCheck(CheckAgentCap);

}  // namespace
}  // namespace engine
