/*
 * Keeps a process-wide override in front of the routing table scan: while it is set the tables are
 * not read, and otherwise each query scans them afresh.
 */
#include "engine/network/DeviceReachability.h"

#include "engine/network/DefaultRouteScan.h"

namespace engine {
namespace {
// Main thread only, like every caller.
std::optional<InternetReachability> g_forced;
}  // namespace

InternetReachability DeviceReachability::Current() {
  if (g_forced) return *g_forced;
  return ReadRouteTables();
}

void DeviceReachability::Force(InternetReachability state) { g_forced = state; }
void DeviceReachability::ClearForced() { g_forced.reset(); }
std::optional<InternetReachability> DeviceReachability::Forced() { return g_forced; }

}  // namespace engine
