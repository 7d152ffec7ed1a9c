#include "framework/core/Identity.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Other tests of this program take ids too, so the count from 1 is checked in a process of its own.
TEST(IdentityTest, IdsCountFromOneInAFreshProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool inOrder =
            Identity::GetIdentity() == 1 && Identity::GetIdentity() == 2 && Identity::GetIdentity() == 3;
        std::exit(inOrder ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
