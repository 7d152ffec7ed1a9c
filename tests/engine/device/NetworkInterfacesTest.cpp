/*
 * Checks the interface list in two forms: a fixed one put in by Install, and the machine's own.
 * Install also sets the walk counter back to zero.
 */
#include "engine/device/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::NetworkInterface;
using engine::NetworkInterfaces;

TEST(NetworkInterfacesTest, AnInstalledListIsAnsweredAsItIsAndEveryWalkCounted) {
  NetworkInterface wifi;
  wifi.name = "wlan0";
  wifi.up = true;
  wifi.ipv4Addresses = {"192.168.1.5"};
  const std::vector<NetworkInterface> fixed = {wifi, NetworkInterface{"lo", true, true, {"127.0.0.1"}}};
  NetworkInterfaces::Install(fixed);
  EXPECT_EQ(NetworkInterfaces::Walks(), 0u);
  EXPECT_EQ(NetworkInterfaces::GetAll(), fixed);
  EXPECT_EQ(NetworkInterfaces::GetAll(), fixed);
  EXPECT_EQ(NetworkInterfaces::Walks(), 2u);
  // Goes back to the machine's list, so the fixed one does not stay in place for later tests.
  NetworkInterfaces::Install(std::nullopt);
  EXPECT_EQ(NetworkInterfaces::Walks(), 0u);
}

TEST(NetworkInterfacesTest, TheMachinesListNamesEachInterfaceOnceWithDottedAddresses) {
  NetworkInterfaces::Install(std::nullopt);
  std::set<std::string> names;
  for (const NetworkInterface& device : NetworkInterfaces::GetAll()) {
    // insert reports false for a name already seen, so an interface with several addresses must
    // still be one entry.
    EXPECT_TRUE(names.insert(device.name).second) << device.name << " listed twice";
    for (const std::string& address : device.ipv4Addresses) {
      in_addr parsed{};
      EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << device.name << ": " << address;
    }
    if (device.loopback) {
      // A loopback device may have no IPv4 address; rfind from position 0 tests for the prefix.
      EXPECT_TRUE(device.ipv4Addresses.empty() || device.ipv4Addresses.front().rfind("127.", 0) == 0) << device.name;
    }
  }
  // The loop evaluates GetAll once, hence one walk.
  EXPECT_EQ(NetworkInterfaces::Walks(), 1u);
}

}  // namespace
