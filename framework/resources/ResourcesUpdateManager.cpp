#include "framework/resources/ResourcesUpdateManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/platform/PackagedFiles.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/HttpClientDownload.h"
#include "framework/resources/PatchStream.h"
#include "framework/resources/ResourcesUpdateHelper.h"
#include "framework/resources/UpdateSteps.h"
#include "framework/resources/WebRequestDownload.h"
#include "framework/resources/ZipFileCompression.h"

namespace fs = std::filesystem;

ResourcesUpdateManager::~ResourcesUpdateManager() = default;

void ResourcesUpdateManager::Init(Action callback) {
  cacheVersionPath = AssetBundlePath::CachedResVersionPath();
  UpdateOverCallback = std::move(callback);
  GetLocalVersion();
  downLoadHandler = std::make_shared<HttpNet::HttpClientDownload>();
  compression = std::make_shared<ZipFileCompression>();
}

void ResourcesUpdateManager::GetLocalVersion() {
  try {
    GetCacheVersion();
    GetStreamingVersion();
    if (localVersionNum < streamingVersionNum && localVersionMd5 != streamingVersionMd5) {
      // Whatever was patched belongs to an older content than the one now shipped. It goes before the
      // shipped version is recorded: a stop between the two must leave the older version installed, so
      // that the next start clears the folder again, never the new version over the old bundles.
      const std::string bundles = AssetBundlePath::GetCachedBundlePath();
      if (fs::exists(bundles)) fs::remove_all(bundles);
      CopyVersion();
      UpdateSteps::Reached(UpdateSteps::kShippedVersionCopied);
      localVersionMd5 = streamingVersionMd5;
      localVersionNum = streamingVersionNum;
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("copy version file error:") + e.what());
  }
}

void ResourcesUpdateManager::GetCacheVersion() {
  if (!fs::exists(cacheVersionPath)) {
    localVersionNum = -1;
    localVersionMd5.clear();
    engine::Debug::LogError(cacheVersionPath + " doesn't exist");
    return;
  }
  try {
    // A folder opens as a stream too, and reads as an empty text.
    std::error_code ec;
    if (!fs::is_regular_file(cacheVersionPath, ec)) throw std::runtime_error(cacheVersionPath + " is no file");
    std::ifstream in(cacheVersionPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + cacheVersionPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + cacheVersionPath);
    std::tie(localVersionMd5, localVersionNum) = ResourcesUpdateHelper::parseVersion(text);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("read version file error:") + e.what());
  }
}

void ResourcesUpdateManager::GetStreamingVersion() {
  // The packaged text: through the installer's files on the device, from the streaming-assets folder
  // elsewhere.
  const std::string text = PackagedFiles::ReadTextFromStreamingAssets(AssetBundlePath::PlatformName() + "/" +
                                                                      AssetBundlePath::bundleVersionPath);
  std::tie(streamingVersionMd5, streamingVersionNum) = ResourcesUpdateHelper::parseVersion(text);
}

void ResourcesUpdateManager::CopyVersion() {
  PackagedFiles::CopyFileFromStreamingAssets(AssetBundlePath::resVersionRelativePath(), cacheVersionPath);
}

void ResourcesUpdateManager::CheckUpdate() {
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    engine::Debug::LogError("网络不可达");
    return;
  }
  if (m_checking) {
    // A second check would download the same archive into the same file as the first.
    engine::Debug::Log(
        "ResourcesUpdateManager.CheckUpdate: a check is running already; this call joins it, and the completion "
        "callback comes when it ends");
    return;
  }
  m_checking = true;
  try {
    DownloadVersion();
  } catch (...) {
    EndCheck();
    throw;
  }
}

void ResourcesUpdateManager::EndCheck() {
  m_checking = false;
  m_patching = false;
}

void ResourcesUpdateManager::DownloadVersion() {
  if (!ApplicationSettings::GetCheckUpdate()) {
    UpdateOver();
    return;
  }
  if (!downLoadHandler) {
    EndCheck();
    engine::Debug::LogError(
        "ResourcesUpdateManager.DownloadVersion: there is no download handler (Init has not run, or a script took it "
        "away); the check ends here without a completion callback");
    return;
  }
  downLoadHandler->GetString(
      AssetBundlePath::ConfigVersionUrl(), [this](const std::string& text) { OnGetVersionOK(text); },
      [this](const std::string& error) { OnGetVersionError(error); });
}

void ResourcesUpdateManager::OnGetVersionOK(const std::string& text) { ProcessVersion(text); }

void ResourcesUpdateManager::OnGetVersionError(const std::string& error) {
  engine::Debug::LogError("下载version出错：" + error);
  UpdateOver();
}

bool ResourcesUpdateManager::CompareVersion(const std::string& text) {
  std::tie(serverVersionMd5, serverVersionNum) = ResourcesUpdateHelper::parseVersion(text);
  return localVersionNum < serverVersionNum && serverVersionMd5 != localVersionMd5;
}

void ResourcesUpdateManager::ProcessVersion(const std::string& text) {
  if (!CompareVersion(text)) {
    UpdateOver();
    engine::Debug::Log("version consistent");
    return;
  }
  engine::Debug::Log("version inconsistent");
  if (!ApplicationSettings::GetCheckUpdate()) {
    EndCheck();
    engine::Debug::LogError(
        "ResourcesUpdateManager.ProcessVersion: update checking is off, so the newer published version " +
        ContainedPath::Quoted(serverVersionMd5, 80) + "&" + std::to_string(serverVersionNum) +
        " is not downloaded; the check ends here without a completion callback");
    return;
  }
  DownloadPatch();
}

void ResourcesUpdateManager::DownloadPatch() {
  if (m_patching) {
    // Only a script calling ProcessVersion itself gets here: the running download ends the check.
    engine::Debug::LogError(
        "ResourcesUpdateManager.ProcessVersion: a patch is being downloaded or applied already; this request is "
        "refused, and the running one ends the check");
    return;
  }
  // Both texts become part of an address and of a file name: one that could change either is refused.
  for (const std::string* md5 : {&serverVersionMd5, &localVersionMd5}) {
    if (md5 == &localVersionMd5 && md5->empty()) continue;
    if (const std::string why = ResourcesUpdateHelper::UnsafeMd5Reason(*md5); !why.empty()) {
      engine::Debug::LogError("Update Error!refused the MD5 text " + ContainedPath::Quoted(*md5, 80) + " (" + why +
                              "); no patch is downloaded");
      UpdateOver();
      return;
    }
  }
  if (!downLoadHandler) {
    EndCheck();
    engine::Debug::LogError(
        "ResourcesUpdateManager.ProcessVersion: there is no download handler; the check ends here without a "
        "completion callback");
    return;
  }
  m_patching = true;
  const std::string archiveName = localVersionMd5 + "-" + serverVersionMd5 + ".zip";
  const std::string url = AssetBundlePath::ServerFolder() + "/" + serverVersionMd5 + "/" + archiveName;
  const std::string bundleFolder = AssetBundlePath::GetCachedBundlePath();
  const std::string archive = AssetBundlePath::Join({bundleFolder, archiveName});
  const std::string version = serverVersionMd5 + "&" + std::to_string(serverVersionNum);
  // The archive's folder must be there before the download stores into it.
  std::error_code ec;
  fs::create_directories(bundleFolder, ec);
  if (ec) {
    engine::Debug::LogError("Update Error!cannot make the folder " + bundleFolder + ": " + ec.message());
    UpdateOver();
    return;
  }
  UpdateSteps::Reached(UpdateSteps::kDownloadStarted);
  StartStream(archive, bundleFolder);
  downLoadHandler->SetSavePath(archive);
  downLoadHandler->DownloadFile(
      url,
      [this, url, archive, bundleFolder, version] {
        engine::Debug::LogError("File Downloaded from " + url);
        UpdateSteps::Reached(UpdateSteps::kDownloaded);
        std::error_code ec;
        fs::create_directories(fs::path(archive).parent_path(), ec);
        ResourcesUpdateHelper::ApplyPatch(
            archive, bundleFolder, version, true,
            [this](bool ok, const std::string& error) {
              if (!ok) engine::Debug::LogError("Update Error!" + error);
              UpdateOver();
            },
            std::move(m_stream));
      },
      [this](const std::string& error) {
        if (m_stream) m_stream->Abandon();
        m_stream.reset();
        engine::Debug::LogError("Update Error!" + error);
        UpdateOver();
      });
}

void ResourcesUpdateManager::StartStream(const std::string& archive, const std::string& bundleFolder) {
  // One left by a check whose download never answered goes first: the new one unpacks into its folder.
  m_stream.reset();
  // Only the client's own downloader and extractor are followed: a script's may write elsewhere, or
  // extract by rules of its own.
  if (!dynamic_cast<HttpNet::HttpClientDownload*>(downLoadHandler.get())) return;
  const auto extractor = std::dynamic_pointer_cast<ZipFileCompression>(ApplicationSettings::GlobalCompresser());
  if (!extractor) return;
  const std::string partial = HttpNet::HttpClient::PartialPathFor(archive);
  // A part left by a download that stopped would be followed before the new download replaces it.
  std::error_code ec;
  fs::remove(partial, ec);
  m_stream = PatchStream::Start(partial, archive, ResourcesUpdateHelper::IncomingFolderFor(bundleFolder),
                                extractor->limits, &ResourcesUpdateHelper::CheckPatchFile);
}

float ResourcesUpdateManager::GetProgress() { return downLoadHandler ? downLoadHandler->GetProgress() : 0.0f; }

void ResourcesUpdateManager::UpdateOver() {
  EndCheck();
  if (!UpdateOverCallback) {
    engine::Debug::LogError(
        "ResourcesUpdateManager.UpdateOver: Init was given no completion callback; nothing to call");
    return;
  }
  // A copy runs: the callback may call Init, which replaces UpdateOverCallback while it is running.
  const Action callback = UpdateOverCallback;
  callback();
}

void ResourcesUpdateManager::DownLoadFile(Action ok) {
  downLoadHandler = std::make_shared<HttpNet::WebRequestDownload>();
  engine::Debug::LogError("开始下载");
  downLoadHandler->DownloadFile(
      installerUrl,
      [ok = std::move(ok)] {
        if (ok) ok();
        engine::Debug::LogError("下载完成");
      },
      [](const std::string& error) { engine::Debug::LogError("下载错误：" + error); });
}
