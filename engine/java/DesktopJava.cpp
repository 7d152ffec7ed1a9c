#include "engine/java/DesktopJava.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LogText.h"
#include "engine/core/Player.h"
#include "engine/core/Settings.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaNames.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsReference(JavaKind kind) {
  switch (kind) {
    case JavaKind::Integer:
    case JavaKind::String:
    case JavaKind::Bytes:
    case JavaKind::StringArray:
    case JavaKind::ObjectArray:
    case JavaKind::Object: return true;
    default: return false;
  }
}

// A class whose static methods are a table of Java signatures: a call whose arguments do not fit the
// signature is a missing method, as it is for JNI.
class StaticMethodTable : public JavaClassImpl {
 public:
  using Body = std::function<JavaValue(const JavaCall&)>;

  JavaValue Invoke(const JavaCall& call) override {
    if (call.kind == JavaCallKind::Static) {
      auto it = m_methods.find(call.member);
      if (it != m_methods.end() && Fits(it->second.parameters, call.args)) return it->second.body(call);
      ThrowNoSuchJavaMember(call);
    }
    return InvokeOther(call);
  }

 protected:
  void Define(std::string name, std::vector<JavaKind> parameters, Body body) {
    m_methods[std::move(name)] = Method{std::move(parameters), std::move(body)};
  }

  // Everything but static calls.
  virtual JavaValue InvokeOther(const JavaCall& call) { ThrowNoSuchJavaMember(call); }

 private:
  struct Method {
    std::vector<JavaKind> parameters;
    Body body;
  };

  static bool Fits(const std::vector<JavaKind>& parameters, const std::vector<JavaValue>& args) {
    if (parameters.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
      const bool fits = args[i].kind() == parameters[i] || (args[i].IsNull() && IsReference(parameters[i]));
      if (!fits) return false;
    }
    return true;
  }

  std::map<std::string, Method, std::less<>> m_methods;
};

const Settings& RunSettings() {
  static const Settings kNone;
  const Player* player = Player::Current();
  return player ? player->settings() : kNone;
}

const std::string& StringArgument(const JavaCall& call, size_t index) {
  if (const auto* text = call.args[index].TryGet<std::string>()) return *text;
  throw JavaException(kJavaNullPointer,
                      DescribeJavaCall(call) + ": argument " + std::to_string(index + 1) + " is null");
}

// The file or folder of an asset path, or an empty path when there is no data folder yet (so that
// every asset reads as missing). Throws for a path that leads out of the packaged folder.
fs::path ResolveAsset(const JavaCall& call, const std::string& assetPath) {
  auto reject = [&](std::string_view why) {
    throw JavaException(kJavaIllegalArgument, std::string(call.member) + ": asset path " + detail::Quoted(assetPath) +
                                                  " " + std::string(why));
  };
  if (assetPath.find('\0') != std::string::npos) reject("holds a NUL character");
  const bool rooted = !assetPath.empty() && (assetPath.front() == '/' || assetPath.front() == '\\');
  const bool drive = assetPath.size() >= 2 && assetPath[1] == ':';
  if (rooted || drive) reject("is absolute; asset paths are relative to the packaged folder");
  // Both separators count: a package built on Windows may carry either.
  for (size_t start = 0;;) {
    const size_t end = assetPath.find_first_of("/\\", start);
    if (std::string_view(assetPath).substr(start, end - start) == "..") reject("leaves the packaged folder");
    if (end == std::string::npos) break;
    start = end + 1;
  }

  const fs::path& root = Application::streamingAssetsPath();
  if (root.empty()) return {};
  const fs::path full = (root / assetPath).lexically_normal();
  // A link inside the folder may still lead out of it.
  std::error_code error;
  fs::path realRoot = fs::weakly_canonical(root, error);
  if (error) realRoot = root;
  fs::path realFull = fs::weakly_canonical(full, error);
  if (error) realFull = full;
  const fs::path inside = realFull.lexically_relative(realRoot);
  if (inside.empty() || *inside.begin() == "..") reject("leads out of the packaged folder");
  return full;
}

// The whole file, or nothing when it is not a packaged file.
std::optional<std::string> ReadAsset(const fs::path& path) {
  std::error_code error;
  if (path.empty() || !fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw JavaException(kJavaIOException, "cannot open " + path.string());
  std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw JavaException(kJavaIOException, "cannot read " + path.string());
  return data;
}

// Bundles are read lazily, so a file in use is never rewritten: the copy goes to a temporary file
// that is then renamed over the destination.
void WriteReplacing(const fs::path& destination, const std::string& data) {
  std::error_code error;
  if (destination.empty()) throw JavaException(kJavaIOException, "CopyFromAssets: empty destination path");
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path(), error);
  if (error)
    throw JavaException(kJavaIOException,
                        "cannot create " + destination.parent_path().string() + ": " + error.message());
  fs::path temporary = destination;
  temporary += ".copying";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      throw JavaException(kJavaIOException, "cannot write " + temporary.string());
    }
  }
  fs::rename(temporary, destination, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(temporary, error);
    throw JavaException(kJavaIOException, "cannot replace " + destination.string() + ": " + why);
  }
}

std::int64_t ReadLongSetting(const Settings& settings, const char* key, std::int64_t def) {
  const nlohmann::json* value = settings.Find(key);
  if (!value || value->is_null()) return def;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  Debug::LogWarning(std::string("Settings: ") + key + " should be an integer; using " + std::to_string(def));
  return def;
}

struct DeviceFact {
  const char* method;
  const char* setting;
  JavaKind kind;
  // The default of a String fact, unless `computed` gives it at call time.
  const char* text;
  // The default of an int, long or boolean fact.
  std::int64_t number;
  const std::string& (*computed)();
};

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

const DeviceFact kDeviceFacts[] = {
    {"getBatteryPercent", "device.batteryPercent", JavaKind::Int, "", 100, nullptr},
    {"GetVersionName", "device.versionName", JavaKind::String, "", 0, &Application::version},
    {"GetInnerSpace", "device.innerSpace", JavaKind::Long, "", 32 * kGiB, nullptr},
    {"GetExternalSpace", "device.externalSpace", JavaKind::Long, "", 32 * kGiB, nullptr},
    {"GetSdTotalSize", "device.sdTotalSize", JavaKind::Long, "", 64 * kGiB, nullptr},
    {"GetTotalMemory", "device.totalMemory", JavaKind::Long, "", 4 * kGiB, nullptr},
    {"GetDeviceManufacturer", "device.manufacturer", JavaKind::String, "Generic", 0, nullptr},
    {"GetDeviceProduct", "device.product", JavaKind::String, "desktop", 0, nullptr},
    {"GetDeviceBrand", "device.brand", JavaKind::String, "generic", 0, nullptr},
    {"GetDeviceModel", "device.model", JavaKind::String, "Headless Desktop", 0, nullptr},
    {"GetDeviceBoard", "device.board", JavaKind::String, "desktop", 0, nullptr},
    {"GetDeviceDevice", "device.device", JavaKind::String, "desktop", 0, nullptr},
    {"GetDeviceFubgerprint", "device.fingerprint", JavaKind::String,
     "generic/desktop/desktop:13/DESKTOP.1/1:user/release-keys", 0, nullptr},
    {"GetDeviceHardware", "device.hardware", JavaKind::String, "desktop", 0, nullptr},
    {"GetDeviceHost", "device.host", JavaKind::String, "localhost", 0, nullptr},
    {"GetDeviceDisplay", "device.display", JavaKind::String, "DESKTOP.1", 0, nullptr},
    {"GetDeviceId", "device.id", JavaKind::String, "DESKTOP.1", 0, nullptr},
    {"GetDeviceUser", "device.user", JavaKind::String, "builder", 0, nullptr},
    {"GetDeviceSerial", "device.serial", JavaKind::String, "unknown", 0, nullptr},
    {"GetDeviceSDK", "device.sdk", JavaKind::Int, "", 33, nullptr},
    {"GetDeviceAndroidVersion", "device.androidVersion", JavaKind::String, "13", 0, nullptr},
    {"GetDeviceDefaultLanguage", "device.language", JavaKind::String, "en", 0, nullptr},
    {"GetCpuName", "device.cpuName", JavaKind::String, "x86_64", 0, nullptr},
    {"GetCPUSerial", "device.cpuSerial", JavaKind::String, "0000000000000000", 0, nullptr},
    {"GetPackageName", "device.packageName", JavaKind::String, "", 0, &Application::identifier},
    {"GetIMEI", "device.imei", JavaKind::String, "000000000000000", 0, nullptr},
    {"isFirstInstall", "device.firstInstall", JavaKind::Boolean, "", 0, nullptr},
};

JavaValue ReadDeviceFact(const DeviceFact& fact) {
  const Settings& settings = RunSettings();
  switch (fact.kind) {
    case JavaKind::Int: return settings.GetInt(fact.setting, static_cast<int>(fact.number));
    case JavaKind::Long: return ReadLongSetting(settings, fact.setting, fact.number);
    case JavaKind::Boolean: return settings.GetBool(fact.setting, fact.number != 0);
    default: return settings.GetString(fact.setting, fact.computed ? std::string_view(fact.computed()) : fact.text);
  }
}

class DesktopHelper final : public StaticMethodTable {
 public:
  DesktopHelper() {
    const Body nothing = [](const JavaCall&) { return JavaValue(); };
    // The desktop has no context to keep and no battery to watch.
    Define("SetContext", {JavaKind::Object}, nothing);
    Define("RegisterBatteryChanged", {}, nothing);
    Define("UnRegisterBatteryChanaged", {}, nothing);
    Define("CGPlayingOver", {}, nothing);
    Define("InstallApk", {JavaKind::String}, [](const JavaCall& call) {
      Debug::Log("InstallApk " + detail::Quoted(StringArgument(call, 0)) + ": no package installer on the desktop");
      return JavaValue();
    });

    Define("GetTextFromAssets", {JavaKind::String}, [](const JavaCall& call) {
      return JavaValue(ReadAsset(ResolveAsset(call, StringArgument(call, 0))).value_or(std::string()));
    });
    Define("GetBytesFromAssets", {JavaKind::String}, [](const JavaCall& call) {
      auto data = ReadAsset(ResolveAsset(call, StringArgument(call, 0)));
      if (!data) return JavaValue(nullptr);
      return JavaValue(JavaBytes(data->begin(), data->end()));
    });
    Define("FileExistsInAssets", {JavaKind::String}, [](const JavaCall& call) {
      const fs::path path = ResolveAsset(call, StringArgument(call, 0));
      std::error_code error;
      return JavaValue(!path.empty() && fs::is_regular_file(path, error));
    });
    Define("GetFilesFromAssets", {JavaKind::String}, [](const JavaCall& call) {
      const fs::path folder = ResolveAsset(call, StringArgument(call, 0));
      JavaStringArray names;
      std::error_code error;
      if (folder.empty() || !fs::is_directory(folder, error)) return JavaValue(std::move(names));
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
      std::sort(names.begin(), names.end());
      return JavaValue(std::move(names));
    });
    Define("CopyFromAssets", {JavaKind::String, JavaKind::String}, [](const JavaCall& call) {
      const std::string& source = StringArgument(call, 0);
      const std::string& destination = StringArgument(call, 1);
      auto data = ReadAsset(ResolveAsset(call, source));
      if (!data) {
        Debug::LogWarning("CopyFromAssets: no packaged file " + detail::Quoted(source) + "; nothing copied to " +
                          detail::Quoted(destination));
        return JavaValue();
      }
      WriteReplacing(destination, *data);
      return JavaValue();
    });

    for (const DeviceFact& fact : kDeviceFacts)
      Define(fact.method, {}, [&fact](const JavaCall&) { return ReadDeviceFact(fact); });
    Define("isFeature", {JavaKind::Integer}, [](const JavaCall& call) {
      const auto* mask = call.args[0].TryGet<JavaInteger>();
      if (!mask) throw JavaException(kJavaNullPointer, DescribeJavaCall(call) + ": the mask is null");
      const int features = RunSettings().GetInt("device.features", 0);
      return JavaValue(mask->value != 0 && (features & mask->value) == mask->value);
    });
  }
};

class DesktopPlayerActivity final : public JavaClassImpl {
 public:
  JavaValue Invoke(const JavaCall& call) override {
    if (call.kind == JavaCallKind::GetStatic && call.member == kJavaCurrentActivityField) return m_activity;
    if (call.kind == JavaCallKind::Instance) {
      Debug::Log("Java " + DescribeJavaCall(call) + ": no activity on the desktop; ignored");
      return JavaValue();
    }
    ThrowNoSuchJavaMember(call);
  }

 private:
  JavaObject m_activity = JavaObject::Create(kJavaPlayerClass);
};

class DesktopSdkManager final : public StaticMethodTable {
 public:
  DesktopSdkManager() {
    Define("GetInstance", {}, [this](const JavaCall&) { return JavaValue(m_instance); });
  }

 protected:
  JavaValue InvokeOther(const JavaCall& call) override {
    if (call.kind != JavaCallKind::Instance) ThrowNoSuchJavaMember(call);
    Debug::Log("Java " + DescribeJavaCall(call) + ": no account SDK on the desktop; answering false");
    return false;
  }

 private:
  JavaObject m_instance = JavaObject::Create(kJavaSdkManagerClass);
};

class DesktopMyCard final : public StaticMethodTable {
 public:
  DesktopMyCard() {
    Define("StartPayment", {JavaKind::String, JavaKind::Boolean, JavaKind::String}, [](const JavaCall& call) {
      const std::string& receiver = StringArgument(call, 0);
      // The request itself stays out of the log: it is payment data.
      Debug::Log("MyCard StartPayment: no payment on the desktop; " + detail::Quoted(receiver) + " gets PayCancel");
      JavaBridge::SendMessage(receiver, "PayCancel", "");
      return JavaValue();
    });
  }
};

}  // namespace

void InstallDesktopJava() {
  JavaBridge::RegisterIfAbsent(kJavaHelperClass, std::make_shared<DesktopHelper>());
  JavaBridge::RegisterIfAbsent(kJavaPlayerClass, std::make_shared<DesktopPlayerActivity>());
  JavaBridge::RegisterIfAbsent(kJavaSdkManagerClass, std::make_shared<DesktopSdkManager>());
  JavaBridge::RegisterIfAbsent(kJavaMyCardClass, std::make_shared<DesktopMyCard>());
}

}  // namespace engine
