#pragma once
// The engine of one run: objects, components and their hooks, the frame loop, routines, scenes.
// One frame, in order: advance time; fixed steps (fixed hooks, then systems: physics and contacts);
// read input; first-frame hooks; every-frame hooks; resume routines; advance animators and agents;
// late-frame hooks; draw and the overlay hook; end-of-frame routines; destroys and a pending scene
// switch; commit the settings store.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/SceneObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"

namespace engine {

struct EngineOptions {
  std::unique_ptr<Clock> clock;  // headless 1/60 s when null
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running process (the most recently constructed one still alive).
  static Engine* Current();

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  RoutineScheduler& Routines() { return routines_; }
  SceneManager& Scenes() { return scenes_; }

  // Systems join the frame; the engine does not own them.
  void AddSystem(EngineSystem& system);
  void RemoveSystem(EngineSystem& system);

  // Services of this engine by type (input, physics, settings, ...): null when not installed.
  template <class T>
  T* Service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Installs a service the engine owns; one per type, replacing an earlier one. Destroyed after
  // every object, in reverse order of installation.
  template <class T>
  T& InstallService(std::unique_ptr<T> service) {
    T& ref = *service;
    std::shared_ptr<void> holder(service.release(), [](void* p) { delete static_cast<T*>(p); });
    services_[typeid(T)] = holder;
    serviceOrder_.push_back(std::move(holder));
    return ref;
  }
  // Installs a service owned elsewhere (it must outlive its use by this engine).
  template <class T>
  void InstallServiceRef(T& service) {
    services_[typeid(T)] = std::shared_ptr<void>(&service, [](void*) {});
  }

  // A new active object. Outside a batch its components' created and enabled hooks run as they are
  // added; inside one (a scene being built) they run together when the batch ends.
  SceneObject& CreateObject(std::string name, SceneNode* parent = nullptr);
  // A copy of a template with its components and children. References from the copied components
  // to objects and components inside the template are redirected to their copies.
  SceneObject& Clone(const SceneObject& original, SceneNode* parent = nullptr);
  SceneObject& Clone(const SceneObject& original, Vec3 position, Quat rotation, SceneNode* parent = nullptr);
  // Carried out at the end of the frame; the object and its children get no hooks after this.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void SurviveSceneLoads(SceneObject& object) { object.SurviveSceneLoads(); }

  // Objects are created inactive and activated together at the end of the batch: all created hooks,
  // then all enabled hooks. Batches nest.
  void BeginBatch();
  void EndBatch();

  SceneObject* FindObject(std::string_view name) const;
  template <class T>
  T* FindComponent() const {
    for (const auto& o : objects_) {
      if (o->ActiveInHierarchy() && !o->IsDestroyPending())
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out) const {
    for (const auto& o : objects_) {
      if (o->ActiveInHierarchy() && !o->IsDestroyPending()) o->GetComponents<T>(out);
    }
  }
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  void RunFrame();
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
  }

  // Application notifications, sent to every active component; pause and quit also commit settings.
  void NotifyPause(bool paused);
  // Between a pause notification and the resume; components that were inactive meanwhile missed one.
  bool ApplicationPaused() const { return applicationPaused_; }
  void NotifyFocus(bool focused);
  void NotifyQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Whether the overlay hook runs (a window draws an immediate-mode overlay; headless has none).
  void SetOverlayEnabled(bool enabled) { overlayEnabled_ = enabled; }

  // Called at the end of each frame after destroys and scene switches (the settings store commit).
  void SetEndOfFrameCommit(std::function<void()> commit) { endOfFrameCommit_ = std::move(commit); }

  // Runs a hook of a component, logging an exception with the object, component and hook names.
  template <class F>
  void CallHook(Component& c, const char* hook, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ReportHookError(&c, hook, e.what());
    } catch (...) {
      ReportHookError(&c, hook, "unknown exception");
    }
  }
  void ReportHookError(Component* c, const char* hook, const char* what);

  // Internal: used by scene objects and components.
  void ComponentAttached(Component& c);
  void WatchedObjectChanged(SceneObject& object);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  bool InBatch() const { return batchDepth_ > 0; }
  SceneId BuildingScene() const { return buildingScene_; }
  void SetBuildingScene(SceneId id) { buildingScene_ = id; }
  // Destroys every object that does not survive scene loads, at once (hooks run now).
  void DestroySceneObjects();
  // Tells the systems that a scene finished loading.
  void SceneLoaded(SceneId id);
  // Carries out the destroys marked so far.
  void ProcessDestroys();

 private:
  void AdvanceTime();
  void RunFixedSteps();
  void RunFirstFrameHooks();
  void RunUpdateHooks();
  void RunLateUpdateHooks();
  void RunOverlayHooks();
  void CompactComponents();
  void Unlist(Component& c);
  void Register(std::unique_ptr<SceneObject> object, SceneNode* parent);
  SceneObject& CloneTree(const SceneObject& original, SceneNode* parent,
                         std::vector<std::pair<const HandleTarget*, HandleTarget*>>& map);
  template <class F>
  void ForEachActive(const char* hook, F&& f);
  template <class F>
  void ForEachWithHook(int list, const char* hook, F&& f);

  EngineOptions options_;
  std::vector<std::shared_ptr<void>> serviceOrder_;  // destroyed last, newest first
  std::map<std::type_index, std::shared_ptr<void>> services_;
  Time time_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order; null once destroyed
  std::vector<Component*> hookLists_[kFrameHookCount];  // the same, per per-frame hook
  std::vector<Component*> startQueue_;
  std::vector<SceneObject*> batch_;
  std::vector<SceneObject*> pendingDestroyObjects_;
  std::vector<Component*> pendingDestroyComponents_;
  // What a pass of ProcessDestroys works through, swapped with the pending lists: both keep their
  // capacity, so a frame that destroys does not go to the heap for its lists.
  std::vector<SceneObject*> destroyingObjects_;
  std::vector<Component*> destroyingComponents_;
  std::vector<EngineSystem*> systems_;
  std::function<void()> endOfFrameCommit_;
  int batchDepth_ = 0;
  SceneId buildingScene_ = 0;
  bool quitRequested_ = false;
  bool overlayEnabled_ = false;
  bool applicationPaused_ = false;
  bool componentsDirty_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
