#pragma once
// Counts the heap allocations of a benchmark executable: it replaces the global operator new, so
// include it in exactly one file of each benchmark (each bench/<name>.cpp is its own executable).
// Read g_allocations before and after the measured frames (other files of the executable read it
// through AllocationCount.h).

// The replacement pairs malloc with free; GCC then sees free() on memory it believes came from new
// wherever a delete is inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>
#include <new>

#include "bench/AllocationCount.h"

// Kept out of line: inlined into static initialisers, GCC would see malloc paired with the sized
// delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw form too (sorting's temporary buffers use it): its memory comes back through the
// plain delete above, so it must come from malloc as well.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
