// Every local folder and file of the content scheme and every address on the update server, in one
// place, so that the bundle manager, the content updater and the Lua host can never disagree about
// where content lives. Exported to the scripts, which read and overwrite the fields and call the
// builders themselves; several members exist for the scripts alone.
//
// P is the persistent data folder (written by downloads and patches), S the packaged streaming-assets
// folder. The platform folder is always "Android", whatever platform the client runs on: the update
// server and the packaged content only know that one.
// Main thread only, like the scripts that change the fields.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class AssetBundlePath {
 public:
  AssetBundlePath() = default;

  // The path join of the platform, which every content path here is built with: parts joined with
  // "/", no "/" added after a part that already ends with one, empty parts skipped. Nothing else is
  // interpreted (no "..", no absolute parts restarting the path), unlike std::filesystem's operator/.
  static std::string Join(std::initializer_list<std::string_view> parts);

  static inline std::string bundlePath = "AssetBundles";
  static inline std::string bundleMd5Path = "UpdateInfo.txt";
  static inline std::string bundleVersionPath = "UpdateVersion.txt";
  // Scheme and host, no trailing "/". The entry behaviour replaces it at start with its setting; the
  // default is the loopback development server.
  static inline std::string updateUrl = "http://127.0.0.1:8080";
  static inline std::string versionListFolder = "VersionList";
  static inline std::string versionList = "VersionList.txt";
  // Caches of GetCachedBundlePath and GetStreamingBundlePath; emptying one makes the next call
  // compute it again. Both are emptied when the Player they were computed in ends.
  static inline std::string cachedBundlePath;
  static inline std::string streamingBundlePath;

  // Local paths.
  static std::string PlatformName();
  // Android/UpdateInfo.txt
  static std::string md5FileRelativePath();
  // Android/AssetBundles
  static std::string configFleRelativePath();
  // Android/UpdateVersion.txt
  static std::string resVersionRelativePath();
  static std::string CacheResDir();
  static std::string LocalResDir();
  static std::string CachedResMd5Path();
  static std::string GetLocalConfigMd5Path();
  // The patched bundle folder (P/Android/AssetBundles): target of patch archives. Computed once, then
  // served from cachedBundlePath even after bundlePath changes.
  static std::string GetCachedBundlePath();
  // The packaged bundle folder (S/Android/AssetBundles), cached the same way.
  static std::string GetStreamingBundlePath();
  // The packaged bundle folder again, computed on every call.
  static std::string GetLocalConfigFilePath();
  static std::string CachedResVersionPath();
  static std::string GetLocalConfigVersionPath();
  static std::string GetCacheConfigPath();

  // Server addresses, built by plain concatenation from the values current at the call. The version
  // file and the patches live under the channel SDK's channel; single bundles under the asset channel
  // of the settings.
  static std::string ServerFolder();
  static std::string ConfigVersionUrl();
  static std::string GetMD5Url();
  static std::string GetConfigUrl();
  // The server folder of single bundles fetched on demand; the caller appends "/" and the bundle name.
  static std::string GetWebUrl();
};
