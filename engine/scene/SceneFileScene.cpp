#include "engine/scene/SceneFileScene.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/LayerTable.h"

namespace engine {

void SceneFileScene::Instantiate(Engine& engine) {
  if (created_) {
    Log::Error("Scene file " + description_->file + " was already created; prepare it again");
    return;
  }
  created_ = true;
  SceneDescription& d = *description_;
  for (const auto& [index, name] : d.layers) LayerTable::SetName(index, name);

  // A batch of our own too, so the hooks run together even when called outside a scene load.
  engine.BeginBatch();
  std::vector<SceneObject*> created(d.objects.size(), nullptr);
  for (size_t i = 0; i < d.objects.size(); ++i) {
    SceneObjectDesc& o = d.objects[i];
    if (o.checkOnly) continue;
    SceneObject* parent = o.parent >= 0 ? created[static_cast<size_t>(o.parent)] : nullptr;
    SceneObject& object = engine.CreateObject(o.name, parent ? &parent->Node() : nullptr);
    object.SetTag(o.tag);
    object.SetLayer(o.layer);
    object.Node().SetLocalPosition(o.position);
    object.Node().SetLocalRotation(o.rotation);
    object.Node().SetLocalScale(o.scale);
    if (!o.active) object.SetActive(false);
    for (SceneComponentDesc& c : o.components) {
      if (c.instance) object.Attach(std::move(c.instance));
    }
    if (o.dormantTemplate) object.MarkAsTemplate();
    created[i] = &object;
  }
  for (SceneObjectReference& ref : d.objectReferences) {
    SceneObject* target = created[static_cast<size_t>(ref.target)];
    if (!created[static_cast<size_t>(ref.from)] || !target) continue;
    // Setters only store the target; a failure here would be a codec's fault, not the file's.
    try {
      ref.set(target);
    } catch (const std::exception& e) {
      Log::Error("Scene file " + d.file + ": a reference to " + d.objects[static_cast<size_t>(ref.target)].path +
                 " could not be set: " + e.what());
    }
  }
  engine.EndBatch();
}

}  // namespace engine
