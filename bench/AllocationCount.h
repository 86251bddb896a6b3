#pragma once
// The count of heap allocations kept by the counting operator new of AllocationCounter.h, for the
// files of an executable other than the one that includes that header.

#include <atomic>

inline std::atomic<long long> g_allocations{0};
