/*
 * Keeps one process-wide State that Configure rebuilds from the settings and the accessors read
 * without a lock. Reachability lives outside it as an atomic, since other threads read it. Before
 * the first Configure the accessors answer with the defaults written in State. Enum settings pass
 * through name tables, which serve both directions of the conversion.
 */
#include "engine/core/Application.h"

#include <array>
#include <atomic>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace engine {
namespace {

// A platform without a row here reads as "?" and cannot be chosen by name, so a new enum value
// needs its row and a larger array size.
constexpr std::array<std::pair<std::string_view, RuntimePlatform>, 8> kPlatformNames{{
    {"Android", RuntimePlatform::Android},
    {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
    {"LinuxPlayer", RuntimePlatform::LinuxPlayer},
    {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
    {"OSXPlayer", RuntimePlatform::OSXPlayer},
    {"LinuxEditor", RuntimePlatform::LinuxEditor},
    {"WindowsEditor", RuntimePlatform::WindowsEditor},
    {"OSXEditor", RuntimePlatform::OSXEditor},
}};

constexpr std::array<std::pair<std::string_view, NetworkReachability>, 3> kReachabilityNames{{
    {"NotReachable", NetworkReachability::NotReachable},
    {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
    {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork},
}};

// Linear search by value; the first match wins, and a value missing from the table gives "?"
// instead of failing.
template <class Enum>
std::string_view NameOf(EnumNameTable<Enum> names, Enum value) {
  for (const auto& [name, candidate] : names)
    if (candidate == value) return name;
  return "?";
}

// The match is exact, case included: "android" does not find Android and gives nullopt.
template <class Enum>
std::optional<Enum> ValueOf(EnumNameTable<Enum> names, std::string_view name) {
  for (const auto& [candidateName, candidate] : names)
    if (candidateName == name) return candidate;
  return std::nullopt;
}

// An enum setting spelt by name; an unknown name keeps `def` and says so.
template <class Enum>
Enum ReadEnumSetting(const Settings& settings, std::string_view key, EnumNameTable<Enum> names, Enum def) {
  // The fallback is the default's own name, so a missing setting takes the same path as a written
  // one: no "platform" yields "Android", which is looked up again as RuntimePlatform::Android.
  // That needs `def` to have a row in `names`, or the lookup fails and logs an error.
  std::string name = settings.GetString(key, NameOf(names, def));
  if (auto value = ValueOf(names, name)) return *value;
  Debug::LogError("Application: unknown " + std::string(key) + " '" + name + "' in the settings; using " +
                  std::string(NameOf(names, def)));
  return def;
}

// The error_code overload reports a failure instead of throwing, so a read-only disk costs a log
// line and Configure goes on. A folder that exists already is no error.
void EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Debug::LogError("Application: cannot create " + folder.string() + ": " + ec.message());
}

// The initial values do double duty: they are what is read before Configure, and the fallbacks for
// settings that are missing.
struct State {
  std::filesystem::path dataPath;
  std::filesystem::path streamingAssetsPath;
  std::filesystem::path persistentDataPath;
  std::filesystem::path temporaryCachePath;
  Settings settings;
  RuntimePlatform platform = RuntimePlatform::Android;
  std::string version = "1.0";
  std::string identifier = "com.morvanta.vostrel";
  int targetFrameRate = -1;
  bool runInBackground = false;
  bool playing = false;
};

// Built on first use, so it is ready even for a caller running during static initialisation. Its
// construction is thread-safe, but later access to the members is not synchronised.
State& Current() {
  static State state;
  return state;
}

// Kept out of State for a second reason too: an atomic member would take away the assignment with
// which Configure resets it.
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

}  // namespace

EnumNameTable<RuntimePlatform> RuntimePlatformNames() { return kPlatformNames; }
EnumNameTable<NetworkReachability> NetworkReachabilityNames() { return kReachabilityNames; }

std::string_view RuntimePlatformName(RuntimePlatform platform) { return NameOf(RuntimePlatformNames(), platform); }

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
  return ValueOf(RuntimePlatformNames(), name);
}

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
  return NameOf(NetworkReachabilityNames(), reachability);
}

std::optional<NetworkReachability> ParseNetworkReachability(std::string_view name) {
  return ValueOf(NetworkReachabilityNames(), name);
}

void Application::Configure(const Settings& settings, const std::filesystem::path& dataPath) {
  State& state = Current();
  bool playing = state.playing;
  // Starts from the defaults so nothing leaks from the previous run: if the last settings had
  // targetFrameRate 30 and the new ones name none, the result is -1, not 30. Values set at run
  // time through SetTargetFrameRate or SetRunInBackground are dropped likewise.
  state = State{};
  // Whether a Player exists is not a setting: the Player owns that flag across reconfiguration.
  state.playing = playing;
  state.dataPath = dataPath;
  state.streamingAssetsPath = dataPath / "StreamingAssets";
  state.persistentDataPath = dataPath / "Persistent";
  state.temporaryCachePath = dataPath / "Cache";
  // StreamingAssets is named but not created here; the two writable folders are.
  if (!dataPath.empty()) {
    EnsureFolder(state.persistentDataPath);
    EnsureFolder(state.temporaryCachePath);
  }
  state.settings = settings;

  state.platform = ReadEnumSetting(settings, "platform", RuntimePlatformNames(), RuntimePlatform::Android);
  // The fallback read here is the default the reset has just restored, so these lines must stay
  // after it.
  state.version = settings.GetString("version", state.version);
  state.identifier = settings.GetString("identifier", state.identifier);
  state.targetFrameRate = settings.GetInt("targetFrameRate", state.targetFrameRate);
  state.runInBackground = settings.GetBool("runInBackground", state.runInBackground);
  // Written on every Configure, so a state pretended through SetInternetReachability lasts until
  // the next one.
  g_reachability.store(ReadEnumSetting(settings, "internetReachability", NetworkReachabilityNames(),
                                       NetworkReachability::ReachableViaLocalAreaNetwork));
}

// Returns a copy, which stays valid when a later Configure replaces the settings. A key stored as
// JSON null cannot be told from a missing one.
nlohmann::json Application::Setting(std::string_view key) {
  const nlohmann::json* value = Current().settings.Find(key);
  return value ? *value : nlohmann::json();
}

// These references point into the static State, which Configure assigns in place: a reference kept
// across it stays valid but shows the new path. Copy the path to keep the old one.
const std::filesystem::path& Application::dataPath() { return Current().dataPath; }
const std::filesystem::path& Application::streamingAssetsPath() { return Current().streamingAssetsPath; }
const std::filesystem::path& Application::persistentDataPath() { return Current().persistentDataPath; }
const std::filesystem::path& Application::temporaryCachePath() { return Current().temporaryCachePath; }

RuntimePlatform Application::platform() { return Current().platform; }

// Goes by the configured platform, not the machine: a desktop run set to "Android" is no editor
// and counts as mobile, while "LinuxEditor" is an editor and not mobile.
bool Application::isEditor() {
  switch (Current().platform) {
    case RuntimePlatform::LinuxEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::OSXEditor: return true;
    default: return false;
  }
}

bool Application::isMobilePlatform() {
  return Current().platform == RuntimePlatform::Android || Current().platform == RuntimePlatform::IPhonePlayer;
}

const std::string& Application::version() { return Current().version; }
const std::string& Application::identifier() { return Current().identifier; }

int Application::TargetFrameRate() { return Current().targetFrameRate; }
void Application::SetTargetFrameRate(int frameRate) { Current().targetFrameRate = frameRate; }

bool Application::runInBackground() { return Current().runInBackground; }
void Application::SetRunInBackground(bool value) { Current().runInBackground = value; }

NetworkReachability Application::internetReachability() { return g_reachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) { g_reachability.store(reachability); }

bool Application::isPlaying() { return Current().playing; }
void Application::SetPlaying(bool playing) { Current().playing = playing; }

void Application::Quit() {
  if (auto player = Player::Current()) player->RequestQuit();
}

}  // namespace engine
