#include "engine/device/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct State {
  std::mutex lock;
  std::optional<std::vector<NetworkInterface>> fixed;
  std::size_t walks = 0;
};

State& Shared() {
  static State state;
  return state;
}

// getifaddrs gives one entry per interface and address family (the link entry carries the flags, each
// address another entry), so entries are gathered by name, in the order the names first come.
std::vector<NetworkInterface> MachineInterfaces() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return {};
  std::vector<NetworkInterface> interfaces;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    auto found = std::find_if(interfaces.begin(), interfaces.end(),
                              [entry](const NetworkInterface& known) { return known.name == entry->ifa_name; });
    if (found == interfaces.end()) {
      NetworkInterface added;
      added.name = entry->ifa_name;
      interfaces.push_back(std::move(added));
      found = std::prev(interfaces.end());
    }
    found->up = found->up || (entry->ifa_flags & IFF_UP) != 0;
    found->loopback = found->loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
    if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
      char text[INET_ADDRSTRLEN] = {};
      const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found->ipv4Addresses.emplace_back(text);
    }
  }
  freeifaddrs(first);
  return interfaces;
}

}  // namespace

std::vector<NetworkInterface> NetworkInterfaces::GetAll() {
  State& state = Shared();
  {
    std::lock_guard guard(state.lock);
    ++state.walks;
    if (state.fixed) return *state.fixed;
  }
  return MachineInterfaces();
}

void NetworkInterfaces::Install(std::optional<std::vector<NetworkInterface>> fixed) {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  state.fixed = std::move(fixed);
  state.walks = 0;
}

std::size_t NetworkInterfaces::Walks() {
  State& state = Shared();
  std::lock_guard guard(state.lock);
  return state.walks;
}

}  // namespace engine
