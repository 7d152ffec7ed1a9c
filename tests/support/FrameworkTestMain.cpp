#include <gtest/gtest.h>

#include "framework/entry/Framework.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RegisterFrameworkComponents();
  return RUN_ALL_TESTS();
}
