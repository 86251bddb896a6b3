#pragma once
// Nav meshes already built, found again by a hash of their source geometry and build settings, so
// that a run whose levels alternate builds each level's mesh once. A hit is confirmed against the
// stored copy of the input, so two inputs that share a hash never share a mesh. The meshes it hands
// out are shared: a level keeps its mesh while the cache may let it go.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshInput.h"

namespace engine {

class NavMeshCache {
 public:
  explicit NavMeshCache(std::size_t capacity = 4) : capacity_(capacity) {}

  // The cached mesh of this input and these settings, or one built now (null with *error filled,
  // as NavMesh::Build, when it cannot be; failures are not cached).
  std::shared_ptr<const NavMesh> Get(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                     std::string* error = nullptr);

  std::size_t Size() const { return entries_.size(); }
  // How many calls of Get were answered from the cache.
  std::size_t Hits() const { return hits_; }
  void Clear() { entries_.clear(); }

  static std::uint64_t Hash(const NavMeshInput& input, const NavMeshBuildSettings& settings);

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<std::uint8_t> walkable;
    NavMeshBuildSettings settings;
    std::shared_ptr<const NavMesh> mesh;
    std::uint64_t lastUse = 0;
  };
  static bool Same(const Entry& e, const NavMeshInput& input, const NavMeshBuildSettings& settings);

  std::size_t capacity_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
  std::size_t hits_ = 0;
};

}  // namespace engine
