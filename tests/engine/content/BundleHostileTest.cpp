// Bundles made to hurt the reader: an index or a manifest nested past the JSON depth bound or holding
// a number no double holds, entries that declare far more bytes than they hold, a manifest that lists
// a bundle twice. Each is refused (or warned about) naming the bundle and the entry, and costs no more
// memory than the bytes that are really there.
#include <atomic>
#include <cstdint>
#include <cstring>

#include "BundleTestSupport.h"
#include "engine/content/AssetDecoder.h"
#include "engine/content/BundleArchive.h"
#include "engine/core/JsonText.h"
#include "support/NestedJson.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/ZipWriter.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with its own macro, Clang through __has_feature. The second
// test is nested because a compiler without __has_feature could not parse both in one condition.
#define CLIENT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIENT_TEST_ASAN 1
#endif
#endif
#ifdef CLIENT_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace content_test {
namespace {

using engine::AssetBundle;
using engine::bundle::kIndexEntry;

// The largest single allocation made while one is alive. The sanitizer's hooks see every allocation;
// builds without it (the g++ build, which runs no tests) measure nothing.
class LargestAllocation {
 public:
  // The counters are static, so only one instance may be alive at a time; a second would reset the
  // first one's figure. The figure is cleared before watching starts, so nothing allocated earlier
  // counts.
  LargestAllocation() {
#ifdef CLIENT_TEST_ASAN
    // A function-local static installs the hooks once per process, however many instances the
    // cases create. They stay installed after the destructor, which merely stops the watching.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    EXPECT_TRUE(installed);
#endif
    s_largest = 0;
    s_watching = true;
  }
  ~LargestAllocation() { s_watching = false; }

  static bool Measured() {
#ifdef CLIENT_TEST_ASAN
    return true;
#else
    return false;
#endif
  }
  std::size_t bytes() const { return s_largest; }

 private:
  static void OnMalloc(const volatile void*, std::size_t size) {
    // The hook runs for each allocation of the whole process, so it leaves at once when nobody is
    // measuring. It must not allocate, or it would call itself.
    if (!s_watching) return;
    std::size_t seen = s_largest.load();
    // A failed exchange reloads `seen`, so the loop ends as soon as another thread has stored
    // something as large. With seen 100 and size 300, if another thread stores 500 first, the
    // retry sees 500 and leaves it.
    while (size > seen && !s_largest.compare_exchange_weak(seen, size)) {
    }
  }
  // Does nothing, but the sanitizer installs the two hooks only as a pair.
  static void OnFree(const volatile void*) {}

  // Atomic because allocations on pool threads reach the hook too.
  static inline std::atomic<bool> s_watching{false};
  static inline std::atomic<std::size_t> s_largest{0};
};

struct Entry {
  std::string name;
  std::string bytes;
};

// A zip made by the packer's writer from `entries`, then with the uncompressed size that the
// directory and the local header of `declaring` give set to `declared` (0: left alone).
std::vector<std::uint8_t> Archive(const std::vector<Entry>& entries, const std::string& declaring = "",
                                  std::uint32_t declared = 0) {
  bundlepack::ZipWriter writer;
  for (const Entry& entry : entries)
    writer.Add(entry.name, std::vector<std::uint8_t>(entry.bytes.begin(), entry.bytes.end()));
  std::vector<std::uint8_t> zip = writer.Finish();
  if (declared == 0) return zip;
  // Zip fields are little-endian: 200 MB is 0x0C800000 and is stored as 00 00 80 0C.
  const auto put = [&](size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // Compares only as many bytes as `declaring` has, so a longer entry name that begins with it
  // would match as well; the count of patches below would then be off.
  const auto nameAt = [&](size_t at) {
    return std::string(reinterpret_cast<const char*>(zip.data() + at), declaring.size()) == declaring;
  };
  int patched = 0;
  // Stopping 46 bytes before the end keeps the fixed part of either kind of header, and so the
  // fields patched here, inside the buffer.
  for (size_t at = 0; at + 46 < zip.size(); ++at) {
    // A local header ("PK\3\4") names its entry at 30, a directory record ("PK\1\2") at 46.
    if (std::memcmp(zip.data() + at, "PK\3\4", 4) == 0 && nameAt(at + 30)) {
      // The uncompressed size is at 22 in a local header and at 24 in a directory record. The
      // compressed size before it stays true, so the data can still be found.
      put(at + 22, declared);
      ++patched;
    } else if (std::memcmp(zip.data() + at, "PK\1\2", 4) == 0 && nameAt(at + 46)) {
      put(at + 24, declared);
      ++patched;
    }
  }
  // One local header and one directory record. A misspelt name gives 0, and the case would
  // otherwise test an unpatched archive.
  EXPECT_EQ(patched, 2) << declaring;
  return zip;
}

std::string IndexText(const std::string& asset) {
  engine::bundle::BundleIndex index;
  index.name = "by/hand";
  if (!asset.empty()) index.assets = {{asset, "TextAsset"}};
  // Dumped compactly, so the last character is the closing brace, which the depth test cuts off to
  // append a member.
  return index.ToJson().dump();
}

class BundleHostileTest : public BundleFixture {
 protected:
  std::filesystem::path WriteBundle(const std::vector<std::uint8_t>& zip) {
    // Every call overwrites the same file. A file that is already loaded is refused, so a test has
    // to unload its bundle before it opens the next one.
    const std::filesystem::path file = dataPath() / "by-hand";
    bundlepack::WriteFileAtomically(file, zip);
    return file;
  }

  // The one line the failed open logged; empty (and a failure) when it opened.
  std::string OpenError(const std::filesystem::path& file) {
    // Drops earlier lines, so that the single line expected below can only come from this open.
    log().Clear();
    auto bundle = AssetBundle::LoadFromFile(file);
    if (bundle) {
      bundle->Unload(true);
      ADD_FAILURE() << "it opened";
      return {};
    }
    const auto lines = log().Lines();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The empty case is therefore handled on the next line.
    EXPECT_EQ(lines.size(), 1u);
    return lines.empty() ? std::string() : lines[0].text;
  }
};

TEST_F(BundleHostileTest, AnIndexPastTheDepthBoundOrWithANumberNoDoubleHoldsIsNoIndex) {
  struct Case {
    const char* name;
    std::string index;
    const char* error;  // nullptr: it opens
  };
  const std::string valid = IndexText("");
  // Leaves the object open so that a case can add a value and the brace. The object itself is one
  // level: 511 arrays inside it reach the bound of 512, and 512 arrays go past it. In the case
  // made of arrays alone, the 513th bracket is the first one too many, hence column 513.
  const std::string withExtra = valid.substr(0, valid.size() - 1) + R"(,"extra":)";
  const std::vector<Case> cases = {
      // A member the index does not know is no harm; the bound itself is no error either.
      {"a member at the bound", withExtra + test::NestedArrays(511) + "}", nullptr},
      {"a member one level past it", withExtra + test::NestedArrays(512) + "}", "its index is not JSON: nesting error"},
      {"100,000 levels", test::NestedArrays(100000), "its index is not JSON: nesting error at line 1, column 513"},
      {"a number no double holds", R"({"format": 1e999})", "its index is not JSON: number overflow parsing '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = WriteBundle(Archive({{std::string(kIndexEntry), c.index}}));
    if (!c.error) {
      auto bundle = AssetBundle::LoadFromFile(file);
      ASSERT_NE(bundle, nullptr);
      EXPECT_EQ(bundle->name(), "by/hand");
      bundle->Unload(true);
      continue;
    }
    // The message has to name the bundle 'by-hand', after its file, because the name "by/hand"
    // stands in the index that could not be read.
    const std::string error = OpenError(file);
    EXPECT_TRUE(
        error.starts_with("AssetBundle.LoadFromFile: cannot open the bundle 'by-hand' at " + file.string() + ": "))
        << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(BundleHostileTest, AManifestPastTheDepthBoundOrWithANumberNoDoubleHoldsIsAContentError) {
  struct Case {
    const char* name;
    std::string text;
    const char* detail;
  };
  // The object and the "bundles" array are two levels, so 510 arrays reach 512. That text parses
  // and fails only because record 0 is an array, which shows that the bound itself is accepted.
  // With 511, the text before them is 26 characters long, so the last opening bracket stands at
  // column 26 + 511 = 537.
  const std::vector<Case> cases = {
      {"at the bound", R"({"format": 1, "bundles": [)" + test::NestedArrays(510) + "]}",
       "/bundles/0: expected an object"},
      {"one level past it", R"({"format": 1, "bundles": [)" + test::NestedArrays(511) + "]}",
       "invalid JSON: nesting error at line 1, column 537"},
      {"100,000 levels", test::NestedObjects(100000), "invalid JSON: nesting error"},
      {"a number no double holds", R"({"format": 1, "bundles": [], "size": 2e308})",
       "invalid JSON: number overflow parsing '2e308'"},
  };
  // The decoder is called directly, without a bundle, so the source in the error is exactly the
  // string passed in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      engine::DecodeAsset(engine::bundle::kManifest, engine::bundle::kManifestAssetPath,
                          std::vector<std::uint8_t>(c.text.begin(), c.text.end()), "AssetBundles:manifest", nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_EQ(e.source(), "AssetBundles:manifest");
      EXPECT_NE(std::string(e.what()).find(c.detail), std::string::npos) << e.what();
    }
  }
}

TEST_F(BundleHostileTest, AManifestListingABundleTwiceKeepsTheFirstRecordAndWarnsNamingIt) {
  const std::string text = R"({"format": 1, "bundles": [
      {"name": "ui/login", "hash": "first", "dependencies": [], "allDependencies": []},
      {"name": "ui/common", "hash": "common", "dependencies": [], "allDependencies": []},
      {"name": "ui/login", "hash": "second", "dependencies": ["ui/common"], "allDependencies": ["ui/common"]},
      {"name": "ui/login", "hash": "third", "dependencies": [], "allDependencies": []}]})";
  log().Clear();
  const auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(
      engine::DecodeAsset(engine::bundle::kManifest, engine::bundle::kManifestAssetPath,
                          std::vector<std::uint8_t>(text.begin(), text.end()), "AssetBundles:manifest", nullptr));
  ASSERT_NE(manifest, nullptr);
  // The repeated name appears once, and the names come back sorted, not in the order of the text.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"ui/common", "ui/login"}));
  EXPECT_EQ(manifest->GetAssetBundleHash("ui/login"), "first");
  // The second record lists ui/common, so an empty result shows that nothing of the later records
  // was merged into the first.
  EXPECT_TRUE(manifest->GetAllDependencies("ui/login").empty());
  const auto lines = log().Lines();
  // One warning for the name with its total count, not one for each extra record.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, engine::LogType::Warning);
  EXPECT_EQ(
      lines[0].text,
      "AssetBundleManifest: AssetBundles:manifest lists the bundle \"ui/login\" 3 times; its first record is used "
      "and the others are ignored");
}

TEST_F(BundleHostileTest, AnEntryIsReadWithTheMemoryOfWhatItHoldsAndOneDeclaringPastTheCapIsRefused) {
  constexpr std::uint64_t kCap = engine::detail::BundleArchive::kMaxEntryBytes;
  // The expected messages spell out 268435456, so a change of the cap stops the build here instead
  // of failing in the texts.
  static_assert(kCap == 256u << 20, "the cases below name the cap");
  const std::string asset = "a/big.txt";
  const std::string content(600, 'x');
  struct Case {
    const char* name;
    std::string entry;  // the entry that declares `declared` bytes
    std::uint32_t declared;
    const char* error;
  };
  // A declared size up to the cap, the cap included, is let through and fails only when the data
  // ends after 600 bytes. From one byte more on, the declaration alone is refused. 3u << 30 needs
  // the unsigned literal, as the value does not fit a signed 32-bit int.
  const std::vector<Case> cases = {
      {"an asset declaring 200 MB", asset, 200u << 20, "the entry ends after 600 of the 209715200 bytes it declares"},
      {"an asset declaring the cap", asset, static_cast<std::uint32_t>(kCap),
       "the entry ends after 600 of the 268435456 bytes it declares"},
      {"an asset declaring one byte past it", asset, static_cast<std::uint32_t>(kCap + 1),
       "the entry \"a/big.txt\" declares 268435457 bytes, more than the 268435456 an entry may hold"},
      {"an asset declaring 3 GB", asset, 3u << 30, "declares 3221225472 bytes, more than the 268435456"},
      {"the index declaring 200 MB", std::string(kIndexEntry), 200u << 20,
       "its index cannot be read: cannot read \"@index.json\": the entry ends after"},
      {"the index declaring 3 GB", std::string(kIndexEntry), 3u << 30,
       "its index cannot be read: the entry \"@index.json\" declares 3221225472 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file =
        WriteBundle(Archive({{std::string(kIndexEntry), IndexText(asset)}, {asset, content}}, c.entry, c.declared));
    // The file itself is tiny, so a huge allocation could only come from the declared size.
    ASSERT_LT(std::filesystem::file_size(file), 2000u);
    std::string error;
    {
      LargestAllocation largest;
      // A bad index already fails the open. A bad asset does not: the bundle opens, and the error
      // appears when that asset is loaded.
      if (c.entry == kIndexEntry) {
        error = OpenError(file);
      } else {
        auto bundle = AssetBundle::LoadFromFile(file);
        ASSERT_NE(bundle, nullptr);
        log().Clear();
        EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>(asset), nullptr);
        const auto lines = log().Lines();
        ASSERT_EQ(lines.size(), 1u);
        error = lines[0].text;
        // Needed before the next case writes and opens the same path.
        bundle->Unload(true);
      }
      if (LargestAllocation::Measured()) {
        // Reserving the declared 200 MB in one piece would show up here as 209715200 bytes. The
        // figure is read while the instance is alive and covers both the open and the load.
        EXPECT_LE(largest.bytes(), engine::detail::BundleArchive::kFirstReadBytes + 4096);
      }
    }
    // Named: the bundle by its file, the entry by its path.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.entry), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(BundleHostileTest, AnEntryLargerThanTheFirstReadIsReadWhole) {
  const std::string asset = "a/big.txt";
  std::string content;
  // Counting numbers make each stretch of the text different, so a lost, repeated or swapped piece
  // shows in the comparison; a run of one letter would reveal only a wrong length.
  for (int i = 0; content.size() < 1'000'000; ++i) content += std::to_string(i) + ",";
  const auto file = WriteBundle(Archive({{std::string(kIndexEntry), IndexText(asset)}, {asset, content}}));
  auto bundle = AssetBundle::LoadFromFile(file);
  ASSERT_NE(bundle, nullptr);
  const auto text = bundle->LoadAsset<engine::TextAsset>(asset);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), content);
  bundle->Unload(true);
}

}  // namespace
}  // namespace content_test
