/*
 * Checks the Helpers functions against fixed expected values: MD5 digests, text lengths, colours,
 * JSON members, times and device calls. Functions without outside state run in plain tests. Those
 * that read the clock use a fixture that unpins it, and those that need a running Player use
 * fixtures derived from PlayerFixture. File hashes take the longest path: a request starts a pool
 * task, the task queues its result on ActionList, and the callback runs in ActionList's Update, so
 * a test must drain the pool before it updates the list.
 */
#include "framework/core/Helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/ThreadPool.h"
#include "engine/device/Haptics.h"
#include "framework/core/ActionList.h"
#include "support/PlayerFixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The span only views the text, so the text has to outlive it. A C string argument ends at its
// first zero byte, which is why data with zeros inside is passed as an array instead.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// RFC 1321, appendix A.5.
TEST(HelpersHashTest, Md5OfTextAndBytesMatchesTheReferenceVectors) {
  const struct {
    const char* text;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    // The text and the byte overload must agree on one digest, so the text form has to hash the
    // characters as they are, without widening them first.
    EXPECT_EQ(Helpers::GetMD5(c.text), c.md5) << '"' << c.text << '"';
    EXPECT_EQ(Helpers::GetMD5FromBytes(Bytes(c.text)), c.md5) << '"' << c.text << '"';
  }
}

TEST(HelpersHashTest, BytesAreHashedWholeIncludingZeros) {
  // The zeros at both ends matter: a hash that treated the data as a C string would stop at the
  // first byte and return the digest of empty input.
  const std::uint8_t bytes[] = {0x00, 0x01, 0x02, 0xff, 0x00};
  EXPECT_EQ(Helpers::GetMD5FromBytes(bytes), "fdead6e21928837af00e7ace8d90e157");
}

// Crypto widens the text before hashing, so "abc" is hashed as the six bytes 61 00 62 00 63 00.
// Empty text has no bytes in either encoding and therefore shares its digest with plain MD5.
TEST(HelpersHashTest, CryptoHashesTheUtf16LittleEndianBytes) {
  const struct {
    const char* text;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"password", "b023637e9ed60f4816d94013c63e96ee"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "bda2556346d512a3d529d0e88725cff5"},  // two characters of the BMP
      {"\xF0\x9F\x98\x80x", "6a97fdfb41c31f10bb93dac13c34eb01"},         // a surrogate pair, then x
      {"a\xFF"
       "b",
       "282b743f0e572bf22d391b8091638d62"},  // a stray byte reads as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(Helpers::Crypto(c.text), c.md5) << '"' << c.text << '"';
  EXPECT_NE(Helpers::Crypto("abc"), Helpers::GetMD5("abc"));
}

// Counts are neither bytes nor characters: the two accented letters and the t take five bytes but
// three units, while a four-byte sequence is one character and two units. In the last case the cut
// sequence gives one replacement and the "a" after it still counts, hence 2.
TEST(HelpersTextTest, StringCountIsTheLengthInUtf16CodeUnits) {
  const struct {
    const char* text;
    int units;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", 2},
      {"\xF0\x9F\x98\x80", 2},
      {"\xC3\xA9t\xC3\xA9", 3},
      {"\xFF", 1},
      {"\xE4\xBD", 1},      // a sequence cut short is one replacement character
      {"\xED\xA0\x80", 3},  // an encoded surrogate is three malformed bytes
      {"\xE4\xBD"
       "a",
       2},
  };
  for (const auto& c : cases) EXPECT_EQ(Helpers::GetStringCnt(c.text), c.units) << '"' << c.text << '"';
}

TEST(HelpersTextTest, SystemTypeIsAlwaysOne) { EXPECT_EQ(Helpers::GetSystemType(), 1); }

// A channel is clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5, so 128 or 80 in
// hex, and 0.0039 gives 0.99, so 01. NaN is written as 00.
TEST(HelpersColorTest, ColorToHexWritesRoundedUpperCaseChannels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    engine::Color color;
    const char* hex;
  } cases[] = {
      {engine::Color(1.0f, 0.5f, 0.0f, 1.0f), "FF8000FF"},
      {engine::Color(0.0f, 0.0f, 0.0f, 0.0f), "00000000"},
      {engine::Color(0.2f, 0.6f, 0.8f, 0.0039f), "3399CC01"},
      // Channels outside 0..1 stay two digits, so the later channels keep their place.
      {engine::Color(2.0f, -1.0f, nan, 0.2f), "FF000033"},
  };
  for (const auto& c : cases) EXPECT_EQ(Helpers::ColorToHex(c.color), c.hex);
}

// Each pair of digits is divided by 255, so 80 reads as 128/255, slightly above one half. Only the
// first eight characters count, and whatever follows them is ignored.
TEST(HelpersColorTest, HexToColorReadsFourBytesOfEitherCase) {
  const engine::Color red = Helpers::HexToColor("FF000080");
  EXPECT_FLOAT_EQ(red.r, 1.0f);
  EXPECT_FLOAT_EQ(red.g, 0.0f);
  EXPECT_FLOAT_EQ(red.b, 0.0f);
  EXPECT_FLOAT_EQ(red.a, 128.0f / 255.0f);
  const engine::Color orange = Helpers::HexToColor("ff8000ffTRAILING");
  EXPECT_FLOAT_EQ(orange.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(orange.a, 1.0f);
  // Reading divides by 255 and writing multiplies by it and rounds, so a byte survives the round
  // trip unchanged.
  EXPECT_EQ(Helpers::ColorToHex(Helpers::HexToColor("3399CC01")), "3399CC01");
}

// Length alone is not enough of a check. The texts with a space or a minus sign have eight
// characters, and a lenient number parser would take " 0" or "-F" as a valid pair.
TEST(HelpersColorTest, HexToColorRefusesTextThatIsNotEightHexDigits) {
  for (const char* text : {"", "FF0000", "FF00008", "GG000080", "FF00 080", "#FF000080", "-F000080"})
    EXPECT_THROW(Helpers::HexToColor(text), std::invalid_argument) << '"' << text << '"';
}

TEST(HelpersJsonTest, SetJsonDataStoresAStringMember) {
  nlohmann::json node = {{"name", 5}};
  // The member held a number before, so setting it replaces the type as well as the value.
  Helpers::SetJsonData(node, "name", "Ada");
  Helpers::SetJsonData(node, "new", "");
  EXPECT_EQ(node, nlohmann::json({{"name", "Ada"}, {"new", ""}}));
  // A default-constructed json is null, not an object. Storing the first member has to turn it
  // into one.
  nlohmann::json empty;
  Helpers::SetJsonData(empty, "k", "v");
  EXPECT_EQ(empty, nlohmann::json({{"k", "v"}}));
}

TEST(HelpersJsonTest, GetJsonDataGivesTheMembersText) {
  // A string member comes back unescaped and without quotes, while other kinds come back as
  // compact JSON. A missing key and a node that is no object both give empty text, which a caller
  // can tell from a JSON null but not from an empty string member.
  const nlohmann::json node = nlohmann::json::parse(R"({"s":"t\"x","n":12,"o":{"a":[1,true]},"z":null})");
  EXPECT_EQ(Helpers::GetJsonData(node, "s"), "t\"x");
  EXPECT_EQ(Helpers::GetJsonData(node, "n"), "12");
  EXPECT_EQ(Helpers::GetJsonData(node, "o"), R"({"a":[1,true]})");
  EXPECT_EQ(Helpers::GetJsonData(node, "z"), "null");
  EXPECT_EQ(Helpers::GetJsonData(node, "missing"), "");
  EXPECT_EQ(Helpers::GetJsonData(nlohmann::json::array({1, 2}), "s"), "");
}

class HelpersTimeTest : public ::testing::Test {
 protected:
  // The pinned clock is static and would outlive the test. TearDown also runs after a failed
  // assertion, so later tests do not inherit the pinned time.
  void TearDown() override { DateTime::SetFixedUtcNow(std::nullopt); }
};

// A tick is 100 ns, so a second has 10'000'000 and a millisecond 10'000. 1.5 s and 2.5 s both
// round to 2, yet a single tick above 2.5 s gives 3. Seconds and milliseconds are each rounded
// from the ticks: -0.5 s is 0 seconds but still -500 milliseconds.
TEST_F(HelpersTimeTest, TimeStampRoundsHalvesToEven) {
  const struct {
    std::int64_t ticksSinceEpoch;
    std::int64_t seconds;
    std::int64_t milliseconds;
  } cases[] = {
      {15'000'000, 2, 1'500},  // 00:00:01.5
      {25'000'000, 2, 2'500},  // 00:00:02.5
      {25'000'001, 3, 2'500},
      {5'000, 0, 0},   // half a millisecond, to the even 0
      {15'000, 0, 2},  // one and a half milliseconds
      {-15'000'000, -2, -1'500},
      {-5'000'000, 0, -500},
  };
  for (const auto& c : cases) {
    DateTime::SetFixedUtcNow(DateTime(DateTime::UnixEpochTicks + c.ticksSinceEpoch));
    EXPECT_EQ(Helpers::GetTimeStamp(true), c.seconds) << c.ticksSinceEpoch;
    EXPECT_EQ(Helpers::GetTimeStamp(false), c.milliseconds) << c.ticksSinceEpoch;
  }
}

TEST_F(HelpersTimeTest, DefaultTimeIsTheUnixEpochInUtc) {
  EXPECT_EQ(Helpers::defaultTime.Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(Helpers::defaultTime.Kind(), DateTimeKind::Utc);
}

TEST_F(HelpersTimeTest, GetDateTimeAddsMillisecondsToTheEpochInUtc) {
  EXPECT_EQ(Helpers::GetDateTime(0), Helpers::defaultTime);
  const DateTime time = Helpers::GetDateTime(1'700'000'000'123);
  EXPECT_EQ(time.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(time, DateTime(2023, 11, 14, 22, 13, 20, 123, DateTimeKind::Utc));
  EXPECT_EQ(Helpers::GetDateTime(-1'000), DateTime(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc));
  // The two limits would overflow 64 bits when multiplied into ticks. The other two values are the
  // last millisecond before year 1 and the first one of year 10000, just outside what a DateTime
  // can hold.
  for (std::int64_t time : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(),
                            std::int64_t{-62'135'596'800'001}, std::int64_t{253'402'300'800'000}})
    EXPECT_THROW(Helpers::GetDateTime(time), std::out_of_range) << time;
}

TEST_F(HelpersTimeTest, DateTimeTextRoundTrips) {
  const DateTime time(2024, 7, 4, 18, 30, 5, 0, DateTimeKind::Utc);
  const std::string text = Helpers::DateTimeToString(time);
  // The text uses month/day order, no leading zeros and a 12-hour clock, so 18:30:05 becomes
  // 6:30:05 PM. It has no fraction of a second, and the round trip is exact because the time has
  // zero milliseconds.
  EXPECT_EQ(text, "7/4/2024 6:30:05 PM");
  EXPECT_EQ(Helpers::StringToDateTime(text), time);
  EXPECT_THROW(Helpers::StringToDateTime("not a date"), engine::DateTimeFormatError);
}

// The record of played haptics is static, so it is emptied on both sides of each test. The
// clearing sits inside the Player's lifetime: after the base SetUp and before the base TearDown.
class HelpersEngineTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Haptics::ClearPlayed();
  }
  void TearDown() override {
    engine::Haptics::ClearPlayed();
    PlayerFixture::TearDown();
  }
};

TEST_F(HelpersEngineTest, TimeCounterHasAnEndTimeOnlyWhenOneIsGiven) {
  const TimeCounter withEnd = Helpers::MakeTimeCounter(5.0f);
  const TimeCounter withoutEnd = Helpers::MakeTimeCounter(0.0f);
  const TimeCounter negative = Helpers::MakeTimeCounter(-3.0f);
  // One frame of 0.25 s takes 5 down to 4.75. Zero and negative lengths both count from 0, so they
  // read -0.25 alike, and the -3 is not kept.
  player().RunFrame(0.25f);
  EXPECT_FLOAT_EQ(withEnd.GetEndTime(), 4.75f);
  EXPECT_FLOAT_EQ(withoutEnd.GetEndTime(), -0.25f);
  EXPECT_FLOAT_EQ(negative.GetEndTime(), -0.25f);
}

// The longer side is divided by the shorter one, so turning the screen changes nothing. The limit
// lies at 1.98 and includes it: 1980x1000 counts as notched, 1979x1000 does not.
TEST_F(HelpersEngineTest, TallScreensCountAsNotched) {
  const struct {
    int width, height, notched;
  } cases[] = {{2340, 1080, 1}, {1920, 1080, 0}, {1080, 2340, 1}, {1980, 1000, 1}, {1979, 1000, 0}};
  for (const auto& c : cases) {
    engine::Screen::SetResolution(c.width, c.height, true);
    EXPECT_EQ(Helpers::isLiuHaiScreen(), c.notched) << c.width << "x" << c.height;
  }
}

TEST_F(HelpersEngineTest, VibrateAndShakePhoneReachTheHaptics) {
  Helpers::Vibrate();
  Helpers::ShakePhone(0.8f, 0.4f);
  const auto played = engine::Haptics::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].kind, engine::HapticEffect::Kind::Vibration);
  EXPECT_EQ(played[1].kind, engine::HapticEffect::Kind::Continuous);
  EXPECT_FLOAT_EQ(played[1].intensity, 0.8f);
  EXPECT_FLOAT_EQ(played[1].duration, 0.4f);
  // ShakePhone takes no sharpness from its caller and supplies this value itself.
  EXPECT_FLOAT_EQ(played[1].sharpness, 0.5f);
}

TEST_F(HelpersEngineTest, ShakePhoneFallsBackToALightImpact) {
  // The device's abilities come from the Player's settings, so switching continuous haptics off
  // takes a restart. The fallback is a fixed pattern that drops the requested strength and
  // duration.
  RestartPlayer({{"device", {{"continuousHaptics", false}}}});
  Helpers::ShakePhone(0.8f, 0.4f);
  const auto played = engine::Haptics::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].kind, engine::HapticEffect::Kind::Pattern);
  EXPECT_EQ(played[0].pattern, engine::HapticPattern::LightImpact);
}

TEST_F(HelpersEngineTest, ClipboardTextRoundTrips) {
  Helpers::SetClipboardText("invite code \xE4\xBD\xA0");
  EXPECT_EQ(Helpers::GetClipboardText(), "invite code \xE4\xBD\xA0");
}

class HelpersFileHashTest : public test::PlayerFixture {
 protected:
  // Lets every hashing task finish, then runs what they queued.
  void Deliver() {
    // The order matters: an Update made while a task is still hashing would run before that task
    // has queued its result, and the callback would be missed.
    engine::ThreadPool::Shutdown();
    ActionList::Instance().Update();
  }
};

TEST_F(HelpersFileHashTest, EveryRequestSharingACallbackGetsItsOwnFilesHash) {
  const auto first = dataFolder().Write("a.bin", "abc");
  const auto second = dataFolder().Write("b.bin", "message digest");
  const auto empty = dataFolder().Write("c.bin", "");
  std::vector<std::string> hashes;
  // The callback holds a reference to the vector, so the vector has to live until Deliver has run.
  const Helpers::HashAction getOK = [&hashes](const std::string& hash) { hashes.push_back(hash); };

  for (const auto& path : {first, second, empty}) {
    const auto task = Helpers::GetMD5FromPath(path.string(), getOK);
    // The returned task is complete at once and its result is empty, so it says nothing about the
    // hash. The digest reaches the caller through the callback alone.
    ASSERT_TRUE(task->IsDone());
    EXPECT_EQ(task->Result(), "");
  }
  EXPECT_TRUE(hashes.empty()) << "hashes arrive through the action queue, never at once";
  Deliver();

  // The pool may finish the files in any order, so the digests are compared as a sorted list.
  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(hashes, (std::vector<std::string>{"900150983cd24fb0d6963f7d28e17f72", "d41d8cd98f00b204e9800998ecf8427e",
                                              "f96b697d7cb7938d525a2f31aaf161d0"}));
}

TEST_F(HelpersFileHashTest, LargeFileIsHashedWhole) {
  // The size is 786,449 bytes, an odd number, so a reader working in blocks of an even size is
  // left with a short last block that must be hashed too.
  std::string contents(3 * (1 << 18) + 17, '\0');
  // The pattern repeats every 251 bytes, a prime, so blocks with a power-of-two size differ from
  // each other and a repeated or swapped block changes the digest.
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 31 % 251);
  const auto path = dataFolder().Write("large.bin", contents);
  std::string hash;
  Helpers::GetMD5FromPath(path.string(), [&hash](const std::string& value) { hash = value; });
  Deliver();
  EXPECT_EQ(hash, Helpers::GetMD5(contents));
}

TEST_F(HelpersFileHashTest, UnreadableFileCallsNothingAndLogsItsPath) {
  // The folder exists but cannot be read as a file, so a check for mere existence would let it
  // through. In both cases the callback is not called, and the log entry is the sign of failure.
  const std::string missing = (dataPath() / "missing.bin").string();
  const std::string folder = dataPath().string();
  int calls = 0;
  for (const std::string& path : {missing, folder})
    Helpers::GetMD5FromPath(path, [&calls](const std::string&) { ++calls; });
  Deliver();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ErrorCount("Helpers.GetMD5FromPath: no hash for \"" + missing + "\""), 1u);
  EXPECT_EQ(ErrorCount("Helpers.GetMD5FromPath: no hash for \"" + folder + "\""), 1u);
}

}  // namespace
