#include "framework/core/Hashing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ThreadPool.h"
#include "framework/core/ActionList.h"
#include "support/PlayerFixture.h"

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// RFC 1321, appendix A.5.
TEST(HashingTest, Md5OfTextAndBytesMatchesTheReferenceVectors) {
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
    EXPECT_EQ(Hashing::GetMD5(c.text), c.md5) << '"' << c.text << '"';
    EXPECT_EQ(Hashing::GetMD5FromBytes(Bytes(c.text)), c.md5) << '"' << c.text << '"';
  }
}

TEST(HashingTest, BytesAreHashedWholeIncludingZeros) {
  const std::uint8_t bytes[] = {0x00, 0x01, 0x02, 0xff, 0x00};
  EXPECT_EQ(Hashing::GetMD5FromBytes(bytes), "fdead6e21928837af00e7ace8d90e157");
}

TEST(HashingTest, CryptoHashesTheUtf16LittleEndianBytes) {
  const struct {
    const char* text;
    const char* md5;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"password", "b081dbe85e1ec3ffc3d4e7d0227400cd"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "bda2556346d512a3d529d0e88725cff5"},  // two characters of the BMP
      {"\xF0\x9F\x98\x80x", "6a97fdfb41c31f10bb93dac13c34eb01"},         // a surrogate pair, then x
      {"a\xFF"
       "b",
       "282b743f0e572bf22d391b8091638d62"},  // a stray byte reads as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(Hashing::Crypto(c.text), c.md5) << '"' << c.text << '"';
  EXPECT_NE(Hashing::Crypto("abc"), Hashing::GetMD5("abc"));
}

class FileHashingTest : public test::PlayerFixture {
 protected:
  // Lets every hashing task finish, then runs what they queued.
  void Deliver() {
    engine::ThreadPool::Shutdown();
    ActionList::Instance().Update();
  }
};

TEST_F(FileHashingTest, EveryRequestSharingACallbackGetsItsOwnFilesHash) {
  const auto first = dataFolder().Write("a.bin", "abc");
  const auto second = dataFolder().Write("b.bin", "message digest");
  const auto empty = dataFolder().Write("c.bin", "");
  std::vector<std::string> hashes;
  const Hashing::HashAction getOK = [&hashes](const std::string& hash) { hashes.push_back(hash); };

  for (const auto& path : {first, second, empty}) {
    const auto task = Hashing::GetMD5FromPath(path.string(), getOK);
    ASSERT_TRUE(task->IsDone());
    EXPECT_EQ(task->Result(), "");
  }
  EXPECT_TRUE(hashes.empty()) << "hashes arrive through the action queue, never at once";
  Deliver();

  std::sort(hashes.begin(), hashes.end());
  EXPECT_EQ(hashes, (std::vector<std::string>{"900150983cd24fb0d6963f7d28e17f72", "d41d8cd98f00b204e9800998ecf8427e",
                                              "f96b697d7cb7938d525a2f31aaf161d0"}));
}

TEST_F(FileHashingTest, LargeFileIsHashedWhole) {
  std::string contents(3 * (1 << 18) + 17, '\0');
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 31 % 251);
  const auto path = dataFolder().Write("large.bin", contents);
  std::string hash;
  Hashing::GetMD5FromPath(path.string(), [&hash](const std::string& value) { hash = value; });
  Deliver();
  EXPECT_EQ(hash, Hashing::GetMD5(contents));
}

TEST_F(FileHashingTest, UnreadableFileCallsNothingAndLogsItsPath) {
  const std::string missing = (dataPath() / "missing.bin").string();
  const std::string folder = dataPath().string();
  int calls = 0;
  for (const std::string& path : {missing, folder})
    Hashing::GetMD5FromPath(path, [&calls](const std::string&) { ++calls; });
  Deliver();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ErrorCount("Helpers.GetMD5FromPath: no hash for \"" + missing + "\""), 1u);
  EXPECT_EQ(ErrorCount("Helpers.GetMD5FromPath: no hash for \"" + folder + "\""), 1u);
}

}  // namespace
