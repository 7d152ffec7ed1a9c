// The machine's network interfaces as the platform lists them (getifaddrs): each with its name, whether
// it is up, whether it is the loopback, and its IPv4 addresses in dotted text. Tests put a fixed list in
// place of the machine's and count how often the list was asked for.
// Any thread: the installed list and the count are guarded by a leaf lock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool loopback = false;
  // Dotted text ("192.168.1.5"), in the platform's order; empty for an interface without IPv4.
  std::vector<std::string> ipv4Addresses;

  bool operator==(const NetworkInterface&) const = default;
};

class NetworkInterfaces {
 public:
  // Every interface once, in the order the platform first names it. An interface the platform cannot
  // list (no permission, no network stack) makes the list empty rather than fail: a device without a
  // network simply has no address.
  static std::vector<NetworkInterface> GetAll();

  // From now on GetAll answers `fixed`; nullopt goes back to the machine's own list.
  static void Install(std::optional<std::vector<NetworkInterface>> fixed);
  // How many times GetAll ran since the last Install.
  static std::size_t Walks();
};

}  // namespace engine
