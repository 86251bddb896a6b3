#pragma once
// Reads the kernel's routing tables (/proc/net/route and /proc/net/ipv6_route) line by line and
// answers whether the device has a default route, and over which kind of interface. A default
// route is all a device needs to try the internet; nothing is sent to find out.
//
// The default route with the lowest metric decides (the one the kernel uses); IPv4 is asked before
// IPv6. A route over a mobile-broadband interface (wwan*, wwp*, ppp*, rmnet*) is the carrier's
// data network; any other is a local network. Loopback and reject routes do not count.

#include <cstdint>
#include <string_view>

#include "engine/network/InternetReachability.h"

namespace engine {

class DefaultRouteScan {
 public:
  // One line of /proc/net/route; the header and lines that do not parse are ignored.
  void AddIpv4Line(std::string_view line);
  // One line of /proc/net/ipv6_route.
  void AddIpv6Line(std::string_view line);

  InternetReachability Result() const;

  static bool IsCarrierInterface(std::string_view name);

 private:
  struct Best {
    bool found = false;
    uint32_t metric = 0;
    bool carrier = false;
    void Offer(uint32_t m, bool isCarrier);
  };
  Best ipv4_;
  Best ipv6_;
};

// Scans the two tables at these paths without allocating. A table that cannot be read adds no
// route (a kernel without IPv6 has no ipv6_route).
InternetReachability ReadRouteTables(const char* ipv4Path = "/proc/net/route",
                                     const char* ipv6Path = "/proc/net/ipv6_route");

}  // namespace engine
