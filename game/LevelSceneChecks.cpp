// Scene faults the level components warn about, reported by `boxing check`: a roster that can never
// complete its level, a ragdoll with too few muscle entries, colliders claimed by two ripple
// deformers, "NPC" colliders that lead to no enemy, and a tutorial nothing can end.

#include <map>
#include <set>
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneFileError.h"

namespace {

using engine::SceneDescription;
using engine::SceneErrorSink;
using engine::SceneObjectDesc;

// CheckMuscles takes a HumanoidRagdoll to have this many muscles, so a change to the rig must be
// made here too.
constexpr int kHumanoidMuscles = 12;

// Returns the first match only, as a pointer into the description. CheckDeformers walks the
// component list itself and so sees several of one type.
const engine::SceneComponentDesc* FindComponent(const SceneObjectDesc& o, std::string_view type) {
  for (const auto& c : o.components) {
    if (c.type && c.type->name == type) return &c;
  }
  return nullptr;
}

// Null means the field is not written in the scene. A field written as null comes back as a
// pointer to a JSON null, so callers that need a value must test for both.
const nlohmann::json* Field(const engine::SceneComponentDesc& c, const char* name) {
  if (!c.fields || !c.fields->is_object()) return nullptr;
  auto it = c.fields->find(name);
  return it == c.fields->end() ? nullptr : &*it;
}

// A negative parent marks a root, and an object without a parent is its own root. The parent links
// must form no loop, or the climb would not end.
int RootOf(const SceneDescription& d, int index) {
  while (d.objects[static_cast<size_t>(index)].parent >= 0) index = d.objects[static_cast<size_t>(index)].parent;
  return index;
}

// Matches exact type names: a new collider type must be added here, or CheckNpcColliders passes
// over objects that carry only that type.
bool IsCollider(const engine::SceneComponentDesc& c) {
  if (!c.type) return false;
  const std::string& n = c.type->name;
  return n == "SphereCollider" || n == "CapsuleCollider" || n == "BoxCollider" || n == "MeshCollider";
}

void CheckRoster(const SceneDescription& d, SceneErrorSink& errors) {
  // These must match the roster's field names; a name that is not found is skipped silently, like
  // a list left out.
  static const char* const kSides[] = {"frontSideNPCList", "rightSideNPCList", "leftSideNPCList"};
  for (const SceneObjectDesc& o : d.objects) {
    if (o.checkOnly) continue;
    const auto* roster = FindComponent(o, "NPCBehaviour");
    if (!roster) continue;
    // One map covers all three lists of a roster, so repeats are found within a list as well as
    // between lists. Another object's roster starts with an empty map.
    std::map<std::string, std::string> seen;  // enemy reference -> the list it was first found in
    for (const char* side : kSides) {
      const nlohmann::json* list = Field(*roster, side);
      if (!list || !list->is_array()) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string field = std::string("NPCBehaviour.") + side + "[" + std::to_string(i) + "]";
        if (entry.is_null()) {
          errors.Report(o.path, field,
                        "an empty roster entry counts towards the level's total: the level can never complete");
          continue;
        }
        // The entry's JSON text is the key, so two entries count as the same enemy only when they
        // are written alike.
        const std::string key = entry.dump();
        // emplace leaves an existing entry alone, so the map keeps the first list. An enemy at
        // frontSideNPCList[0] and leftSideNPCList[2] is reported once, at the second place, with
        // the first list named.
        auto [it, fresh] = seen.emplace(key, side);
        if (!fresh) {
          errors.Report(o.path, field,
                        "enemy " + key + " is also listed in " + it->second +
                            ": it is counted twice and the level can never complete");
        }
      }
    }
  }
}

void CheckMuscles(const SceneDescription& d, SceneErrorSink& errors) {
  for (const SceneObjectDesc& o : d.objects) {
    if (o.checkOnly) continue;
    const auto* enemy = FindComponent(o, "NPCMoveTowards");
    // Both components must sit on the same object; an enemy without the ragdoll needs no muscle
    // entries.
    if (!enemy || !FindComponent(o, "HumanoidRagdoll")) continue;
    const nlohmann::json* muscles = Field(*enemy, "muscleArray");
    // A missing list, or a field that is no list, counts as 0 entries and is reported; more than
    // 12 entries pass.
    const size_t count = muscles && muscles->is_array() ? muscles->size() : 0;
    if (count < kHumanoidMuscles) {
      errors.Report(o.path, "NPCMoveTowards.muscleArray",
                    "has " + std::to_string(count) + " entries for a rig of " + std::to_string(kHumanoidMuscles) +
                        " muscles: the last muscles get no hit force");
    }
  }
}

void CheckDeformers(const SceneDescription& d, SceneErrorSink& errors) {
  std::map<std::string, std::string> claimed;  // collider reference -> deformer path
  std::map<int, std::string> harvesting;       // root index -> deformer path that takes all its colliders
  for (size_t i = 0; i < d.objects.size(); ++i) {
    const SceneObjectDesc& o = d.objects[i];
    if (o.checkOnly) continue;
    for (const auto& component : o.components) {
      if (!component.type || component.type->name != "MeshDeformer") continue;
      const nlohmann::json* list = Field(component, "myColliders");
      // A deformer with no list takes all colliders of its character, so two of these clash when
      // they share a root, whatever objects they sit on.
      if (!list || !list->is_array() || list->empty()) {
        const int root = RootOf(d, static_cast<int>(i));
        auto [it, fresh] = harvesting.emplace(root, o.path);
        if (!fresh) {
          errors.Report(
              o.path, "MeshDeformer.myColliders",
              "takes every collider of its character, as " + it->second + " does: the second deformer is left unset");
        }
        continue;
      }
      for (const nlohmann::json& c : *list) {
        // Also catches a collider listed twice in one deformer; the message then names that
        // deformer's own path.
        auto [it, fresh] = claimed.emplace(c.dump(), o.path);
        if (!fresh) {
          errors.Report(o.path, "MeshDeformer.myColliders",
                        "collider " + c.dump() + " is already claimed by " + it->second);
        }
      }
    }
  }
}

void CheckNpcColliders(const SceneDescription& d, SceneErrorSink& errors) {
  for (size_t i = 0; i < d.objects.size(); ++i) {
    const SceneObjectDesc& o = d.objects[i];
    if (o.checkOnly || o.tag != "NPC") continue;
    bool hasCollider = false;
    for (const auto& c : o.components) hasCollider = hasCollider || IsCollider(c);
    // The tag alone is no error: an "NPC" object without a collider is passed over.
    if (!hasCollider) continue;
    const SceneObjectDesc& root = d.objects[static_cast<size_t>(RootOf(d, static_cast<int>(i)))];
    // An enemy on an object between the collider and the root does not count. If enemies are
    // grouped under a plain parent, that parent is the root, and the colliders on their limbs are
    // reported.
    if (!FindComponent(o, "NPCMoveTowards") && !FindComponent(root, "NPCMoveTowards")) {
      errors.Report(o.path, "tag", "an \"NPC\" collider with no enemy (NPCMoveTowards) on its own object or its root");
    }
  }
}

// For a reference, a key left out and a key written as null mean the same.
bool IsUnset(const nlohmann::json* reference) { return !reference || reference->is_null(); }

void CheckTutorial(const SceneDescription& d, SceneErrorSink& errors) {
  for (const SceneObjectDesc& o : d.objects) {
    if (o.checkOnly) continue;
    const auto* play = FindComponent(o, "Gameplay");
    // Only a tutorial without a joystick is reported. Gameplay::OnUpdate returns early when there
    // is no joystick, so it would not clear isTutGoing.
    if (!play || IsUnset(Field(*play, "tutObject")) || !IsUnset(Field(*play, "variableJoystick"))) continue;
    errors.Report(o.path, "Gameplay.variableJoystick",
                  "the tutorial is set but no joystick is bound: the tutorial never ends and punching stays off");
  }
}

// The constant exists for its initialiser, which registers the checks at program start; its value
// is not read here. All five write to the same sink, so a finding in one does not keep the next
// from running.
const int kLevelChecks = engine::AddSceneCheck([](const SceneDescription& d, SceneErrorSink& errors) {
  CheckRoster(d, errors);
  CheckMuscles(d, errors);
  CheckDeformers(d, errors);
  CheckNpcColliders(d, errors);
  CheckTutorial(d, errors);
});

}  // namespace
