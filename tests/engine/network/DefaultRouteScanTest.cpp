/*
 * Feeds route table text to the scanner and checks which kind of connection it reports. The table
 * test hands lines straight to a DefaultRouteScan, while the file tests write whole tables to disk
 * and go through ReadRouteTables, which adds buffering and absent files to the picture. The last
 * test covers the override in DeviceReachability, which is shared static state and so has to be
 * back to unforced when each scope has ended.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/network/DefaultRouteScan.h"
#include "engine/network/DeviceReachability.h"

namespace engine {
namespace {

using R = InternetReachability;

constexpr std::string_view kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT";

// Only the fields that the cases vary are parameters; gateway and counters are fixed. The metric
// is written in decimal here, whereas V6 takes it as ready-made hex text. The trailing spaces stay
// on the line, so the parser has to cope with padding after the last field.
std::string V4(std::string_view iface, std::string_view dest, std::string_view flags, int metric,
               std::string_view mask) {
  return std::string(iface) + "\t" + std::string(dest) + "\t010200C0\t" + std::string(flags) + "\t0\t0\t" +
         std::to_string(metric) + "\t" + std::string(mask) + "\t0\t0\t0   ";
}

// Takes metric before flags, the reverse of V4, following the column order of the IPv6 table. All
// arguments are strings, so swapped ones would compile and quietly build a different route.
std::string V6(std::string_view dest, std::string_view prefix, std::string_view metric, std::string_view flags,
               std::string_view iface) {
  return std::string(dest) + " " + std::string(prefix) + " 00000000000000000000000000000000 00 " +
         "fd000000000000000000000000000001 " + std::string(metric) + " 00000002 00000000 " + std::string(flags) +
         "     " + std::string(iface);
}

const std::string kAny6 = "00000000000000000000000000000000";

// Each call uses a new scan, so no route carries over between cases. The header goes in first even
// when there are no IPv4 routes, which makes every case also check that the header isn't taken for
// a route.
R Scan(std::initializer_list<std::string> v4, std::initializer_list<std::string> v6) {
  DefaultRouteScan scan;
  scan.AddIpv4Line(kIpv4Header);
  for (const std::string& l : v4) scan.AddIpv4Line(l);
  for (const std::string& l : v6) scan.AddIpv6Line(l);
  return scan.Result();
}

TEST(DefaultRouteScan, TheDefaultRouteWithTheLowestMetricNamesTheState) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> v4;
    std::initializer_list<std::string> v6;
    R expected;
  };
  // The lists don't own their strings: the backing arrays live as long as this array, so a Case
  // copied out must not outlive it. Metrics are compared within one family only: wwp0s20u6 at 50
  // beats wlan0 at 600, but in the IPv4-before-IPv6 case wwan0 at 900 still wins over an IPv6
  // route at 1. The flags 0003 and 0002 differ in the lowest bit, and without it a route doesn't
  // count.
  const Case cases[] = {
      {"no routes at all", {}, {}, R::NotReachable},
      {"only the local subnet", {V4("eth0", "000200C0", "0001", 0, "00FFFFFF")}, {}, R::NotReachable},
      {"a default route over ethernet", {V4("eth0", "00000000", "0003", 100, "00000000")}, {},
       R::ReachableViaLocalAreaNetwork},
      {"a default route over wifi", {V4("wlan0", "00000000", "0003", 600, "00000000")}, {},
       R::ReachableViaLocalAreaNetwork},
      {"a default route over mobile broadband", {V4("wwan0", "00000000", "0003", 700, "00000000")}, {},
       R::ReachableViaCarrierDataNetwork},
      {"a point-to-point modem link", {V4("ppp0", "00000000", "0001", 0, "00000000")}, {},
       R::ReachableViaCarrierDataNetwork},
      {"wifi preferred by metric over the modem",
       {V4("ppp0", "00000000", "0001", 700, "00000000"), V4("wlan0", "00000000", "0003", 600, "00000000")}, {},
       R::ReachableViaLocalAreaNetwork},
      {"the modem preferred by metric over wifi",
       {V4("wlan0", "00000000", "0003", 600, "00000000"), V4("wwp0s20u6", "00000000", "0003", 50, "00000000")}, {},
       R::ReachableViaCarrierDataNetwork},
      {"a default route that is down", {V4("eth0", "00000000", "0002", 0, "00000000")}, {}, R::NotReachable},
      {"a reject default route", {V4("eth0", "00000000", "0201", 0, "00000000")}, {}, R::NotReachable},
      {"a default route over loopback", {V4("lo", "00000000", "0001", 0, "00000000")}, {}, R::NotReachable},
      {"a zero destination with a mask is not a default route", {V4("eth0", "00000000", "0001", 0, "000000FF")}, {},
       R::NotReachable},
      {"IPv6 only, over wifi", {}, {V6(kAny6, "00", "00000400", "00000003", "wlan0")},
       R::ReachableViaLocalAreaNetwork},
      {"IPv6 only, over a carrier", {}, {V6(kAny6, "00", "00000400", "00000003", "rmnet0")},
       R::ReachableViaCarrierDataNetwork},
      {"the kernel's IPv6 unreachable entry on loopback", {}, {V6(kAny6, "00", "ffffffff", "00200200", "lo")},
       R::NotReachable},
      {"an IPv6 route that is not the default",
       {}, {V6("fd000000000000000000000000000000", "40", "00000100", "00000001", "eth0")}, R::NotReachable},
      {"IPv4 asked before IPv6", {V4("wwan0", "00000000", "0003", 900, "00000000")},
       {V6(kAny6, "00", "00000001", "00000003", "eth0")}, R::ReachableViaCarrierDataNetwork},
      {"lines that do not parse are ignored", {"garbage", "eth0\t00000000\tzz\tzz"}, {"short line"},
       R::NotReachable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(c.v4, c.v6), c.expected) << c.name;
  }
}

// Gives each test a directory named after itself, so tests running at the same time don't
// overwrite each other's tables. TearDown removes it with everything in it.
class RouteFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::path(BOXING_TEST_BINARY_DIR) /
                              ("routes-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const char* name, const std::string& text) {
    const std::string path = (dir / name).string();
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the path is returned to a reader.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(RouteFiles, TablesAreReadAcrossBufferBoundariesAndAMissingTableAddsNothing) {
  // Many subnet routes before the default one: the file spans several reads.
  std::string v4 = std::string(kIpv4Header) + "\n";
  // Each line is 52 to 54 bytes, so the block comes to more than 10,000. The first ten have
  // metrics 0 to 9, lower than the default route's 10, and must still lose because they only cover
  // a subnet.
  for (int i = 0; i < 200; ++i) v4 += V4("eth0", "000200C0", "0001", i, "00FFFFFF") + "\n";
  v4 += std::string(5000, 'x') + "\n";  // a line longer than the buffer is dropped whole
  v4 += V4("wwan0", "00000000", "0003", 10, "00000000");  // the last line has no newline
  const std::string ipv4 = Write("route", v4);
  const std::string missing = (dir / "none").string();
  // Only the unterminated last line names a carrier interface; an answer of local network or not
  // reachable would mean that line was lost or an eth0 line was taken for a default route.
  EXPECT_EQ(ReadRouteTables(ipv4.c_str(), missing.c_str()), R::ReachableViaCarrierDataNetwork);

  const std::string v6 = Write("ipv6_route", V6(kAny6, "00", "00000400", "00000003", "eth0") + "\n");
  EXPECT_EQ(ReadRouteTables(missing.c_str(), v6.c_str()), R::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(ReadRouteTables(missing.c_str(), missing.c_str()), R::NotReachable);
}

TEST(DeviceReachability, AForcedStateWinsUntilItsScopeEndsAndTheEarlierOneReturns) {
  // A state still forced from elsewhere would make the checks below meaningless, so the test stops
  // here.
  ASSERT_FALSE(DeviceReachability::Forced().has_value());
  {
    ForcedReachability offline(R::NotReachable);
    EXPECT_EQ(DeviceReachability::Current(), R::NotReachable);
    {
      ForcedReachability carrier(R::ReachableViaCarrierDataNetwork);
      EXPECT_EQ(DeviceReachability::Current(), R::ReachableViaCarrierDataNetwork);
      // Set replaces the inner scope's state only; the outer scope's NotReachable must come back
      // untouched once the inner one ends.
      carrier.Set(R::ReachableViaLocalAreaNetwork);
      EXPECT_EQ(DeviceReachability::Current(), R::ReachableViaLocalAreaNetwork);
    }
    EXPECT_EQ(DeviceReachability::Current(), R::NotReachable);
  }
  EXPECT_FALSE(DeviceReachability::Forced().has_value());
  // Unforced, the answer is the kernel's tables (whatever this machine has).
  EXPECT_EQ(DeviceReachability::Current(), ReadRouteTables());
}

}  // namespace
}  // namespace engine
