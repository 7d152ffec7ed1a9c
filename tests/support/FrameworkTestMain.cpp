/*
 * Registers the framework components and hands PlayerFixture the singleton reset before any test
 * runs.
 */
#include <gtest/gtest.h>

#include "framework/entry/Framework.h"
#include "support/PlayerFixture.h"
#include "support/ProcessReset.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterFrameworkComponents();
  test::PlayerFixture::SetProcessReset(&test::ResetProcessSingletons);
  return RUN_ALL_TESTS();
}
