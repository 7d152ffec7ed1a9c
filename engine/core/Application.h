// Facts about the running application: where its data lives, which platform it poses as, its frame
// pacing and whether it is playing. Main thread only, except internetReachability(), which any thread
// may read (the network threads ask before they dial).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Settings.h"

namespace engine {

enum class RuntimePlatform {
  Android,
  IPhonePlayer,
  LinuxPlayer,
  WindowsPlayer,
  OSXPlayer,
  LinuxEditor,
  WindowsEditor,
  OSXEditor
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Every value by its name, as the settings and the scripts spell them.
EnumNameTable<RuntimePlatform> RuntimePlatformNames();
EnumNameTable<NetworkReachability> NetworkReachabilityNames();
std::string_view RuntimePlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);
std::string_view NetworkReachabilityName(NetworkReachability reachability);
std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name);

class Application {
 public:
  // Resets every setting-driven fact from `settings` and keeps them for Setting(); the Player calls
  // this before its first frame. Settings: "platform", "version", "identifier", "targetFrameRate",
  // "runInBackground", "internetReachability" (enum names as strings).
  static void Configure(const Settings& settings, const std::filesystem::path& dataPath);

  // The run's setting at a dotted path ("demo.gamePort"), from the settings of the last Configure
  // (the data folder's settings.json with the run's overrides over it); null when it is missing.
  static nlohmann::json Setting(std::string_view key);

  static const std::filesystem::path& dataPath();
  static const std::filesystem::path& streamingAssetsPath();
  // With a data folder both writable folders exist once Configure has run. Without one they are
  // named relative to the working folder but not made: a run without data leaves nothing on disk
  // unless something really writes there (writers make the folders they write into).
  static const std::filesystem::path& persistentDataPath();
  static const std::filesystem::path& temporaryCachePath();

  static RuntimePlatform platform();
  static bool isEditor();
  static bool isMobilePlatform();
  static const std::string& version();
  static const std::string& identifier();

  // -1 leaves the pace to the platform (the client then runs unpaced).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int frameRate);

  static bool runInBackground();
  static void SetRunInBackground(bool value);

  static NetworkReachability internetReachability();
  // Lets tests and the desktop run pretend the network came and went.
  static void SetInternetReachability(NetworkReachability reachability);

  // True while a Player exists; only the Player sets it.
  static bool isPlaying();
  static void SetPlaying(bool playing);

  // Asks the current Player to end the loop after this frame; without a Player it does nothing.
  static void Quit();
};

}  // namespace engine
