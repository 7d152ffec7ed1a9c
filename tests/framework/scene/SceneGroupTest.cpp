// The map list: running values, what is refused, and that comments and declarations change nothing.
#include "framework/scene/SceneGroup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ProcessReset.h"

namespace {

// The last case reaches the process-wide group.
using SceneGroupTest = test::ProcessResetTest;

// An empty sceneName takes the value of the entry before it, so map 1002 is also "City". With no
// earlier entry there is nothing to repeat, and an empty first mapID stays an empty string in the
// list.
TEST_F(SceneGroupTest, EntriesInFileOrderWithEmptyValuesRepeatingThePreviousOne) {
  SceneGroup group;
  group.Load(R"(<?xml version="1.0"?><!-- maps --><scenes><s mapID="1001" sceneName="City"/><!-- next -->)"
             R"(<s mapID="1002" sceneName=""/><s mapID="0900" sceneName="Field"/></scenes>)");
  EXPECT_EQ(group.GetSceneMapList(), (std::vector<std::string>{"1001", "1002", "0900"}));
  EXPECT_EQ(group.Get(1001), "City");
  EXPECT_EQ(group.Get(1002), "City");
  // The number 900 becomes the text "900", which does not match the key "0900"; an id that is not
  // found gives an empty name, not an error.
  EXPECT_EQ(group.Get(900), "") << "looked up by the decimal text of the number";
  EXPECT_EQ(group.Get(4), "");
  SceneGroup empty;
  empty.Load(R"(<scenes><s mapID="" sceneName="A"/></scenes>)");
  EXPECT_EQ(empty.GetSceneMapList(), (std::vector<std::string>{""}));
}

TEST_F(SceneGroupTest, FaultsReachTheCallerAndKeepWhatCameBefore) {
  // In order: a missing mapID, a missing sceneName, a repeated mapID and an element left unclosed.
  // A missing attribute is refused, unlike an empty one.
  const char* texts[] = {
      R"(<scenes><s mapID="1" sceneName="A"/><s sceneName="B"/></scenes>)",
      R"(<scenes><s mapID="1" sceneName="A"/><s mapID="2"/></scenes>)",
      R"(<scenes><s mapID="1" sceneName="A"/><s mapID="1" sceneName="B"/></scenes>)",
      R"(<scenes><s mapID="1" sceneName="A"/><s mapID="2" sceneName="B"></scenes>)",
  };
  for (const char* text : texts) {
    SceneGroup group;
    EXPECT_THROW(group.Load(text), std::runtime_error) << text;
  }
  SceneGroup group;
  EXPECT_THROW(group.Load(texts[2]), std::runtime_error);
  EXPECT_EQ(group.Get(1), "A");
  // The group still answers for map 1 here, so the empty list also shows that Load drops earlier
  // entries.
  group.Load("");
  EXPECT_TRUE(group.GetSceneMapList().empty()) << "no document: nothing, and no error";
}

TEST_F(SceneGroupTest, TheProcessWideGroupIsReachedThroughLoadSceneGroup) {
  EXPECT_EQ(&LoadSceneGroup::Instance(), &SingleInstance<SceneGroup>::Instance());
}

}  // namespace
