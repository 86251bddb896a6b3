/*
 * Looks up a nav mesh by the content of its input, and builds and stores one on a miss. Get hashes
 * the geometry and settings, scans the entries linearly, and compares the full bytes only where
 * the hashes agree. A counter advanced on each call stamps the entry used, and that stamp picks
 * the one to evict when the cache is full.
 */
#include "engine/navigation/NavMeshCache.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>

namespace engine {
namespace {

// FNV-1a over the bytes: a key, not a defence against crafted input (hits are compared in full).
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
};

template <class T>
bool SameSpan(const std::vector<T>& stored, std::span<const T> given) {
  // Bytes are compared, so 0.0f and -0.0f count as different; that costs an extra build, not a
  // wrong mesh. The empty test keeps memcmp from being given a null pointer.
  return stored.size() == given.size() && (given.empty() || std::memcmp(stored.data(), given.data(), given.size_bytes()) == 0);
}

bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

std::uint64_t NavMeshCache::Hash(const NavMeshInput& input, const NavMeshBuildSettings& settings) {
  static_assert(std::is_trivially_copyable_v<NavMeshBuildSettings> && sizeof(NavMeshBuildSettings) % sizeof(float) == 0,
                "the settings are hashed and compared as their bytes");
  Fnv f;
  // Each length goes in before its data, so the same bytes split differently between the arrays
  // give a different hash input.
  f.AddValue(input.vertices.size());
  f.Add(input.vertices.data(), input.vertices.size_bytes());
  f.AddValue(input.indices.size());
  f.Add(input.indices.data(), input.indices.size_bytes());
  f.AddValue(input.walkable.size());
  f.Add(input.walkable.data(), input.walkable.size_bytes());
  f.AddValue(settings);
  return f.h;
}

bool NavMeshCache::Same(const Entry& e, const NavMeshInput& input, const NavMeshBuildSettings& settings) {
  return SameSettings(e.settings, settings) && SameSpan(e.vertices, input.vertices) && SameSpan(e.indices, input.indices) &&
         SameSpan(e.walkable, input.walkable);
}

std::shared_ptr<const NavMesh> NavMeshCache::Get(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                                 std::string* error) {
  const std::uint64_t hash = Hash(input, settings);
  ++clock_;
  for (Entry& e : entries_) {
    if (e.hash == hash && Same(e, input, settings)) {
      e.lastUse = clock_;
      ++hits_;
      return e.mesh;
    }
  }
  std::shared_ptr<const NavMesh> mesh = NavMesh::Build(input, settings, error);
  if (!mesh || capacity_ == 0) return mesh;
  if (entries_.size() >= capacity_) {
    // With lastUse values 5, 3 and 9 the entry stamped 3 goes. Its mesh lives on while a caller
    // still holds the pointer.
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    entries_.erase(oldest);
  }
  Entry e;
  e.hash = hash;
  // The input only views the caller's arrays, so the entry needs its own copies for later
  // comparisons.
  e.vertices.assign(input.vertices.begin(), input.vertices.end());
  e.indices.assign(input.indices.begin(), input.indices.end());
  e.walkable.assign(input.walkable.begin(), input.walkable.end());
  e.settings = settings;
  e.mesh = mesh;
  e.lastUse = clock_;
  entries_.push_back(std::move(e));
  return mesh;
}

}  // namespace engine
