#include "framework/resources/update_lua.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/AssetBundleManifest.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/lua/Lua.h"
#include "engine/lua/Routines.h"
#include "engine/web/WebRequest.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/ICompression.h"
#include "framework/resources/CompressionHelper.h"
#include "framework/resources/DownloadScript.h"
#include "framework/resources/HttpClientDownload.h"
#include "framework/resources/PackageBuildInfo.h"
#include "framework/resources/ResourcesUpdateHelper.h"
#include "framework/resources/ResourcesUpdateManager.h"
#include "framework/resources/WebRequestDownload.h"
#include "framework/resources/ZipFileCompression.h"
#include "framework/resources/lua_support.h"

namespace {

using engine::lua::LuaEnv;
using Md5Table = ResourcesUpdateHelper::Md5Table;

void ExportCompression(LuaEnv& env) {
  env.Class<ICompression>("ICompression")
      .Method("GetDecompressProgress", &ICompression::GetDecompressProgress)
      .Method("Compress", &ICompression::Compress)
      // The scripts wait on the task as on any engine operation, which tells them only that it is done;
      // so a failed extraction is said in the log.
      .Method("DeCompress",
              [](ICompression& self, const std::string& source, const std::string& destination, bool overwrite,
                 ICompression::ProgressAction progressFunc) -> std::shared_ptr<engine::AsyncOperation> {
                ICompression::Task task = self.DeCompress(source, destination, overwrite, std::move(progressFunc));
                task->OnCompleted([task] {
                  if (task->Failed()) engine::Debug::LogError("ICompression.DeCompress: " + task->Error());
                });
                return task;
              })
      .Method("DeCompressSync", &ICompression::DeCompressSync);

  env.Class<ZipFileCompression, ICompression>("ZipFileCompression")
      .SharedConstructor<>()
      .Property("progress", &ZipFileCompression::progress)
      .Property("fileNameList", &ZipFileCompression::fileNameList)
      .Method("Contains", &ZipFileCompression::Contains);

  using CH = CompressionHelper;
  env.Class<CompressionHelper>("CompressionHelper")
      .Static("Compress", &CH::Compress)
      .Static("Decompress", &CH::Decompress)
      .Static("CompressString", &CH::CompressString)
      .Static("DecompressString", &CH::DecompressString)
      .Static("DecompressAsync", &CH::DecompressAsync);

  env.Class<ApplicationSettings>("ApplicationSettings")
      .StaticProperty("GlobalCompresser", &ApplicationSettings::GlobalCompresser);
}

void ExportDownloadHandlers(LuaEnv& env) {
  using I = HttpNet::IDownloadInterface;
  env.Class<I>("HttpNet.IDownloadInterface")
      .Method("GetString", &I::GetString)
      .Method("DownloadFile", &I::DownloadFile)
      .Method("GetProgress", &I::GetProgress)
      .Method("SetTimeOut", &I::SetTimeOut)
      .Method("SetSavePath", &I::SetSavePath);
  env.Class<HttpNet::HttpClientDownload, I>("HttpNet.HttpClientDownload").SharedConstructor<>();

  using W = HttpNet::WebRequestDownload;
  env.Class<W, I>("HttpNet.WebRequestDownload")
      .SharedConstructor<>()
      .Property("webRequest", [](const W& self) { return self.webRequest; })
      .Method("DownloadFile1",
              [](W& self, std::string url, W::Action ok, W::StringAction error) {
                return ResourcesLua::HoldingWhileRunning(
                    self.weak_from_this().lock(), self.DownloadFile1(std::move(url), std::move(ok), std::move(error)));
              })
      .Method("GetDownloadFileSize", [](W& self, std::string url) { return self.GetDownloadFileSize(std::move(url)); });
}

void ExportDownloadScript(LuaEnv& env) {
  using D = HttpNet::DownloadScript;
  env.Class<D>("HttpNet.DownloadScript")
      .SharedConstructor<>()
      .Property("totalLength", &D::totalLength)
      .Property("speed", &D::speed)
      .Property("path", &D::path)
      .Property("leftTime", &D::leftTime)
      .Property("progress", &D::progress)
      .Property("alreadyDownloaded", &D::GetAlreadyDownloaded)
      .Method("GetFileSize",
              [](D& self, std::string url, std::string path, D::LengthAction onGetContentLength) {
                return ResourcesLua::HoldingWhileRunning(
                    self.weak_from_this().lock(),
                    self.GetFileSize(std::move(url), std::move(path), std::move(onGetContentLength)));
              })
      .Method("GetFileSizeAsync", &D::GetFileSizeAsync)
      .Method("DownloadFile",
              [](D& self, std::string url, std::string path, D::ProgressAction onProgressChange,
                 D::SuccessAction onDownloadSuccess, D::FailAction onDownloadFail,
                 ResourcesLua::ScriptSpeedAction speedFunc) {
                return ResourcesLua::HoldingWhileRunning(
                    self.weak_from_this().lock(),
                    self.DownloadFile(std::move(url), std::move(path), std::move(onProgressChange),
                                      std::move(onDownloadSuccess), std::move(onDownloadFail),
                                      ResourcesLua::SpeedActionOf(std::move(speedFunc))));
              })
      .Method("DownloadFileAsync", [](D& self, std::string url, std::string path, D::ProgressAction onProgressChange,
                                      D::SuccessAction onDownloadSuccess, D::FailAction onDownloadFail,
                                      ResourcesLua::ScriptSpeedAction speedFunc) {
        self.DownloadFileAsync(std::move(url), std::move(path), std::move(onProgressChange),
                               std::move(onDownloadSuccess), std::move(onDownloadFail),
                               ResourcesLua::SpeedActionOf(std::move(speedFunc)));
      });
}

void ExportUpdater(LuaEnv& env) {
  env.Class<Md5Table>("OrderedStringMap")
      .Constructor<>()
      .Method("Set",
              [](Md5Table& self, std::string key, std::string value) { self.Set(std::move(key), std::move(value)); })
      .Method("Get",
              [](const Md5Table& self, const std::string& key) -> std::optional<std::string> {
                const std::string* value = self.Find(key);
                return value ? std::optional<std::string>(*value) : std::nullopt;
              })
      .Method("ContainsKey", &Md5Table::Contains)
      .Property("Count", [](const Md5Table& self) { return static_cast<int>(self.size()); })
      .Method("Keys", &Md5Table::Keys);

  using H = ResourcesUpdateHelper;
  env.Class<ResourcesUpdateHelper>("ResourcesUpdateHelper")
      .Static("parseVersion",
              [](const std::string& text) {
                auto [md5, number] = H::parseVersion(text);
                return std::make_tuple(md5, number);
              })
      .Static("CalculateVersionDiff",
              [](const Md5Table* oldDic, const Md5Table& newDic) {
                std::vector<std::string> toUpdate;
                std::vector<std::string> toDelete;
                H::CalculateVersionDiff(oldDic, newDic, toUpdate, toDelete);
                return std::make_tuple(toUpdate, toDelete);
              })
      .Static("ProcessDiff", &H::ProcessDiff);

  using M = ResourcesUpdateManager;
  env.Class<ResourcesUpdateManager>("ResourcesUpdateManager")
      .Singleton(&M::Instance)
      .Property("cacheVersionPath", &M::cacheVersionPath)
      .Property("localVersionMd5", &M::localVersionMd5)
      .Property("localVersionNum", &M::localVersionNum)
      .Property("serverVersionMd5", &M::serverVersionMd5)
      .Property("serverVersionNum", &M::serverVersionNum)
      .Property("streamingVersionMd5", &M::streamingVersionMd5)
      .Property("streamingVersionNum", &M::streamingVersionNum)
      .Property("UpdateOverCallback", &M::UpdateOverCallback)
      .Property("downLoadHandler", &M::downLoadHandler)
      .Property("compression", &M::compression)
      .Method("Init", [](M& self, M::Action callback) { self.Init(std::move(callback)); })
      .Method("CheckUpdate", &M::CheckUpdate)
      .Method("DownloadVersion", &M::DownloadVersion)
      .Method("OnGetVersionOK", &M::OnGetVersionOK)
      .Method("OnGetVersionError", &M::OnGetVersionError)
      .Method("ProcessVersion", &M::ProcessVersion)
      .Method("CompareVersion", &M::CompareVersion)
      .Method("GetProgress", &M::GetProgress)
      .Method("UpdateOver", &M::UpdateOver)
      .Method("Update", &M::Update)
      .Method("DownLoadFile", &M::DownLoadFile);
}

void ExportRecords(LuaEnv& env) {
  env.Enum<PACKAGE_BUILD_TYPE>("PACKAGE_BUILD_TYPE")
      .Value("FullBuild", PACKAGE_BUILD_TYPE::FullBuild)
      .Value("DownloadInGame", PACKAGE_BUILD_TYPE::DownloadInGame)
      .Value("DownloadOnStartAndInGame", PACKAGE_BUILD_TYPE::DownloadOnStartAndInGame)
      .Value("DownloadOnStart", PACKAGE_BUILD_TYPE::DownloadOnStart);
  env.Enum<PatchType>("PatchType")
      .Value("OriginalContent", PatchType::OriginalContent)
      .Value("DownloadOnStart", PatchType::DownloadOnStart)
      .Value("DownloadInGame", PatchType::DownloadInGame)
      .Value("HotUpdatePatch", PatchType::HotUpdatePatch);

  env.Class<PatchInfo>("PatchInfo")
      .Constructor<>()
      .Property("fromVersion", &PatchInfo::fromVersion)
      .Property("toVersion", &PatchInfo::toVersion)
      .Property("md5", &PatchInfo::md5)
      .Property("fileSize", &PatchInfo::fileSize)
      .Property("patchType", &PatchInfo::patchType)
      .Property("fileName", &PatchInfo::fileName);

  using P = PackageBuildInfo;
  env.Class<PackageBuildInfo>("PackageBuildInfo")
      .SharedConstructor<>()
      .Property("buildWeb", &P::buildWeb)
      .Property("buildType", &P::buildType)
      .Property("appVer", &P::appVer)
      .Property("resVer", &P::resVer)
      .Property("patchVer", &P::patchVer)
      .Property("patchVersionDic", &P::patchVersionDic)
      .StaticProperty("resVersion", &P::resVersion)
      .StaticProperty("channel", &P::channel)
      .StaticProperty("currentBuildInfo", &P::currentBuildInfo)
      .StaticProperty("littlePackageResList", &P::littlePackageResList)
      .StaticProperty("middlePackageResList", &P::middlePackageResList)
      .StaticProperty("webPackageResList", &P::webPackageResList)
      .StaticProperty("allPackageResList", &P::allPackageResList)
      .StaticProperty("littletoallPackageResList", &P::littletoallPackageResList)
      .StaticProperty("middletoallPackageResList", &P::middletoallPackageResList)
      .StaticProperty("littletomiddlePackageResList", &P::littletomiddlePackageResList)
      .Static("GetAllPackageList", [](const engine::AssetBundleManifest& manifest) { P::GetAllPackageList(manifest); });
}

}  // namespace

void RegisterUpdateLua(LuaEnv& env) {
  ExportCompression(env);
  ExportDownloadHandlers(env);
  ExportDownloadScript(env);
  ExportUpdater(env);
  ExportRecords(env);
}
