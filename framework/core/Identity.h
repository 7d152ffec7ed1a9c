// Process-wide ids for the scripts and the pools: 1, 2, 3 ... in order of request. Main thread only
// (no lock: the scripts are its callers).
#pragma once

class Identity {
 public:
  Identity() {}

  // The next id.
  static int GetIdentity();

 private:
  static int g_identity;
};
