// The server list the scripts fetch: groups of game servers. Exported to the scripts, which fill the
// records themselves or have FromJson read the list the login service sends.
#pragma once

#include <string>
#include <string_view>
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
  // Reads a list whose JSON keys are the field names ({"Groups": [{"Order", "Name", "Servers": [{"Id",
  // "Info", "Status", "Url"}]}]}), with the rules of the announcement record: unknown keys skipped,
  // missing keys and nulls left at their defaults, and a std::runtime_error naming the path of the
  // first value of a wrong type.
  static ServerListResponse FromJson(std::string_view text);

  std::vector<ServerGroup> Groups;
};
