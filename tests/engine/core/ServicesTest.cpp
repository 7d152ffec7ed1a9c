/*
 * Checks the engine's static services: how settings are merged and read by type, and how the
 * application, screen and random state are configured from them. Settings come from a
 * settings.json in a temporary folder, from JSON overrides or from both; a test then reads them
 * directly or hands them to a service's Configure and asks its static getters. Where reports
 * matter, a LogCapture in scope counts the logged lines. Application, Screen and Random hold state
 * that outlasts a test, so the two fixtures configure defaults again on the way out and the random
 * tests seed before they draw.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "support/NestedJson.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A data folder of its own for each test, removed afterwards.
class TempDataFolder {
 public:
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the changed
  // string is the path to keep. If it fails, the exception ends the test before anything is
  // written elsewhere.
  TempDataFolder() {
    std::string pattern = (fs::temp_directory_path() / "services-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  // The error_code form is needed because a destructor is noexcept by default: an exception from
  // remove_all would end the whole test program.
  ~TempDataFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& Path() const { return m_path; }
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before a Settings reads it. No folders are created, so the parent of the relative path must
  // exist.
  void Write(const fs::path& relative, std::string_view text) const {
    std::ofstream(m_path / relative, std::ios::binary) << text;
  }

 private:
  fs::path m_path;
};

// ---- Settings ----

TEST(SettingsTest, OverridesMergeDeeplyOverTheFile) {
  TempDataFolder data;
  data.Write("settings.json", R"({"screen": {"width": 800, "height": 600}, "version": "2.0"})");
  // The override names only the width. Replacing the "screen" table whole instead of merging into
  // it would lose the height, which would then read 0 instead of 600.
  Settings settings(json{{"screen", {{"width", 1024}}}}, data.Path());
  EXPECT_EQ(settings.GetInt("screen.width", 0), 1024);
  EXPECT_EQ(settings.GetInt("screen.height", 0), 600);
  EXPECT_EQ(settings.GetString("version", ""), "2.0");
}

TEST(SettingsTest, DottedKeysInEitherSourceNameTheNestedPath) {
  TempDataFolder data;
  // The file mixes both spellings: "screen.dpi" as one dotted key beside a nested "screen" table.
  // They must end up in the same table, and so must the dotted override.
  data.Write("settings.json", R"({"screen.dpi": 160, "screen": {"width": 800, "height": 600}})");
  Settings settings(json{{"screen.width", 640}}, data.Path());
  EXPECT_EQ(settings.GetInt("screen.width", 0), 640);
  EXPECT_EQ(settings.GetInt("screen.height", 0), 600);
  EXPECT_FLOAT_EQ(settings.GetFloat("screen.dpi", 0), 160.0f);
  // The merged document itself holds the nested form, so dotted keys are expanded while settings
  // are built and not merely understood by the getters.
  EXPECT_EQ(settings.Json()["screen"]["width"], 640);
}

TEST(SettingsTest, MissingKeysAndNullAnswerTheDefaultSilently) {
  LogCapture log;
  Settings settings(json{{"a", nullptr}, {"b", 5}}, {});
  EXPECT_EQ(settings.GetInt("a", 7), 7);
  EXPECT_EQ(settings.GetInt("missing", 8), 8);
  EXPECT_EQ(settings.GetInt("b.c", 9), 9);  // a path through a non-object
  // A key that is present but null counts as absent, in line with GetInt, which answers its
  // default for it.
  EXPECT_FALSE(settings.Has("a"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsTest, WithoutAFileOnlyTheOverridesCount) {
  TempDataFolder data;
  LogCapture log;
  Settings settings(json{{"version", "3.1"}}, data.Path());
  EXPECT_EQ(settings.GetString("version", ""), "3.1");
  // A folder without a settings.json is an ordinary case, so nothing may be logged for it.
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SettingsTest, MalformedFileIsAnErrorNamingFileAndPositionAndTheOverridesStillApply) {
  TempDataFolder data;
  // The closing brace on the third line stands where a value is due, which is the position the
  // error has to name.
  data.Write("settings.json", "{\n  \"version\": \"2.0\",\n  \"screen\": }\n");
  LogCapture log;
  Settings settings(json{{"identifier", "x.y"}}, data.Path());
  EXPECT_EQ(log.Count(LogType::Error, (data.Path() / "settings.json").string()), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "line 3"), 1u);
  // The version stands before the broken spot, yet it is not used: a file that does not parse is
  // dropped whole, and only the overrides remain.
  EXPECT_EQ(settings.GetString("version", "none"), "none");
  EXPECT_EQ(settings.GetString("identifier", ""), "x.y");
}

TEST(SettingsTest, NestingPastTheBoundIsRefusedNamingTheFileAndTheRestStillApplies) {
  const int bound = kMaxJsonDepth;
  struct Case {
    const char* name;
    std::string file;
    // The setting that must read 7 afterwards; empty when the file is refused whole.
    std::string readsSeven;
    const char* error;  // nullptr: no error
  };
  // Two kinds of failure are told apart. A text that nests too deeply or holds an unreadable
  // number is refused whole, while a dotted key that would nest too deeply is skipped alone and
  // its neighbour still reads 7. Levels of both kinds add up: a key of 511 parts makes 511
  // objects, its value is the 512th and the empty object under "b" the 513th, one too many.
  const std::vector<Case> cases = {
      {"objects at the bound", test::NestedObjects(bound, "7"), test::DottedKey(bound), nullptr},
      {"objects one past it", test::NestedObjects(bound + 1, "7"), "", "nest deeper than 512 levels"},
      {"objects 100,000 deep", test::NestedObjects(100000, "7"), "", "nest deeper than 512 levels"},
      {"arrays 100,000 deep", R"({"list": )" + test::NestedArrays(100000) + "}", "", "nest deeper than 512 levels"},
      {"a number no double holds", R"({"a": 7, "big": 1e999})", "", "number overflow parsing '1e999'"},
      {"a dotted key at the bound", "{\"" + test::DottedKey(bound) + "\": 7}", test::DottedKey(bound), nullptr},
      {"a dotted key past it", "{\"" + test::DottedKey(bound + 1) + "\": 1, \"b\": 7}", "b", "nests deeper than 512"},
      {"a dotted key over an object past it", "{\"" + test::DottedKey(bound - 1) + "\": {\"b\": {}}, \"c\": 7}", "c",
       "nests deeper than 512"},
      {"a key of 100,000 parts", "{\"" + test::DottedKey(100000) + "\": 1, \"b\": 7}", "b", "nests deeper than 512"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataFolder data;
    data.Write("settings.json", c.file);
    LogCapture log;
    Settings settings(json{{"identifier", "x.y"}}, data.Path());
    // The checks go through a copy, so copying a document nested right up to the bound is
    // exercised together with reading it.
    const Settings copy = settings;
    // When the file is refused whole, the "identifier" override is the only member left, hence a
    // size of 1.
    if (c.readsSeven.empty())
      EXPECT_EQ(copy.Json().size(), 1u);
    else
      EXPECT_EQ(copy.GetInt(c.readsSeven, 0), 7);
    EXPECT_EQ(copy.GetString("identifier", ""), "x.y");
    if (c.error) {
      // Exactly one line is allowed, even for 100,000 levels. The assertion also makes the index 0
      // in the messages below valid, since it leaves the test when there is no line.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Count(LogType::Error, (data.Path() / "settings.json").string()), 1u) << log.Lines()[0].text;
      EXPECT_EQ(log.Count(LogType::Error, c.error), 1u) << log.Lines()[0].text;
    } else {
      // The streamed text is evaluated only when the expectation fails, which is just when there
      // is a first line to show.
      EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    }
  }
}

TEST(SettingsTest, FileThatIsNotAnObjectIsAnError) {
  TempDataFolder data;
  // This parses as JSON, but an array has no keys to merge. The overrides are empty as well, so
  // the settings end up empty.
  data.Write("settings.json", "[1, 2]");
  LogCapture log;
  Settings settings(json::object(), data.Path());
  EXPECT_EQ(log.Count(LogType::Error, "settings.json"), 1u);
  EXPECT_TRUE(settings.Json().empty());
}

TEST(SettingsTest, GettersReadMatchingTypes) {
  Settings settings(json{{"i", -3}, {"u", 4000000000u}, {"f", 1.5}, {"n", 2}, {"b", true}, {"s", "text"}}, {});
  EXPECT_EQ(settings.GetInt("i", 0), -3);
  EXPECT_FLOAT_EQ(settings.GetFloat("f", 0), 1.5f);
  EXPECT_FLOAT_EQ(settings.GetFloat("n", 0), 2.0f);  // integers are numbers too
  EXPECT_TRUE(settings.GetBool("b", false));
  EXPECT_EQ(settings.GetString("s", ""), "text");
}

TEST(SettingsTest, WrongTypeAnswersTheDefaultAndWarnsOncePerKey) {
  struct Case {
    const char* key;
    json value;
    std::function<bool(const Settings&)> answersDefault;
  };
  // Each default differs from what a lenient conversion would give, so a conversion would show:
  // "60" would read as 60 and not 30, and 1 would read as true and not false. The value 4000000000
  // is a whole number but lies above the largest int, 2147483647.
  const std::vector<Case> cases = {
      {"text.as.int", "60", [](const Settings& s) { return s.GetInt("text.as.int", 30) == 30; }},
      {"fraction.as.int", 1.5, [](const Settings& s) { return s.GetInt("fraction.as.int", 30) == 30; }},
      {"beyond.int", 4000000000u, [](const Settings& s) { return s.GetInt("beyond.int", 30) == 30; }},
      {"bool.as.float", true, [](const Settings& s) { return s.GetFloat("bool.as.float", 2.5f) == 2.5f; }},
      {"number.as.bool", 1, [](const Settings& s) { return s.GetBool("number.as.bool", false) == false; }},
      {"number.as.string", 5, [](const Settings& s) { return s.GetString("number.as.string", "d") == "d"; }},
      {"object.as.string", json{{"k", 1}},
       [](const Settings& s) { return s.GetString("object.as.string", "d") == "d"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    json overrides = json::object();
    // The dotted key is stored here as one flat member, and Settings turns it into the nested path
    // that the getter then follows.
    overrides[c.key] = c.value;
    Settings settings(overrides, {});
    // The capture starts after the settings are built, so it counts what the getters log and
    // nothing from the construction.
    LogCapture log;
    EXPECT_TRUE(c.answersDefault(settings));
    // The second read gives the default again but must stay silent: with a warning for each read,
    // the count below would be 2.
    EXPECT_TRUE(c.answersDefault(settings));
    EXPECT_EQ(log.Count(LogType::Warning, std::string("'") + c.key + "'"), 1u);
  }
}

// ---- Application ----

class ApplicationTest : public testing::Test {
 protected:
  // Application's state is static, so what one test configures would reach the next. TearDown runs
  // before the fixture's members are destroyed, so the data folder still exists during this call.
  void TearDown() override { Application::Configure(Settings(), m_data.Path()); }
  TempDataFolder m_data;
};

TEST_F(ApplicationTest, FoldersLieInTheDataFolderAndTheWritableOnesExist) {
  Application::Configure(Settings(), m_data.Path());
  EXPECT_EQ(Application::dataPath(), m_data.Path());
  EXPECT_EQ(Application::streamingAssetsPath(), m_data.Path() / "StreamingAssets");
  EXPECT_EQ(Application::persistentDataPath(), m_data.Path() / "Persistent");
  EXPECT_EQ(Application::temporaryCachePath(), m_data.Path() / "Cache");
  // The temporary folder starts out empty, so these two directories can only have been made by
  // Configure.
  EXPECT_TRUE(fs::is_directory(Application::persistentDataPath()));
  EXPECT_TRUE(fs::is_directory(Application::temporaryCachePath()));
}

// Runs its scope with the working folder set to a fresh temporary folder, and restores the old one
// however the scope ends.
class InTempWorkingFolder {
 public:
  // The old working folder is read in the initializer, before the body changes it.
  InTempWorkingFolder() : m_previous(fs::current_path()) { fs::current_path(m_folder.Path()); }
  // The body of a destructor runs before the members are destroyed, so the process has left the
  // temporary folder by the time m_folder removes it. The error_code form keeps a failure from
  // throwing here.
  ~InTempWorkingFolder() {
    std::error_code ec;
    fs::current_path(m_previous, ec);
  }
  const fs::path& Path() const { return m_folder.Path(); }

 private:
  TempDataFolder m_folder;
  fs::path m_previous;
};

TEST(PlayerTest, WithoutADataFolderItLeavesTheWorkingFolderUntouched) {
  InTempWorkingFolder cwd;
  {
    // The player lives in an inner block so that its construction, its frames and its destruction
    // all come before the check that the folder is still empty.
    Player player;
    player.RunFrames(3, 0.02f);
    // Still named, relative to the working folder, for whoever writes there first.
    EXPECT_EQ(Application::persistentDataPath(), fs::path("Persistent"));
    EXPECT_EQ(Application::temporaryCachePath(), fs::path("Cache"));
  }
  // Configuring with an empty data folder must create nothing either, so it comes before the
  // check. It also puts back default settings, as this test has no fixture to do so.
  Application::Configure(Settings(), {});
  // The directory iterator is dereferenced only when the expectation fails, so there is at least
  // one entry for it to name.
  EXPECT_TRUE(fs::is_empty(cwd.Path())) << fs::directory_iterator(cwd.Path())->path();
}

TEST_F(ApplicationTest, DefaultsDescribeTheAndroidClient) {
  // These settings have neither file nor overrides, so the values read below are the built-in
  // defaults.
  Application::Configure(Settings(), m_data.Path());
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_FALSE(Application::isEditor());
  EXPECT_EQ(Application::version(), "1.0");
  EXPECT_EQ(Application::identifier(), "com.morvanta.vostrel");
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_FALSE(Application::runInBackground());
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ApplicationTest, PlatformComesFromTheSettingByName) {
  struct Case {
    const char* name;
    RuntimePlatform platform;
    bool editor;
    bool mobile;
    bool error;
  };
  // Names must match exactly, including case: "android" is as unknown as "Amiga". Both fall back
  // to Android, so the logged error is the only thing that sets "android" apart from the correct
  // spelling.
  const Case cases[] = {
      {"Android", RuntimePlatform::Android, false, true, false},
      {"IPhonePlayer", RuntimePlatform::IPhonePlayer, false, true, false},
      {"LinuxPlayer", RuntimePlatform::LinuxPlayer, false, false, false},
      {"WindowsPlayer", RuntimePlatform::WindowsPlayer, false, false, false},
      {"OSXPlayer", RuntimePlatform::OSXPlayer, false, false, false},
      {"LinuxEditor", RuntimePlatform::LinuxEditor, true, false, false},
      {"WindowsEditor", RuntimePlatform::WindowsEditor, true, false, false},
      {"OSXEditor", RuntimePlatform::OSXEditor, true, false, false},
      {"android", RuntimePlatform::Android, false, true, true},
      {"Amiga", RuntimePlatform::Android, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Application::Configure(Settings(json{{"platform", c.name}}, {}), m_data.Path());
    EXPECT_EQ(Application::platform(), c.platform);
    EXPECT_EQ(Application::isEditor(), c.editor);
    EXPECT_EQ(Application::isMobilePlatform(), c.mobile);
    EXPECT_EQ(log.Count(LogType::Error, std::string("'") + c.name + "'"), c.error ? 1u : 0u);
    // The way back from platform to name holds only for recognized names. After a fallback it
    // would give "Android" and not the text from the setting.
    if (!c.error) {
      EXPECT_EQ(RuntimePlatformName(c.platform), c.name);
    }
  }
}

TEST_F(ApplicationTest, ConfigureResetsEverythingFromTheSettings) {
  // The three setters move the state away from its defaults. The settings below mention neither
  // the frame rate nor the background flag, so these two show that Configure also resets what it
  // finds no value for.
  Application::SetTargetFrameRate(30);
  Application::SetRunInBackground(true);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Application::Configure(Settings(json{{"version", "2.3.4"},
                                       {"identifier", "org.example.game"},
                                       {"internetReachability", "ReachableViaCarrierDataNetwork"}},
                                  {}),
                         m_data.Path());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_FALSE(Application::runInBackground());
  EXPECT_EQ(Application::version(), "2.3.4");
  EXPECT_EQ(Application::identifier(), "org.example.game");
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(ApplicationTest, SettingAnswersTheRunsMergedSettingsByDottedPath) {
  m_data.Write("settings.json", R"({"demo": {"gameServer": "10.0.0.1", "gamePort": 1}, "screen": {"width": 800}})");
  // The dotted override has to land inside the file's "demo" table: the port becomes 40001 instead
  // of 1, and the server beside it survives.
  Application::Configure(Settings(json{{"demo.gamePort", 40001}, {"demo.off", nullptr}}, m_data.Path()), m_data.Path());
  // A missing key, a null value and a path that runs through a number all answer null, so a caller
  // cannot tell these cases apart.
  const std::pair<const char*, json> cases[] = {
      {"demo.gamePort", 40001},           // the override wins
      {"demo.gameServer", "10.0.0.1"},    // the file's, beside it
      {"screen", json{{"width", 800}}},   // a table of settings whole
      {"demo.off", nullptr},              // null is as missing
      {"demo.gamePort.deeper", nullptr},  // through a value
      {"nothing", nullptr},
      {"", nullptr},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(Application::Setting(key), expected) << key;
  Application::Configure(Settings(), m_data.Path());
  EXPECT_EQ(Application::Setting("demo.gamePort"), nullptr) << "a new Configure forgets the old settings";
}

TEST_F(ApplicationTest, ConfigureLeavesThePlayingFlagToThePlayer) {
  // The flag is set by hand because no Player exists in this test. If Configure reset it along
  // with the other state, configuring during play would end play mode.
  Application::SetPlaying(true);
  Application::Configure(Settings(), m_data.Path());
  EXPECT_TRUE(Application::isPlaying());
  Application::SetPlaying(false);
  EXPECT_FALSE(Application::isPlaying());
}

TEST_F(ApplicationTest, QuitReachesTheCurrentPlayerAndIsHarmlessWithoutOne) {
  // No player exists yet, so this call has nothing to reach and must simply return.
  Application::Quit();
  {
    Player player(PlayerOptions{m_data.Path()});
    EXPECT_TRUE(Application::isPlaying());
    // Quit only marks the player as having quit. The object lives on until its block ends, and its
    // destruction is what clears the playing flag.
    Application::Quit();
    EXPECT_TRUE(player.HasQuit());
  }
  EXPECT_FALSE(Application::isPlaying());
  // The player is gone by now, so this call shows that its destructor withdrew it as the current
  // one; otherwise Quit would reach a destroyed object.
  Application::Quit();
}

// ---- Screen ----

class ScreenTest : public testing::Test {
 protected:
  // Screen's state is static. Configuring it before each test gives the same start whatever ran
  // earlier, and doing so again afterwards leaves the defaults to later tests.
  void SetUp() override { Screen::Configure(Settings()); }
  void TearDown() override { Screen::Configure(Settings()); }
};

TEST_F(ScreenTest, ConfigureReadsSizeAndDensityWithDefaults) {
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FLOAT_EQ(Screen::dpi(), 320.0f);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
  Screen::Configure(
      Settings(json{{"screen", {{"width", 800}, {"height", 480}, {"dpi", 240}, {"fullScreen", false}}}}, {}));
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 480);
  EXPECT_FLOAT_EQ(Screen::dpi(), 240.0f);
  EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(ScreenTest, NonPositiveResolutionIsAnErrorAndChangesNothing) {
  Screen::SetResolution(1024, 768, false);
  // The pairs cover a zero on either side, two negatives and the lowest int. The calls below ask
  // for full screen while the good call did not, so a refused call that still changed the mode
  // would be noticed.
  const std::pair<int, int> bad[] = {{0, 768}, {1024, 0}, {-1, -1}, {INT_MIN, 600}};
  for (auto [w, h] : bad) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    LogCapture log;
    Screen::SetResolution(w, h, true);
    EXPECT_EQ(log.Count(LogType::Error, std::to_string(w) + "x" + std::to_string(h)), 1u);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_FALSE(Screen::fullScreen());
  }
}

TEST_F(ScreenTest, BadSizesInTheSettingsKeepTheDefaults) {
  LogCapture log;
  // Width and height are judged as one size: -5 is paired with the default height, which gives
  // "-5x720" in the error, and the width falls back to its default. The density is judged and
  // reported separately.
  Screen::Configure(Settings(json{{"screen.width", -5}, {"screen.dpi", 0}}, {}));
  EXPECT_EQ(log.Count(LogType::Error, "-5x720"), 1u);
  EXPECT_EQ(log.Count(LogType::Error, "screen.dpi"), 1u);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_FLOAT_EQ(Screen::dpi(), 320.0f);
}

TEST_F(ScreenTest, SleepTimeoutTakesSecondsOrTheNamedValues) {
  // The named values are accepted next to positive seconds. The loop ends with 300, which is the
  // value the refused calls below must leave in place.
  for (int good : {SleepTimeout::NeverSleep, SleepTimeout::SystemSetting, 1, 300}) {
    Screen::SetSleepTimeout(good);
    EXPECT_EQ(Screen::sleepTimeout(), good);
  }
  LogCapture log;
  Screen::SetSleepTimeout(0);
  Screen::SetSleepTimeout(-3);
  EXPECT_EQ(log.Count(LogType::Error, "sleep timeout"), 2u);
  EXPECT_EQ(Screen::sleepTimeout(), 300);
}

// ---- Random ----

std::vector<float> DrawMixedSequence() {
  // Each of the 50 rounds adds 8 floats, 400 in all. The kinds of draw are mixed because they
  // share one state: if one of them took more or fewer steps on a second run, the values after it
  // would shift.
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::value());
    out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    Vector2 c = Random::insideUnitCircle();
    Vector3 s = Random::onUnitSphere();
    out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z});
  }
  return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random::InitState(1234);
  auto first = DrawMixedSequence();
  Random::InitState(1234);
  EXPECT_EQ(DrawMixedSequence(), first);
  // The "randomSeed" setting must lead to the same state as InitState with that number, so a run
  // can be repeated from its settings alone.
  Random::Configure(Settings(json{{"randomSeed", 1234}}, {}));
  EXPECT_EQ(DrawMixedSequence(), first);
  Random::InitState(1235);
  EXPECT_NE(DrawMixedSequence(), first);
}

TEST(RandomTest, IntRangeIncludesTheFirstEndAndExcludesTheSecond) {
  struct Case {
    int first;
    int second;
    int lowest;   // smallest possible result
    int highest;  // largest possible result
  };
  // The first end is included and the second excluded whichever is larger: 0..4 gives 0 to 3,
  // while 4..0 gives 1 to 4. Equal ends give that value. The last two rows span nearly all ints, a
  // width that does not fit in an int.
  const Case cases[] = {
      {0, 4, 0, 3},
      {-2, 2, -2, 1},
      {5, 5, 5, 5},
      {7, 8, 7, 7},
      {4, 0, 1, 4},
      {-1, -3, -2, -1},
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
      {INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
  };
  // With a fixed seed the draws are the same on each run, so the check for gaps below cannot fail
  // by chance now and then.
  Random::InitState(99);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.second));
    std::set<int> seen;
    // The small ranges have at most 4 values, so 400 draws all but surely hit each of them.
    for (int i = 0; i < 400; ++i) {
      int r = Random::Range(c.first, c.second);
      ASSERT_GE(r, c.lowest);
      ASSERT_LE(r, c.highest);
      seen.insert(r);
    }
    // Small ranges must come out whole: a bias or an off-by-one at the ends would leave a gap.
    if (static_cast<long long>(c.highest) - c.lowest < 8) {
      // The plain int subtraction is fine here only because the condition above, computed in long
      // long, has ruled out the wide ranges. For the INT_MIN to INT_MAX row it would overflow.
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1));
    }
  }
}

TEST(RandomTest, FloatRangeStaysBetweenTheEndsInEitherOrder) {
  // The rows cover the usual order, equal ends, reversed ends and the widest span. In the last one
  // the difference of the ends overflows a float to infinity, so a result computed from that
  // difference would fail the check for finite values.
  const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {2.5f, 2.5f}, {5.0f, -5.0f}, {-FLT_MAX, FLT_MAX}};
  Random::InitState(7);
  for (auto [a, b] : cases) {
    SCOPED_TRACE(std::to_string(a) + ".." + std::to_string(b));
    for (int i = 0; i < 400; ++i) {
      float r = Random::Range(a, b);
      ASSERT_TRUE(std::isfinite(r));
      ASSERT_GE(r, std::min(a, b));
      ASSERT_LE(r, std::max(a, b));
    }
  }
  for (int i = 0; i < 400; ++i) {
    float v = Random::value();
    // Both ends are allowed for value(), so code that scales it to an index must expect exactly 1.
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, UnitShapesKeepTheirLengths) {
  Random::InitState(3);
  for (int i = 0; i < 400; ++i) {
    Vector2 c = Random::insideUnitCircle();
    Vector3 in = Random::insideUnitSphere();
    Vector3 on = Random::onUnitSphere();
    // Squared lengths are enough for the two inside shapes, and without a tolerance a point that
    // rounds to just beyond 1 fails. Points on the sphere cannot have length exactly 1 in floats,
    // so that check allows 1e-5.
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
    ASSERT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f);
    ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
