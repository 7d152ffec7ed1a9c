/*
 * Checks how AssetBundlePath joins parts and builds local folders and server addresses. The join
 * table needs no player, while the other cases run inside one because the local roots come from
 * engine::Application. The names and settings that go into the paths are statics, so the fixture
 * saves them before each case and puts them back afterwards. The two bundle folders are cached
 * until they are cleared or the player stops, whereas addresses are built anew at each call.
 */
#include "framework/resources/AssetBundlePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "framework/core/ApplicationSettings.h"
#include "support/PlayerFixture.h"

namespace {

struct JoinCase {
  std::vector<std::string> parts;
  std::string joined;
};

class AssetBundlePathJoin : public ::testing::TestWithParam<JoinCase> {};

// Join is called with a braced list, whose length is fixed in the source, so the table's vector
// has to be spread out by size. A row with another number of parts ends in the default branch
// until a case is added for it.
TEST_P(AssetBundlePathJoin, JoinsWithOneSlashAndSkipsEmptyParts) {
  const std::vector<std::string>& parts = GetParam().parts;
  std::string joined;
  switch (parts.size()) {
    case 2: joined = AssetBundlePath::Join({parts[0], parts[1]}); break;
    case 3: joined = AssetBundlePath::Join({parts[0], parts[1], parts[2]}); break;
    case 4: joined = AssetBundlePath::Join({parts[0], parts[1], parts[2], parts[3]}); break;
    default: FAIL() << "the table has 2 to 4 parts a case";
  }
  EXPECT_EQ(joined, GetParam().joined);
}

// Unlike std::filesystem: a rooted later part does not restart the path, ".." stays as written, and a
// part that ends with "/" gets no second one, while a part that starts with "/" keeps its own.
INSTANTIATE_TEST_SUITE_P(Cases, AssetBundlePathJoin,
                         ::testing::Values(JoinCase{{"Android", "AssetBundles"}, "Android/AssetBundles"},
                                           JoinCase{{"/data/", "Android"}, "/data/Android"},
                                           JoinCase{{"/data", "", "Android"}, "/data/Android"},
                                           JoinCase{{"", "", "ui/login"}, "ui/login"}, JoinCase{{"", ""}, ""},
                                           JoinCase{{"/data", "/etc"}, "/data//etc"},
                                           JoinCase{{"/data", "..", "x"}, "/data/../x"}, JoinCase{{"a//", "b"}, "a//b"},
                                           JoinCase{{"/p", "Android", "", "AssetBundles"}, "/p/Android/AssetBundles"}));

// Each case may change the statics freely, provided they are among those saved here. The cached
// bundle folders are not saved, as they end with the player.
class AssetBundlePathTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    // The order matters: TearDown restores by position, from 0 for bundlePath to 4 for webPath. A
    // new entry needs the matching line there.
    m_saved = {AssetBundlePath::bundlePath, AssetBundlePath::bundleMd5Path, AssetBundlePath::bundleVersionPath,
               AssetBundlePath::updateUrl, ApplicationSettings::webPath};
    m_version = ApplicationSettings::GetVersion();
    m_assetChannel = ApplicationSettings::GetAssetChannelType();
  }
  void TearDown() override {
    AssetBundlePath::bundlePath = m_saved[0];
    AssetBundlePath::bundleMd5Path = m_saved[1];
    AssetBundlePath::bundleVersionPath = m_saved[2];
    AssetBundlePath::updateUrl = m_saved[3];
    ApplicationSettings::webPath = m_saved[4];
    ApplicationSettings::SetVersion(m_version);
    ApplicationSettings::SetAssetChannelType(m_assetChannel);
    PlayerFixture::TearDown();
  }

  // P and S ask the running player each time, because its folders may differ from one player to
  // the next. P is the writable root and S the packaged one.
  static std::string P() { return engine::Application::persistentDataPath().string(); }
  static std::string S() { return engine::Application::streamingAssetsPath().string(); }

 private:
  std::vector<std::string> m_saved;
  int m_version = 0;
  int m_assetChannel = 0;
};

TEST_F(AssetBundlePathTest, LocalPathsJoinThePlatformFolderUnderBothRoots) {
  EXPECT_EQ(AssetBundlePath::PlatformName(), "Android");
  EXPECT_EQ(AssetBundlePath::md5FileRelativePath(), "Android/UpdateInfo.txt");
  EXPECT_EQ(AssetBundlePath::configFleRelativePath(), "Android/AssetBundles");
  EXPECT_EQ(AssetBundlePath::resVersionRelativePath(), "Android/UpdateVersion.txt");
  EXPECT_EQ(AssetBundlePath::CacheResDir(), P() + "/Android");
  EXPECT_EQ(AssetBundlePath::LocalResDir(), S() + "/Android");
  EXPECT_EQ(AssetBundlePath::CachedResMd5Path(), P() + "/Android/UpdateInfo.txt");
  EXPECT_EQ(AssetBundlePath::GetLocalConfigMd5Path(), S() + "/Android/UpdateInfo.txt");
  EXPECT_EQ(AssetBundlePath::GetCachedBundlePath(), P() + "/Android/AssetBundles");
  EXPECT_EQ(AssetBundlePath::GetStreamingBundlePath(), S() + "/Android/AssetBundles");
  EXPECT_EQ(AssetBundlePath::GetLocalConfigFilePath(), S() + "/Android/AssetBundles");
  EXPECT_EQ(AssetBundlePath::CachedResVersionPath(), P() + "/Android/UpdateVersion.txt");
  EXPECT_EQ(AssetBundlePath::GetLocalConfigVersionPath(), S() + "/Android/UpdateVersion.txt");
  EXPECT_EQ(AssetBundlePath::GetCacheConfigPath(), P() + "/Android/AssetBundles/configfiles");
}

TEST_F(AssetBundlePathTest, BundleFoldersStayCachedAfterTheFolderNameChangesUntilTheCacheIsEmptied) {
  // These first calls fill the caches, so they have to come before bundlePath changes; otherwise
  // the new name would be cached at once and the case would show nothing.
  const std::string cached = AssetBundlePath::GetCachedBundlePath();
  const std::string streaming = AssetBundlePath::GetStreamingBundlePath();

  AssetBundlePath::bundlePath = "Bundles2";

  // Paths that are not cached follow the new name immediately. GetCacheConfigPath does not, since
  // it is built on the cached folder.
  EXPECT_EQ(AssetBundlePath::configFleRelativePath(), "Android/Bundles2");
  EXPECT_EQ(AssetBundlePath::GetLocalConfigFilePath(), S() + "/Android/Bundles2");
  EXPECT_EQ(AssetBundlePath::GetCachedBundlePath(), cached);
  EXPECT_EQ(AssetBundlePath::GetStreamingBundlePath(), streaming);
  EXPECT_EQ(AssetBundlePath::GetCacheConfigPath(), cached + "/configfiles");

  // An empty string marks a cache as not filled, so clearing it makes the next call build the path
  // from the current bundlePath.
  AssetBundlePath::cachedBundlePath.clear();
  AssetBundlePath::streamingBundlePath.clear();
  EXPECT_EQ(AssetBundlePath::GetCachedBundlePath(), P() + "/Android/Bundles2");
  EXPECT_EQ(AssetBundlePath::GetStreamingBundlePath(), S() + "/Android/Bundles2");
}

// A next Player may run on other folders: the caches made from this one's end with it.
TEST_F(AssetBundlePathTest, BundleFolderCachesEndWithThePlayer) {
  // Called only to fill the caches. The two assertions confirm that they are filled, as finding
  // them empty after StopPlayer would prove nothing otherwise.
  AssetBundlePath::GetCachedBundlePath();
  AssetBundlePath::GetStreamingBundlePath();
  ASSERT_FALSE(AssetBundlePath::cachedBundlePath.empty());
  ASSERT_FALSE(AssetBundlePath::streamingBundlePath.empty());
  StopPlayer();
  EXPECT_EQ(AssetBundlePath::cachedBundlePath, "");
  EXPECT_EQ(AssetBundlePath::streamingBundlePath, "");
}

struct AddressCase {
  const char* what;
  std::string updateUrl;
  int version;
  int assetChannel;
  std::string webPath;
  std::string serverFolder;
  std::string webUrl;
};

class AssetBundlePathAddresses : public AssetBundlePathTest, public ::testing::WithParamInterface<AddressCase> {};

// The server folder is the base, the platform folder, channel 0 and the version; the web address
// uses the asset channel instead and adds webPath. For version 902 and asset channel 3 that gives
// Android/0/902 and Android/3/902/W after the base. Unlike Join, nothing tidies the slashes: a
// base that ends in one yields two, and an empty webPath leaves one at the end.
TEST_P(AssetBundlePathAddresses, AreBuiltFromTheCurrentValuesByPlainConcatenation) {
  const AddressCase& c = GetParam();
  AssetBundlePath::updateUrl = c.updateUrl;
  ApplicationSettings::SetVersion(c.version);
  ApplicationSettings::SetAssetChannelType(c.assetChannel);
  ApplicationSettings::webPath = c.webPath;

  EXPECT_EQ(AssetBundlePath::ServerFolder(), c.serverFolder);
  // The file names appended here are the default statics, which the fixture restores after a case
  // has changed them.
  EXPECT_EQ(AssetBundlePath::ConfigVersionUrl(), c.serverFolder + "/UpdateVersion.txt");
  EXPECT_EQ(AssetBundlePath::GetMD5Url(), c.serverFolder + "/UpdateInfo.txt");
  EXPECT_EQ(AssetBundlePath::GetConfigUrl(), c.serverFolder + "/AssetBundles");
  EXPECT_EQ(AssetBundlePath::GetWebUrl(), c.webUrl);
}

// The version file and patches sit under the channel SDK's channel (0 without a channel SDK); single
// bundles under the settings' asset channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundlePathAddresses,
    ::testing::Values(AddressCase{"Typical", "http://u.example", 902, 3, "W", "http://u.example/Android/0/902",
                                  "http://u.example/Android/3/902/W"},
                      AddressCase{"EmptyWebPath", "http://u.example", 902, 3, "", "http://u.example/Android/0/902",
                                  "http://u.example/Android/3/902/"},
                      AddressCase{"BaseWithTrailingSlash", "http://u.example/", 902, 3, "W",
                                  "http://u.example//Android/0/902", "http://u.example//Android/3/902/W"},
                      AddressCase{"NegativeNumbers", "http://u.example", -7, -1, "W", "http://u.example/Android/0/-7",
                                  "http://u.example/Android/-1/-7/W"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.what); });

TEST_F(AssetBundlePathTest, AddressesFollowAChangeOfTheirInputsAtTheNextCall) {
  AssetBundlePath::updateUrl = "http://a.example";
  ApplicationSettings::SetVersion(1);
  EXPECT_EQ(AssetBundlePath::ServerFolder(), "http://a.example/Android/0/1");

  // Changed after an address was already built and with no cache cleared in between. All three new
  // values must appear in the next result, unlike the bundle folders, which would keep the old
  // ones.
  AssetBundlePath::updateUrl = "http://b.example";
  ApplicationSettings::SetVersion(2);
  AssetBundlePath::bundleVersionPath = "V.txt";
  EXPECT_EQ(AssetBundlePath::ConfigVersionUrl(), "http://b.example/Android/0/2/V.txt");
}

}  // namespace
