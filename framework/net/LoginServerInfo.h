// One game server of the server list, as the scripts fill it in. Exported to the scripts.
#pragma once

#include <string>

class LoginServerInfo {
 public:
  // Splits Url ("host:port") into its host text and port. A port that is missing, not a decimal number
  // or outside 1..65535 reads as 0 and logs "Url Split Failed,Port == 0" (NetWorkLog, error level).
  void SpitUrl(std::string& ip, int& port) const;

  int Id = 0;
  std::string Info;
  int Status = 0;
  // The host text, a colon and the port.
  std::string Url;
};
