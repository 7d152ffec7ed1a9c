// The run settings: filled once at start-up from the values authored on the start scene, read by the
// subsystems, read and changed by the scripts. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ICompression;

class ApplicationSettings {
 public:
  ApplicationSettings() = default;

  // Always stored as off, whatever it is given: this client loads everything from asset bundles, even
  // from a start scene authored in debug mode.
  static bool GetDebugMode();
  static void SetDebugMode(bool value);

  static bool GetCheckUpdate();
  static void SetCheckUpdate(bool value);
  static int GetChannelType();
  static void SetChannelType(int value);
  static int GetAssetChannelType();
  static void SetAssetChannelType(int value);
  static int GetVersion();
  static void SetVersion(int value);
  static bool GetConnectOuterNet();
  static void SetConnectOuterNet(bool value);

  // The one extractor for patch archives and the scripts' asynchronous extractions, made on first use
  // and never replaced. Main thread (its first use makes it). Throws std::logic_error when no extractor
  // is installed.
  static std::shared_ptr<ICompression> GlobalCompresser();
  // How GlobalCompresser makes the extractor: installed at start-up by the layer that implements the
  // archive format, which sits above these settings.
  static void SetCompresserFactory(std::function<std::shared_ptr<ICompression>()> factory);

  // Told the stored debug mode after every SetDebugMode; the loader-type switch of LoadManager hangs here.
  static inline std::function<void(bool debugMode)> LoaderTypeSwitch;

  static inline bool debugMode = false;
  static inline bool showLuaLog = false;
  static inline bool showLuaWarning = false;
  static inline bool showLuaError = false;
  static inline std::string webPath;
  static inline int gameFps = 45;
  static inline int uiFps = 60;
  // A loopback placeholder: the real login list's address is authored on the start scene.
  static inline std::string lgListDomain = "http://127.0.0.1:8080/serverlist";
  // What GlobalCompresser answers once it has made one. The scripts may replace it; left empty, the
  // next GlobalCompresser makes a new one.
  static inline std::shared_ptr<ICompression> compression;

 private:
  static inline bool s_checkUpdate = false;
  static inline int s_channelType = 0;
  static inline int s_assetChannelType = 0;
  static inline int s_version = 0;
  static inline bool s_connectOuterNet = false;
  static inline std::function<std::shared_ptr<ICompression>()> s_compresserFactory;
};
