// The scripts' face of compression and the content update, called from Lua through the registration
// list; the Lua stack is left as it was after every call.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/entry/Exports.h"
#include "framework/resources/ResourcesUpdateManager.h"
#include "framework/resources/UpdateTestSupport.h"
#include "support/ExportsFixture.h"
#include "support/LuaSnippet.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"
#include "tools/bundle-pack/PackFiles.h"
#include "tools/bundle-pack/ZipWriter.h"

namespace {

// A patch brings bundles: the bytes of one holding a text asset, as the packer makes it.
std::vector<std::uint8_t> PackedBundle(const std::string& name, const std::string& text) {
  test::ContentSource source;
  source.Write(name + ".txt", text);
  source.Describe({{"bundles", {{name, {{"files", {name + ".txt"}}}}}}});
  const test::TempFolder data("packed-bundle");
  const bundlepack::PackResult packed = source.PackInto(data.path());
  return bundlepack::ReadFileBytes(packed.Find(name)->file);
}

class UpdateLuaTest : public test::ExportsFixture<> {};

TEST_F(UpdateLuaTest, ScriptsReachEveryPart) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"local md5, n = ResourcesUpdateHelper.parseVersion('abd&9\\n') return md5 .. ' ' .. n", "abd 9"},
      {"local o, n = OrderedStringMap(), OrderedStringMap() o:Set('a', '1') o:Set('b', '2') o:Set('c', '3') "
       "n:Set('a', '1') n:Set('b', '9') n:Set('d', '4') "
       "local up, del = ResourcesUpdateHelper.CalculateVersionDiff(o, n) "
       "return table.concat(up, ',') .. ' ' .. table.concat(del, ',')",
       "b,d c"},
      {"local n = OrderedStringMap() n:Set('x', '1') local up, del = ResourcesUpdateHelper.CalculateVersionDiff(nil, "
       "n) "
       "return table.concat(up, ',') .. ' ' .. #del",
       "x 0"},
      {"return CompressionHelper.DecompressString(CompressionHelper.CompressString('中文 text'))", "中文 text"},
      {"local ok, e = pcall(CompressionHelper.DecompressString, 'AAAA') return tostring(ok)", "false"},
      {"local z = ZipFileCompression() return string.format('%g %d', z.progress, #z.fileNameList)", "0 0"},
      {"return tostring(ApplicationSettings.GlobalCompresser == ApplicationSettings.GlobalCompresser)", "true"},
      {"return type(ApplicationSettings.GlobalCompresser:GetDecompressProgress())", "number"},
      {"local m = ResourcesUpdateManager.Instance m:Init(function() end) "
       "return m.localVersionNum .. ' ' .. string.format('%g', m:GetProgress()) .. ' ' .. "
       "tostring(m:CompareVersion('x&5'))",
       "-1 0 true"},
      {"return PACKAGE_BUILD_TYPE.DownloadOnStart .. ' ' .. PatchType.HotUpdatePatch", "3 3"},
      {"local p = PatchInfo() p.fileSize = 5 p.md5 = 'm' local b = PackageBuildInfo() b.appVer = '1' "
       "return p.md5 .. p.fileSize .. b.appVer .. #PackageBuildInfo.littlePackageResList .. "
       "tostring(PackageBuildInfo.allPackageResList)",
       "m51"
       "0nil"},
      {"return tostring(HttpNet.HttpClientDownload():GetProgress())", "0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.expected) << c.code;
}

// A script that waits on DeCompress itself sees only that the task is done: a failed extraction must
// at least say so in the log.
TEST_F(UpdateLuaTest, FailedDeCompressOfAScriptIsLogged) {
  const std::string missing = (dataPath() / "missing.zip").generic_string();
  EXPECT_EQ(Run("task = ZipFileCompression():DeCompress('" + missing + "', '" + dataPath().generic_string() +
                "/out', true, nil) return 'started'"),
            "started");
  EXPECT_TRUE(RunUntil([&] { return Run("return tostring(task.isDone)") == "true"; }));
  EXPECT_EQ(ErrorCount("cannot open the archive " + missing), 1u);
}

// ProcessDiff started by a script keeps to the rules of every apply: an entry that could leave the
// folder is skipped, the delete list is trimmed line by line and never reaches outside the folder (a
// refused line is named in the log), and the version is written last.
TEST_F(UpdateLuaTest, ProcessDiffOfAScriptSkipsWhatCouldLeaveTheFolder) {
  namespace fs = std::filesystem;
  const fs::path res = dataPath() / "Android" / "AssetBundles";
  const fs::path outside = dataPath() / "Android" / "outside";
  struct Line {
    std::string text;  // as written in delete.txt
    fs::path file;     // the file it names, made before the apply (relative to the folder)
    bool deleted;
    bool refused;
  };
  const std::vector<Line> lines = {{"\xEF\xBB\xBFui/a\r", "ui/a", true, false},
                                   {"  ui/b \t\r", "ui/b", true, false},
                                   {"", "", false, false},
                                   {"missing", "", false, false},
                                   {"../outside", "../outside", false, true},
                                   {outside.string(), "../outside", false, true},
                                   {"ui\\c", "ui/c", false, true},
                                   {"C:c", "C:c", false, true},
                                   {"ui/./d", "ui/d", false, true},
                                   {"ui/e", "ui/e", true, false}};
  std::string list;
  for (const Line& line : lines) {
    list += line.text + "\n";
    if (!line.file.empty()) dataFolder().Write(fs::path("Android/AssetBundles") / line.file, "old");
  }
  const std::vector<std::uint8_t> newBundle = PackedBundle("ui/new", "new");
  bundlepack::ZipWriter writer;
  writer.Add("ui/new", newBundle);
  writer.Add("../escape", {'x'});
  writer.Add("delete.txt", std::vector<std::uint8_t>(list.begin(), list.end()));
  const fs::path archive = dataPath() / "patch.zip";
  bundlepack::WriteFileAtomically(archive, writer.Finish());

  EXPECT_EQ(Run("ResourcesUpdateHelper.ProcessDiff('" + archive.generic_string() + "', '" + res.generic_string() +
                "', 'm9&9') return 'started'"),
            "started");
  const fs::path version = dataPath() / "Android" / "UpdateVersion.txt";
  RunUntil([&] { return fs::exists(version) || ErrorCount("ProcessDiff: the patch") > 0; });
  EXPECT_EQ(test::ReadText(version), "m9&9");
  EXPECT_EQ(ErrorCount("ProcessDiff: the patch"), 0u);
  EXPECT_EQ(test::ReadText(res / "ui/new"), std::string(newBundle.begin(), newBundle.end()));
  EXPECT_EQ(ErrorCount("skipped the entry \"../escape\""), 1u);
  EXPECT_FALSE(fs::exists(dataPath() / "Android" / "escape"));
  for (const Line& line : lines) {
    SCOPED_TRACE(line.text);
    if (!line.file.empty()) {
      EXPECT_EQ(fs::exists(res / line.file), !line.deleted);
    }
    if (line.refused) {
      EXPECT_EQ(ErrorCount("skipped the delete-list line \"" + line.text + "\""), 1u);
    }
  }
  EXPECT_FALSE(fs::exists(res / "delete.txt"));
  EXPECT_TRUE(fs::exists(archive)) << "a script's apply leaves the archive to the script";

  // A delete list left behind by an apply that was stopped is not taken for the next patch's.
  dataFolder().Write("Android/AssetBundles/delete.txt", "ui/new\n");
  bundlepack::ZipWriter next;
  next.Add("ui/next", PackedBundle("ui/next", "next"));
  const fs::path nextArchive = dataPath() / "next.zip";
  bundlepack::WriteFileAtomically(nextArchive, next.Finish());
  EXPECT_EQ(Run("ResourcesUpdateHelper.ProcessDiff('" + nextArchive.generic_string() + "', '" + res.generic_string() +
                "', 'm10') return 'started'"),
            "started");
  RunUntil([&] { return test::ReadText(version) == "m10" || ErrorCount("ProcessDiff: the patch") > 0; });
  EXPECT_EQ(test::ReadText(version), "m10");
  EXPECT_TRUE(fs::exists(res / "ui/next"));
  EXPECT_TRUE(fs::exists(res / "ui/new"));
  EXPECT_FALSE(fs::exists(res / "delete.txt"));
}

}  // namespace
