// The one place where the framework talks to the Java side of the Android package: the game's helper
// class, the account-SDK manager, the MyCard payment SDK and the running activity of the engine's player.
// Every member is one call across the bridge; the Java names are the ones the Android package really
// has, misspellings included, so they must not be "corrected" here.
// Nothing is caught: a missing class or method, or an exception thrown in Java, reaches the caller as
// an engine::JavaException.
// Main thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/JavaClass.h"
#include "engine/java/JavaValue.h"

class AndroidTools {
 public:
  // Reads the running activity, hands it to the helper's "SetContext" and registers the battery
  // receiver. Throws when the helper class or its "SetContext" is missing.
  AndroidTools();
  AndroidTools(const AndroidTools&) = delete;
  AndroidTools& operator=(const AndroidTools&) = delete;

  // Made on first access. A constructor that throws leaves nothing behind, so the next access tries
  // again.
  static AndroidTools& Instance();
  // Forgets the instance so that the next Instance() makes a new one (tests do this between cases).
  // The forgotten object stays alive until the process ends: callers may still hold it.
  static void DestroyInstance();

  // The account-SDK manager, asked for once with "GetInstance" and kept.
  const engine::JavaObject& SDKManager();
  // Calls `funcName` without arguments on the account-SDK manager.
  bool SDKManagerCallBool(const std::string& funcName);

  // Starts a payment; its result comes back as a message to the scene object "SDKListener". The
  // request is payment data: the console only ever sees its length.
  void MyCardCall(const std::string& data);

  // The running activity, read once from the player class and kept.
  const engine::JavaObject& EngineActivity();
  // Calls `methodName` on the activity with `args` as its arguments; any result is dropped.
  void EngineActivityCall(const std::string& methodName, std::vector<engine::JavaValue> args);

  // The helper class's static methods.
  void RegisterBatteryReceiver() const;
  void UnRegisterBatteryReceiver() const;
  int GetBatteryPerent() const;
  std::string GetVersionName() const;
  std::int64_t GetInnerSpace() const;
  std::int64_t GetExternalSpace() const;
  std::int64_t GetSdTotalSize() const;
  std::int64_t GetTotalMemory() const;
  std::string GetDeviceManufacturer() const;
  std::string GetDeviceProduct() const;
  std::string GetDeviceBrand() const;
  std::string GetDeviceModel() const;
  std::string GetDeviceBoard() const;
  std::string GetDeviceDevice() const;
  std::string GetDeviceFubgerprint() const;
  std::string GetDeviceHardware() const;
  std::string GetDeviceHost() const;
  std::string GetDeviceDisplay() const;
  std::string GetDeviceId() const;
  std::string GetDeviceUser() const;
  std::string GetDeviceSerial() const;
  int GetDeviceSDK() const;
  std::string GetDeviceAndroidVersion() const;
  std::string GetDeviceDefaultLanguage() const;
  std::string GetCpuName() const;
  std::string GetCPUSerial() const;
  std::string GetPackageName() const;
  std::string GetIMEI() const;
  void InstallApk(const std::string& path) const;
  // Tells the Java side that the opening video has finished.
  void CGPlayingOver() const;

  // The installer's packaged files. A file Java cannot find reads as empty text, no bytes or no names.
  std::string GetTextFromAssets(const std::string& path) const;
  bool FileExistsInAssets(const std::string& path) const;
  std::vector<std::string> GetFilesFromAssets(const std::string& path) const;
  std::vector<std::uint8_t> GetBytesFromAssets(const std::string& path) const;
  void CopyFromAssets(const std::string& sourcePath, const std::string& destinationPath) const;

  // The meaning of the mask's bits is the Java side's business.
  bool isFeature(int mask) const;
  bool isFirstInstall() const;

 private:
  // The activity is read before the helper class is looked up, which is the order the Java side sees.
  explicit AndroidTools(const engine::JavaObject& activity);

  static std::unique_ptr<AndroidTools> s_instance;

  engine::JavaClass m_javaHelperClass;
  // Made at the first payment, not before: a build without the payment SDK still starts.
  std::optional<engine::JavaClass> m_myCardSDK;
  engine::JavaObject m_sdkManager;
  engine::JavaObject m_activity;
};
