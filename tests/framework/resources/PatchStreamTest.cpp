#include "framework/resources/PatchStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/resources/UpdateTestSupport.h"
#include "support/PlayerFixture.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/ZipWriter.h"

namespace {

namespace fs = std::filesystem;
using test::Tree;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Text that deflates well, and bytes that do not.
std::vector<std::uint8_t> Filler(std::size_t size, unsigned seed) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = seed % 2 ? static_cast<std::uint8_t>(state >> 24) : static_cast<std::uint8_t>('a' + (i / 7 + seed) % 26);
  }
  return bytes;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}
// Where the archive's directory starts, from its end record (no comment).
std::size_t DirectoryOffset(const std::vector<std::uint8_t>& archive) {
  return Le32(archive, archive.size() - 22 + 16);
}

class PatchStreamTest : public test::PlayerFixture {
 protected:
  fs::path Partial() const { return m_work.path() / "patch.zip.part"; }
  fs::path Finished() const { return m_work.path() / "patch.zip"; }
  fs::path Folder() const { return m_work.path() / "incoming"; }

  std::shared_ptr<PatchStream> Start(ExtractionLimits limits = {}) {
    return PatchStream::Start(
        Partial(), Finished(), Folder(), limits,
        [this](const std::string& name, std::span<const std::uint8_t> bytes, const fs::path& file) {
          std::lock_guard hold(m_checkedLock);
          m_checked.insert(name + (bytes.empty() ? " from the file" : " in memory"));
          if (!fs::is_regular_file(file)) return std::string("no file");
          return name == "refused.bytes" ? std::string("not a bundle") : std::string();
        });
  }
  // Writes `bytes` into the partial file as a download does, and renames it when it is complete.
  static void Append(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data() + from), static_cast<std::streamsize>(to - from));
  }
  static std::map<std::string, std::string> Expected(
      const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    std::map<std::string, std::string> tree;
    for (const auto& [name, bytes] : files) tree[name] = std::string(bytes.begin(), bytes.end());
    return tree;
  }

  test::TempFolder m_work{"patch-stream"};
  std::mutex m_checkedLock;
  std::set<std::string> m_checked;
};

// Every entry is unpacked and checked while the archive is still arriving: all of them are in the
// folder before the archive's directory is written, and the directory agrees with what was unpacked.
TEST_F(PatchStreamTest, UnpacksAndChecksEveryEntryBeforeTheArchiveEnds) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
  bundlepack::ZipWriter writer;
  for (unsigned i = 0; i < 40; ++i) {
    files.emplace_back("group" + std::to_string(i % 4) + "/sub/bundle" + std::to_string(i), Filler(1000 + 997 * i, i));
    writer.Add(files.back().first, files.back().second, i % 3 != 0);
  }
  // Larger than what is unpacked in memory: written as it unpacks and checked from the file.
  files.emplace_back("large.bytes", Filler((std::size_t{5} << 20) + 17, 2));
  writer.Add(files.back().first, files.back().second);
  files.emplace_back("refused.bytes", Bytes("x"));
  writer.Add(files.back().first, files.back().second);
  files.emplace_back("empty.bytes", std::vector<std::uint8_t>{});
  writer.Add(files.back().first, files.back().second);
  const std::vector<std::uint8_t> archive = writer.Finish();
  const std::size_t directory = DirectoryOffset(archive);

  auto stream = Start();
  // The download begins a little later than the stream, in pieces.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  for (std::size_t at = 0; at < directory; at += 64 * 1024)
    Append(Partial(), archive, at, std::min(directory, at + 64 * 1024));
  const auto unpacked = [&] {
    std::lock_guard hold(m_checkedLock);
    return m_checked.size() == files.size();
  };
  for (int i = 0; i < 5000 && !unpacked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  {
    std::lock_guard hold(m_checkedLock);
    EXPECT_EQ(m_checked.size(), files.size());
    EXPECT_TRUE(m_checked.count("large.bytes from the file"));
    EXPECT_TRUE(m_checked.count("group0/sub/bundle0 in memory"));
  }
  Append(Partial(), archive, directory, archive.size());
  fs::rename(Partial(), Finished());
  stream->Finish();
  const PatchStream::Result& result = stream->Wait();
  EXPECT_TRUE(result.complete) << result.why;
  ASSERT_EQ(result.entries.size(), files.size());
  EXPECT_EQ(PatchStream::DirectoryDiffers(Finished(), result.entries), "");
  EXPECT_EQ(result.refused, (std::vector<std::pair<std::string, std::string>>{{"refused.bytes", "not a bundle"}}));
  EXPECT_EQ(Tree(Folder()), Expected(files));
  // Adopted, the folder stays when the stream goes.
  stream->Adopt();
  stream.reset();
  EXPECT_TRUE(fs::exists(Folder() / "large.bytes"));
}

// Whatever the stream does not handle plainly ends its head start (the apply then extracts the archive
// the usual way); nothing is written outside its folder, and abandoning it removes the folder.
TEST_F(PatchStreamTest, AnythingButAPlainArchiveEndsTheHeadStartAndLeavesNothingOutside) {
  const auto plain = [](std::vector<std::pair<std::string, std::string>> entries, bool compress = true) {
    bundlepack::ZipWriter writer;
    for (auto& [name, text] : entries) writer.Add(name, Bytes(text), compress);
    return writer.Finish();
  };
  const auto withFlag = [](std::vector<std::uint8_t> archive, std::uint8_t flag) {
    archive[6] |= flag;
    return archive;
  };
  // The second entry's local header renamed to the first's name (libzip writes no archive with a name
  // twice; the directory keeps "b.txt").
  const auto twice = [](std::vector<std::uint8_t> archive) {
    const std::string name = "b.txt";
    const auto at = std::search(archive.begin(), archive.end(), name.begin(), name.end());
    *at = 'a';
    return archive;
  };
  const auto damaged = [](std::vector<std::uint8_t> archive) {
    // Inside the first entry's packed bytes, past its header, name and extra field.
    archive[30 + (archive[26] | (archive[27] << 8)) + (archive[28] | (archive[29] << 8)) + 3] ^= 0x5a;
    return archive;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> archive;
    const char* why;
    ExtractionLimits limits{};
    std::size_t cut = 0;  // when not 0, only this many bytes come (a download that stopped)
  };
  ExtractionLimits small;
  small.maxEntrySize = 100;
  const std::string big(200, 'b');
  const std::vector<Case> cases = {
      {"an unsafe name", plain({{"ok.txt", "fine"}, {"../escape.txt", "bad"}}), "is not extracted as it stands"},
      {"the staging folder's name", plain({{".unzip-staging/x", "bad"}}), "is not extracted as it stands"},
      {"a name twice", twice(plain({{"a.txt", "one"}, {"b.txt", "two"}})), "comes twice"},
      {"a data descriptor", withFlag(plain({{"a.txt", "text"}}), 8), "data descriptor"},
      {"encryption", withFlag(plain({{"a.txt", "text"}}), 1), "encrypted"},
      {"damaged packed bytes", damaged(plain({{"a.txt", std::string(4000, 'q') + "tail"}})), "the entry a.txt"},
      {"damaged stored bytes", damaged(plain({{"a.txt", "stored text here"}}, false)), "stated size and CRC"},
      {"an entry over the limit", plain({{"big.txt", big}}), "passes the extraction limits", small},
      {"a file where a folder goes", plain({{"a", "file"}, {"a/b", "inside"}}), "cannot"},
      {"a download that stopped", plain({{"a.txt", std::string(3000, 'z')}}), "the archive ended", {}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Finished());
    auto stream = Start(c.limits);
    Append(Finished(), c.archive, 0, c.cut ? c.cut : c.archive.size());
    stream->Finish();
    const PatchStream::Result& result = stream->Wait();
    EXPECT_FALSE(result.complete);
    EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
    stream->Abandon();
    EXPECT_FALSE(fs::exists(Folder()));
    std::set<std::string> outside;
    for (const auto& entry : fs::directory_iterator(m_work.path())) outside.insert(entry.path().filename().string());
    EXPECT_EQ(outside, (std::set<std::string>{"patch.zip"}));
    EXPECT_FALSE(fs::exists(m_work.path().parent_path() / "escape.txt"));
  }
}

// The result counts only when the archive's directory says what the local headers said.
TEST_F(PatchStreamTest, TheDirectoryMustAgreeEntryForEntry) {
  bundlepack::ZipWriter writer;
  writer.Add("a.txt", Bytes("alpha"));
  writer.Add("b.txt", Bytes("beta"));
  writer.AddSymlink("link", "/etc/passwd");
  bundlepack::WriteFileAtomically(Finished(), writer.Finish());
  // What the archive's own headers say, as a stream reads them.
  auto stream = Start();
  stream->Finish();
  const PatchStream::Result result = stream->Wait();
  ASSERT_EQ(result.entries.size(), 3u);
  EXPECT_NE(PatchStream::DirectoryDiffers(Finished(), result.entries).find("symbolic link"), std::string::npos);
  std::vector<PatchStream::Entry> headers = result.entries;
  headers.pop_back();
  EXPECT_NE(PatchStream::DirectoryDiffers(Finished(), headers).find("lists 3 entries, its headers 2"),
            std::string::npos);
  std::vector<PatchStream::Entry> renamed = result.entries;
  renamed[1].name = "c.txt";
  EXPECT_NE(PatchStream::DirectoryDiffers(Finished(), renamed).find("entry 1 is not what its header said"),
            std::string::npos);
  std::vector<PatchStream::Entry> elsewhere = result.entries;
  elsewhere[1].headerOffset += 1;
  EXPECT_NE(PatchStream::DirectoryDiffers(Finished(), elsewhere).find("entry 1 is not what its header said"),
            std::string::npos);
  std::vector<PatchStream::Entry> otherCrc = result.entries;
  otherCrc[0].crc ^= 1;
  EXPECT_NE(PatchStream::DirectoryDiffers(Finished(), otherCrc), "");
}

// A stream whose download never comes, or stops half-way, ends when it is abandoned.
TEST_F(PatchStreamTest, AbandoningEndsAStreamWaitingForBytes) {
  for (const bool someBytes : {false, true}) {
    SCOPED_TRACE(someBytes ? "half an entry came" : "nothing came");
    auto stream = Start();
    if (someBytes) {
      bundlepack::ZipWriter writer;
      writer.Add("a.txt", Filler(100000, 3));
      const std::vector<std::uint8_t> archive = writer.Finish();
      Append(Partial(), archive, 0, archive.size() / 2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stream->Abandon();
    EXPECT_FALSE(stream->Wait().complete);
    EXPECT_FALSE(fs::exists(Folder()));
    fs::remove(Partial());
  }
}

// A Player that ends while a download is being followed does not wait for bytes that no longer come.
TEST_F(PatchStreamTest, APlayersEndAbandonsAStreamStillFollowingItsDownload) {
  auto stream = Start();
  bundlepack::ZipWriter writer;
  writer.Add("a.txt", Filler(100000, 3));
  const std::vector<std::uint8_t> archive = writer.Finish();
  Append(Partial(), archive, 0, archive.size() / 2);
  StopPlayer();
  EXPECT_FALSE(stream->Wait().complete);
  stream->Abandon();
  EXPECT_FALSE(fs::exists(Folder()));
}

}  // namespace
