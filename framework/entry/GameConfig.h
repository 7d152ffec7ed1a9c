// Where the scripts look for their UI modules. Exported to the scripts, which read and may replace the
// folder; no host code reads it.
#pragma once

#include <string>

class GameConfig {
 public:
  static inline std::string uiDir = "parent/ui/";
};
