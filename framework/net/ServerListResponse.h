// The server list the scripts fetch and fill in: groups of game servers. Exported to the scripts.
#pragma once

#include <string>
#include <vector>

#include "framework/net/LoginServerInfo.h"

class ServerGroup {
 public:
  int Order = 0;
  std::string Name;
  std::vector<LoginServerInfo> Servers;
};

class ServerListResponse {
 public:
  std::vector<ServerGroup> Groups;
};
