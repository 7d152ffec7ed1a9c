// The content updater: knows the shipped, installed and published content versions, decides whether an
// update is due, downloads the patch archive, applies it over the patched bundle folder and records the
// new installed version. The scripts call Init with a completion callback, then CheckUpdate, may poll
// GetProgress, and go on when the callback runs: once per check, except when the network is
// unreachable at CheckUpdate or update checking is switched off before the patch download (both logged).
// Every member is exported to the scripts.
// Main thread only: the download handlers answer on the main thread, and the extraction's completion
// arrives there too.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/ICompression.h"
#include "framework/core/SingleInstance.h"
#include "framework/resources/IDownloadInterface.h"

class PatchStream;

class ResourcesUpdateManager : public SingleInstance<ResourcesUpdateManager> {
 public:
  using Action = std::function<void()>;

  // The installer-package address of DownLoadFile: the development server's.
  static inline std::string installerUrl = "http://127.0.0.1:8080/Android/update.apk";

  ResourcesUpdateManager() = default;
  // Abandons a patch stream still running.
  ~ResourcesUpdateManager();

  // Reads the local version anew and makes a new download handler and a new `compression`.
  void Init(Action callback);
  // Starts a check unless the internet is unreachable ("网络不可达", no callback). While a check runs, a
  // second call joins it (logged): the running check's completion callback answers both, and nothing is
  // downloaded twice.
  void CheckUpdate();
  void DownloadVersion();
  void OnGetVersionOK(const std::string& text);
  void OnGetVersionError(const std::string& error);
  void ProcessVersion(const std::string& text);
  // True when the published number is above the local one and the MD5 texts differ.
  bool CompareVersion(const std::string& text);
  float GetProgress();
  // Calls the completion callback; without one, says so in the log instead of failing.
  void UpdateOver();
  void Update() {}
  // The development entry: the installer package through a web-request handler.
  void DownLoadFile(Action ok);

  // The steps of Init's local-version read.
  void GetLocalVersion();
  void GetCacheVersion();
  void GetStreamingVersion();
  void CopyVersion();

  std::string cacheVersionPath;
  std::string localVersionMd5;
  int localVersionNum = 0;
  std::string serverVersionMd5;
  int serverVersionNum = 0;
  std::string streamingVersionMd5;
  int streamingVersionNum = 0;
  Action UpdateOverCallback;
  std::shared_ptr<HttpNet::IDownloadInterface> downLoadHandler;
  // Made by Init for the scripts; patches go through ApplicationSettings::GlobalCompresser.
  std::shared_ptr<ICompression> compression;

 private:
  // The generic singleton's Init without arguments is not the updater's.
  using SingleInstance<ResourcesUpdateManager>::Init;

  void DownloadPatch();
  // Follows the patch's download with a stream when the client's own downloader and extractor do the
  // work.
  void StartStream(const std::string& archive, const std::string& bundleFolder);
  // Every end of a check, with or without its callback.
  void EndCheck();

  // From CheckUpdate to the end of the check.
  bool m_checking = false;
  // From the patch download's start to the end of its apply.
  bool m_patching = false;
  // The unpacking of the patch while it downloads, from the download's start to its end.
  std::shared_ptr<PatchStream> m_stream;
};
