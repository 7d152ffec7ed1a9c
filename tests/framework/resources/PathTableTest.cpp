// [ResourcePathHelper] [ResourceSystem] the resource path table: its entries' paths, the built-in table
// and its faults, the override list of the persistent data folder, and the lookups.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "PathStackSupport.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"

namespace pathstack_test {
namespace {

using GameCommon::ResLoader::ResourceType;

// Exercises the path table from C++, from parsing to lookup. The fixture writes table texts into
// the data folder, Init loads them and records each answer of the callback in m_told, and PathOf
// reads back the resulting path. The table and the registered callback are static state of
// ResourcePathHelper, so within a test one load acts on what the last one left, and several tests
// rely on that. OverrideListTest adds the second stage, in which a list in the persistent folder
// is merged over the built-in table in a later frame.
class PathTableTest : public PathStackTest {
 protected:
  // Takes raw text so that tests can write malformed tables. It hides the base's overload taking
  // rows, so well-formed tables have to go through Table() here.
  void WriteTable(const std::string& text) { dataFolder().Write("Resources/ResourcePathList.xml", text); }
  void WriteOverride(const std::string& text) { dataFolder().Write("Persistent/ResourcePathList.xml", text); }
  std::string Persistent() const { return engine::Application::persistentDataPath().string(); }

  bool Init() {
    return ResourceSystem::Init([this](bool ready) { m_told.push_back(ready); });
  }
  std::string PathOf(const std::string& head) {
    const auto info = ResourcePathHelper::GetPath(head);
    return info ? info->Path() : "<none>";
  }

  std::vector<bool> m_told;
};

TEST_F(PathTableTest, EntriesGiveTheirPathsByKind) {
  WriteTable(Table({{"a", "Units/A", "1"},
                    {"b", "b.bundle", "3"},
                    {"c", "streamed/c.bundle", "2"},
                    {"w", "http://192.0.2.1:1/w.bundle", "0"},
                    {"odd", "Units/Odd", "7"}}));
  ASSERT_TRUE(Init());
  struct Case {
    const char* head;
    std::string path;
    ResourceType type;
  };
  const Case cases[] = {
      {"a", "Units/A", ResourceType::Type_Resource},
      {"b", "file:///" + Persistent() + "/b.bundle", ResourceType::Type_Download},
      // Streamed entries name the persistent data folder too, not the streaming-assets folder.
      {"c", "file:///" + Persistent() + "/streamed/c.bundle", ResourceType::Type_Stream},
      {"w", "http://192.0.2.1:1/w.bundle", ResourceType::Type_NONE},
      {"odd", "Units/Odd", static_cast<ResourceType>(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    const auto info = ResourcePathHelper::GetPath(c.head);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Path(), c.path);
    EXPECT_EQ(info->Type(), c.type);
  }
  // The entry handed out is the table's own.
  ResourcePathHelper::GetPath("a")->SetPath("Units/B");
  EXPECT_EQ(PathOf("a"), "Units/B");
}

TEST_F(PathTableTest, WithoutTheOverrideTheCallbackIsToldTrueOnceBeforeInitReturns) {
  WriteTable(Table({{"a", "Units/A", "1"}}));
  ASSERT_TRUE(Init());
  EXPECT_EQ(m_told, std::vector<bool>{true});
  // Having told true, Init lets go of the callback, so nothing later can tell it again; the frames
  // below confirm that.
  EXPECT_FALSE(ResourcePathHelper::m_callback);
  Frames(4);
  EXPECT_EQ(m_told, std::vector<bool>{true});
}

TEST_F(PathTableTest, AMissingOrEmptyTableFailsInitAndTellsFalse) {
  WriteTable(Table({{"a", "Units/A", "1"}}));
  ASSERT_TRUE(Init());
  // Drops the true of the successful load, so that each case below sees only its own answer.
  m_told.clear();
  // Told false, the callback stays for the next load.
  ResourcePathHelper::m_callback = [this](bool ready) { m_told.push_back(ready); };
  struct Case {
    const char* name;
    const char* text;  // null: no table resource at all
    bool tableStays;
  };
  // The order matters. The first two cases fail before the old table is touched, so "a" from the
  // load above is still found; the root without entries has already replaced it with an empty
  // table, so that case has to come last.
  const Case cases[] = {
      {"no table", nullptr, true},
      {"an empty text", "", true},
      {"a root without entries", "<root><!-- none --> </root>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dataPath() / "Resources" / "ResourcePathList.xml");
    if (c.text) WriteTable(c.text);
    // Loaded resources are cached: a new text needs a new load.
    engine::Resources::UnloadUnusedAssets();
    // InitResource is called directly because it uses the callback already registered, where Init
    // would register a new one and start the table afresh.
    EXPECT_FALSE(ResourcePathHelper::InitResource());
    EXPECT_EQ(m_told, std::vector<bool>{false});
    EXPECT_EQ(ResourcePathHelper::GetPath("a") != nullptr, c.tableStays);
    m_told.clear();
  }
  EXPECT_FALSE(Init());
  EXPECT_EQ(m_told, std::vector<bool>{false});
}

TEST_F(PathTableTest, AMalformedTableRaisesAndKeepsTheEntriesBeforeTheFault) {
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
    bool firstStays;
  };
  // A valid entry ahead of the fault shows how far reading got: entries go into the table one by
  // one, and those before the fault stay when the error is raised.
  const std::string first = "<root><e head=\"first\" value=\"Units/A\" type=\"1\"/>";
  // The first two texts fail before any entry is read. The type must be digits through its whole
  // length, so "1x", " 1" and "" are all refused. Path faults depend on the type: file entries of
  // type 2 or 3 must stay inside the persistent folder, and a type 0 entry, whose text is used
  // unchanged, may not be a file URL.
  const Case cases[] = {
      {"no XML", "<root><e head=\"a\"", "not well-formed XML", false},
      {"another root", "<table/>", "the root element is <table>, not <root>", false},
      {"no head", first + "<e value=\"x\" type=\"1\"/></root>", "has no \"head\" attribute", true},
      {"no value", first + "<e head=\"b\" type=\"1\"/></root>", "has no \"value\" attribute", true},
      {"no type", first + "<e head=\"b\" value=\"x\"/></root>", "has no \"type\" attribute", true},
      {"a type with letters", first + "<e head=\"b\" value=\"x\" type=\"1x\"/></root>",
       "has the type \"1x\", which is no decimal integer", true},
      {"a type with a space", first + "<e head=\"b\" value=\"x\" type=\" 1\"/></root>", "which is no decimal integer",
       true},
      {"an empty type", first + "<e head=\"b\" value=\"x\" type=\"\"/></root>", "which is no decimal integer", true},
      {"a head twice", first + "<e head=\"first\" value=\"Units/B\" type=\"1\"/></root>",
       "the head \"first\" occurs twice", true},
      {"a file path out of the folder", first + "<e head=\"b\" value=\"../../etc/passwd\" type=\"3\"/></root>",
       "would leave the persistent data folder", true},
      {"a rooted file path", first + "<e head=\"b\" value=\"/etc/passwd\" type=\"2\"/></root>",
       "would leave the persistent data folder", true},
      {"a file URL", first + "<e head=\"b\" value=\"file:///etc/passwd\" type=\"0\"/></root>", "names the file URL",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTable(c.text);
    engine::Resources::UnloadUnusedAssets();
    m_told.clear();
    try {
      Init();
      // Reached only when Init returns normally. ADD_FAILURE records the failure without leaving
      // the loop, so the other cases still run.
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("the built-in ResourcePathList: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
    // For "a head twice" this also shows that the duplicate raises instead of removing the entry
    // it collides with.
    EXPECT_EQ(ResourcePathHelper::GetPath("first") != nullptr, c.firstStays);
    // A malformed table is reported by the exception alone; unlike a missing or empty one, it does
    // not tell the callback false.
    EXPECT_TRUE(m_told.empty());
  }
}

TEST_F(PathTableTest, AHeadNotInTheTableLogsOnePathLogLineAndGivesNone) {
  // Before any table, too.
  EXPECT_EQ(ResourcePathHelper::GetPath("a"), nullptr);
  WriteTable(Table({{"a", "Units/A", "1"}}));
  ASSERT_TRUE(Init());
  EXPECT_EQ(ResourcePathHelper::GetPath("nope"), nullptr);
  EXPECT_EQ(ErrorCount("PathLog log :   Can't found Path :a"), 1u);
  EXPECT_EQ(ErrorCount("PathLog log :   Can't found Path :nope"), 1u);
}

TEST_F(PathTableTest, AnotherTableReadsIntoAMapOfItsOwn) {
  WriteTable(Table({{"a", "Units/A", "1"}}));
  dataFolder().Write("Resources/Config/More.xml", Table({{"m", "more.bundle", "3"}}));
  ASSERT_TRUE(Init());
  // The list comes back as a separate map, with its paths built by the same rules; the main table
  // still has its single entry afterwards.
  const auto more = ResourcePathHelper::InitFileList("Config/More");
  ASSERT_TRUE(more.has_value());
  ASSERT_EQ(more->size(), 1u);
  EXPECT_EQ(more->at("m")->Path(), "file:///" + Persistent() + "/more.bundle");
  EXPECT_EQ(ResourcePathHelper::m_data->size(), 1u);
  // A missing list and one without entries both give no value, so a caller never gets an empty map
  // in these cases.
  EXPECT_FALSE(ResourcePathHelper::InitFileList("Config/Missing").has_value());
  dataFolder().Write("Resources/Config/Empty.xml", "<root/>");
  EXPECT_FALSE(ResourcePathHelper::InitFileList("Config/Empty").has_value());
}

// ---- The override list ------------------------------------------------------------------------------

class OverrideListTest : public PathTableTest {
 protected:
  void SetUp() override {
    PathTableTest::SetUp();
    WriteTable(Table({{"a", "Units/A", "1"}, {"b", "Units/B", "1"}}));
    // Must be set before Init, which then leaves the answer to the merge instead of telling the
    // callback itself.
    ResourceSystem::s_InitSteam = true;
  }
};

TEST_F(OverrideListTest, EntriesWhoseFilesArePresentMoveOrJoinTheTable) {
  dataFolder().Write("Persistent/moved/a.bundle", "bundle");
  dataFolder().Write("Persistent/c.txt", "text");
  // One row for each outcome: "a" has its file and moves from Units/A to the bundle, "b" names a
  // file that is not there and keeps Units/B, and "c" is new to the table and joins it because its
  // file exists.
  WriteOverride(Table({{"a", "moved/a.bundle", "3"}, {"b", "absent.bundle", "2"}, {"c", "c.txt", "2"}}));
  ASSERT_TRUE(Init());
  // Init has returned true for the built-in table, but the callback waits until the override has
  // been dealt with.
  EXPECT_TRUE(m_told.empty());
  // The list is fetched by URL and answered in a later physics step.
  ASSERT_TRUE(RunUntil([this] { return !m_told.empty(); }));
  EXPECT_EQ(m_told, std::vector<bool>{true});
  EXPECT_EQ(PathOf("a"), "file:///" + Persistent() + "/moved/a.bundle");
  EXPECT_EQ(ResourcePathHelper::GetPath("a")->Type(), ResourceType::Type_Download);
  EXPECT_EQ(PathOf("b"), "Units/B");
  EXPECT_EQ(PathOf("c"), "file:///" + Persistent() + "/c.txt");
  // The merge leaves the callback registered.
  EXPECT_TRUE(ResourcePathHelper::m_callback);
  Frames(4);
  EXPECT_EQ(m_told, std::vector<bool>{true});
}

// A missing override is a normal state and not a failure: the callback is still told true, only
// later than without the merge.
TEST_F(OverrideListTest, WithoutTheFileTheBuiltInTableStandsAndTheCallbackIsToldTrueOnce) {
  ASSERT_TRUE(Init());
  ASSERT_TRUE(RunUntil([this] { return !m_told.empty(); }));
  Frames(4);
  EXPECT_EQ(m_told, std::vector<bool>{true});
  EXPECT_EQ(PathOf("a"), "Units/A");
}

TEST_F(OverrideListTest, AMalformedListIsLoggedMergesNothingAndTellsTrueOnce) {
  dataFolder().Write("Persistent/moved/a.bundle", "bundle");
  // This entry is valid and its file exists, so merging row by row would move "a". That "a" keeps
  // Units/A in each case shows the list is checked as a whole before any of it is merged.
  const std::string good = "<e head=\"a\" value=\"moved/a.bundle\" type=\"3\"/>";
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"no XML", "<root>" + good + "<e", "not well-formed XML"},
      {"a type that is no number", "<root>" + good + "<e head=\"b\" value=\"x\" type=\"two\"/></root>",
       "which is no decimal integer"},
      {"a path out of the folder", "<root>" + good + "<e head=\"b\" value=\"../../x\" type=\"2\"/></root>",
       "would leave the persistent data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOverride(c.text);
    // The log and the answers are cleared for each case, so that the counts of one below belong to
    // this load alone.
    log().Clear();
    m_told.clear();
    ASSERT_TRUE(Init());
    ASSERT_TRUE(RunUntil([this] { return !m_told.empty(); }));
    Frames(4);
    EXPECT_EQ(m_told, std::vector<bool>{true});
    EXPECT_EQ(PathOf("a"), "Units/A");
    // The line names the list's file, so that a fault in the override can be told from one in the
    // built-in table.
    EXPECT_EQ(ErrorCount("ResourseLog log :   " + Persistent() + "/ResourcePathList.xml: "), 1u);
    EXPECT_EQ(ErrorCount(c.problem), 1u);
  }
}

TEST_F(OverrideListTest, InitAgainStartsFromAnEmptyTableAndDropsTheRunningLoads) {
  ASSERT_TRUE(Init());
  // The merge's fetch is running; a new Init drops it and starts its own.
  ResourceSystem::s_InitSteam = false;
  // The new table shares no head with the old one, so an "a" found after the second Init could
  // only be a leftover.
  WriteTable(Table({{"z", "Units/Z", "1"}}));
  engine::Resources::UnloadUnusedAssets();
  ASSERT_TRUE(Init());
  // With the override switched off the second Init starts no fetch, so a count of zero means the
  // first one's request is gone.
  EXPECT_EQ(Creaters().CreaterCount(), 0u);
  EXPECT_EQ(ResourcePathHelper::GetPath("a"), nullptr);
  EXPECT_NE(ResourcePathHelper::GetPath("z"), nullptr);
  // Time enough for a dropped fetch to answer if it were still alive; the single true comes from
  // the second Init, which told it before returning.
  Frames(6);
  // The first Init's callback was replaced before its merge could answer.
  EXPECT_EQ(m_told, std::vector<bool>{true});
}

}  // namespace
}  // namespace pathstack_test
