/*
 * Takes the device's IPv4 address from the network interfaces and keeps it in m_ip, so calls after
 * a successful walk skip the walk.
 */
#include "framework/platform/SystemHardInfo.h"

#include "engine/device/NetworkInterfaces.h"

std::string SystemHardInfo::GetClientIP() {
  if (!m_ip.empty()) return m_ip;
  std::string reachable;
  std::string other;
  for (const engine::NetworkInterface& device : engine::NetworkInterfaces::GetAll())
    for (const std::string& address : device.ipv4Addresses)
      (device.up && !device.loopback ? reachable : other) = address;
  m_ip = reachable.empty() ? other : reachable;
  return m_ip;
}
