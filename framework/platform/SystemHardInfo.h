// Device facts the framework works out itself rather than asking the Java side: the device's IPv4
// address. Exported to the scripts. Main thread only.
#pragma once

#include <string>

class SystemHardInfo {
 public:
  // The address found by the last walk that found one; empty until then.
  static inline std::string m_ip;

  // The cached address, else a walk of the interfaces in the platform's order: every IPv4 address
  // replaces the one before, but an address of an interface that is up and not the loopback is never
  // replaced by one that is not (a phone's WiFi or mobile address, not 127.0.0.1 or a dead link's). The
  // empty text when the device has no IPv4 address at all, and then the next call walks again.
  static std::string GetClientIP();
};
