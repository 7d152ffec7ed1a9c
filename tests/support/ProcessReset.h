// The one reset of what a framework test leaves in the process beyond its Player: every singleton, the
// static caches of the content, script and UI stacks, the toolkit's hooks and the engine's open bundles.
// The player fixture runs it once its Player has ended; a test without a Player that reaches the
// framework's singletons derives from ProcessResetTest.
#pragma once

#include <gtest/gtest.h>

namespace test {

// After the Player, if one ran: its objects (the windows among them) were destroyed with the Lua host
// still up, as in the client, and the singletons that end with it are gone already. Then every other
// singleton, newest first (the Lua host before the bundle manager that the start-up opens ahead of it);
// one that a Destroy makes anew goes too. Then the caches and script delegates the singletons filled,
// and last the engine's bundles, which the forgotten bundle manager counted.
void ResetProcessSingletons();

// The player fixture's reset for a test without a Player.
class ProcessResetTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

}  // namespace test
