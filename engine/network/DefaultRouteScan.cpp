#include "engine/network/DefaultRouteScan.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

namespace engine {
namespace {

constexpr uint32_t kRouteUp = 0x0001;      // RTF_UP
constexpr uint32_t kRouteReject = 0x0200;  // RTF_REJECT

// Splits a line into whitespace-separated fields; returns how many were found (at most max).
int SplitFields(std::string_view line, std::string_view* out, int max) {
  int n = 0;
  size_t i = 0;
  while (i < line.size() && n < max) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out[n++] = line.substr(start, i - start);
  }
  return n;
}

bool ParseNumber(std::string_view text, int base, uint32_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
  return ec == std::errc() && ptr == end;
}

bool AllZeroHex(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c != '0') return false;
  }
  return true;
}

bool Usable(std::string_view iface, uint32_t flags) {
  return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0 && iface != "lo";
}

// Feeds each line of a file to `line`, through a fixed buffer. Lines longer than the buffer are
// dropped (route lines are about 130 characters).
template <class F>
void ForEachLine(const char* path, F&& line) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char buffer[4096];
  size_t kept = 0;
  bool overlong = false;
  for (;;) {
    const ssize_t got = ::read(fd, buffer + kept, sizeof(buffer) - kept);
    if (got <= 0) break;
    const size_t filled = kept + static_cast<size_t>(got);
    size_t start = 0;
    for (size_t i = 0; i < filled; ++i) {
      if (buffer[i] != '\n') continue;
      if (!overlong) line(std::string_view(buffer + start, i - start));
      overlong = false;
      start = i + 1;
    }
    kept = filled - start;
    if (kept == sizeof(buffer)) {  // no newline in a whole buffer: skip to the next one
      overlong = true;
      kept = 0;
    } else if (start > 0) {
      std::memmove(buffer, buffer + start, kept);
    }
  }
  if (kept > 0 && !overlong) line(std::string_view(buffer, kept));
  ::close(fd);
}

}  // namespace

void DefaultRouteScan::Best::Offer(uint32_t m, bool isCarrier) {
  if (found && m >= metric) return;
  found = true;
  metric = m;
  carrier = isCarrier;
}

bool DefaultRouteScan::IsCarrierInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, numbers in hex except
// RefCnt, Use and Metric.
void DefaultRouteScan::AddIpv4Line(std::string_view line) {
  std::string_view f[8];
  if (SplitFields(line, f, 8) < 8) return;
  uint32_t flags = 0;
  uint32_t metric = 0;
  if (!ParseNumber(f[3], 16, flags) || !ParseNumber(f[6], 10, metric)) return;
  if (!AllZeroHex(f[1]) || !AllZeroHex(f[7]) || !Usable(f[0], flags)) return;
  ipv4_.Offer(metric, IsCarrierInterface(f[0]));
}

// Destination, prefix length, source, source prefix length, next hop, metric, reference count, use,
// flags (all hex), interface.
void DefaultRouteScan::AddIpv6Line(std::string_view line) {
  std::string_view f[10];
  if (SplitFields(line, f, 10) < 10) return;
  uint32_t prefix = 0;
  uint32_t metric = 0;
  uint32_t flags = 0;
  if (!ParseNumber(f[1], 16, prefix) || !ParseNumber(f[5], 16, metric) || !ParseNumber(f[8], 16, flags)) return;
  if (f[0].size() != 32 || !AllZeroHex(f[0]) || prefix != 0 || !Usable(f[9], flags)) return;
  ipv6_.Offer(metric, IsCarrierInterface(f[9]));
}

InternetReachability DefaultRouteScan::Result() const {
  const Best& best = ipv4_.found ? ipv4_ : ipv6_;
  if (!best.found) return InternetReachability::NotReachable;
  return best.carrier ? InternetReachability::ReachableViaCarrierDataNetwork
                      : InternetReachability::ReachableViaLocalAreaNetwork;
}

InternetReachability ReadRouteTables(const char* ipv4Path, const char* ipv6Path) {
  DefaultRouteScan scan;
  ForEachLine(ipv4Path, [&](std::string_view line) { scan.AddIpv4Line(line); });
  ForEachLine(ipv6Path, [&](std::string_view line) { scan.AddIpv6Line(line); });
  return scan.Result();
}

}  // namespace engine
