#include "framework/platform/AndroidTools.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/java/JavaNames.h"

namespace {

engine::JavaObject ReadCurrentActivity() {
  return engine::JavaClass(engine::kJavaPlayerClass).GetStatic<engine::JavaObject>(engine::kJavaCurrentActivityField);
}

}  // namespace

std::unique_ptr<AndroidTools> AndroidTools::s_instance;

AndroidTools::AndroidTools() : AndroidTools(ReadCurrentActivity()) {}

AndroidTools::AndroidTools(const engine::JavaObject& activity) : m_javaHelperClass(engine::kJavaHelperClass) {
  // Deliberately not kept in m_activity: EngineActivity reads the field afresh at its first use.
  m_javaHelperClass.CallStatic("SetContext", activity);
  RegisterBatteryReceiver();
}

AndroidTools& AndroidTools::Instance() {
  if (!s_instance) s_instance = std::make_unique<AndroidTools>();
  return *s_instance;
}

void AndroidTools::DestroyInstance() {
  static std::vector<std::unique_ptr<AndroidTools>> forgotten;
  if (s_instance) forgotten.push_back(std::move(s_instance));
}

const engine::JavaObject& AndroidTools::SDKManager() {
  // A null answer is not kept, so that an SDK that comes up late is still found at the next use.
  if (m_sdkManager.IsNull())
    m_sdkManager = engine::JavaClass(engine::kJavaSdkManagerClass).CallStatic<engine::JavaObject>("GetInstance");
  return m_sdkManager;
}

bool AndroidTools::SDKManagerCallBool(const std::string& funcName) { return SDKManager().Call<bool>(funcName); }

void AndroidTools::MyCardCall(const std::string& data) {
  // The request carries the player's payment details; its length is enough to follow a payment.
  engine::Debug::Log("MyCardCall : payment request of " + std::to_string(data.size()) + " bytes");
  if (!m_myCardSDK) m_myCardSDK.emplace(engine::kJavaMyCardClass);
  m_myCardSDK->CallStatic("StartPayment", "SDKListener", false, data);
}

const engine::JavaObject& AndroidTools::EngineActivity() {
  if (m_activity.IsNull()) m_activity = ReadCurrentActivity();
  return m_activity;
}

void AndroidTools::EngineActivityCall(const std::string& methodName, std::vector<engine::JavaValue> args) {
  EngineActivity().CallValue(methodName, std::move(args));
}

void AndroidTools::RegisterBatteryReceiver() const { m_javaHelperClass.CallStatic("RegisterBatteryChanged"); }

void AndroidTools::UnRegisterBatteryReceiver() const { m_javaHelperClass.CallStatic("UnRegisterBatteryChanaged"); }

int AndroidTools::GetBatteryPerent() const { return m_javaHelperClass.CallStatic<int>("getBatteryPercent"); }

std::string AndroidTools::GetVersionName() const {
  std::string versionName = m_javaHelperClass.CallStatic<std::string>("GetVersionName");
  engine::Debug::Log("GetVersionName : " + versionName);
  return versionName;
}

std::int64_t AndroidTools::GetInnerSpace() const { return m_javaHelperClass.CallStatic<std::int64_t>("GetInnerSpace"); }

std::int64_t AndroidTools::GetExternalSpace() const {
  return m_javaHelperClass.CallStatic<std::int64_t>("GetExternalSpace");
}

std::int64_t AndroidTools::GetSdTotalSize() const {
  return m_javaHelperClass.CallStatic<std::int64_t>("GetSdTotalSize");
}

std::int64_t AndroidTools::GetTotalMemory() const {
  return m_javaHelperClass.CallStatic<std::int64_t>("GetTotalMemory");
}

std::string AndroidTools::GetDeviceManufacturer() const {
  std::string manufacturer = m_javaHelperClass.CallStatic<std::string>("GetDeviceManufacturer");
  engine::Debug::Log("getDeviceManufacturer : " + manufacturer);
  return manufacturer;
}

std::string AndroidTools::GetDeviceProduct() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceProduct");
}

std::string AndroidTools::GetDeviceBrand() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceBrand"); }

std::string AndroidTools::GetDeviceModel() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceModel"); }

std::string AndroidTools::GetDeviceBoard() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceBoard"); }

std::string AndroidTools::GetDeviceDevice() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceDevice");
}

std::string AndroidTools::GetDeviceFubgerprint() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceFubgerprint");
}

std::string AndroidTools::GetDeviceHardware() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceHardware");
}

std::string AndroidTools::GetDeviceHost() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceHost"); }

std::string AndroidTools::GetDeviceDisplay() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceDisplay");
}

std::string AndroidTools::GetDeviceId() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceId"); }

std::string AndroidTools::GetDeviceUser() const { return m_javaHelperClass.CallStatic<std::string>("GetDeviceUser"); }

std::string AndroidTools::GetDeviceSerial() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceSerial");
}

int AndroidTools::GetDeviceSDK() const { return m_javaHelperClass.CallStatic<int>("GetDeviceSDK"); }

std::string AndroidTools::GetDeviceAndroidVersion() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceAndroidVersion");
}

std::string AndroidTools::GetDeviceDefaultLanguage() const {
  return m_javaHelperClass.CallStatic<std::string>("GetDeviceDefaultLanguage");
}

std::string AndroidTools::GetCpuName() const { return m_javaHelperClass.CallStatic<std::string>("GetCpuName"); }

std::string AndroidTools::GetCPUSerial() const { return m_javaHelperClass.CallStatic<std::string>("GetCPUSerial"); }

std::string AndroidTools::GetPackageName() const { return m_javaHelperClass.CallStatic<std::string>("GetPackageName"); }

std::string AndroidTools::GetIMEI() const { return m_javaHelperClass.CallStatic<std::string>("GetIMEI"); }

void AndroidTools::InstallApk(const std::string& path) const { m_javaHelperClass.CallStatic("InstallApk", path); }

void AndroidTools::CGPlayingOver() const { m_javaHelperClass.CallStatic("CGPlayingOver"); }

std::string AndroidTools::GetTextFromAssets(const std::string& path) const {
  return m_javaHelperClass.CallStatic<std::string>("GetTextFromAssets", path);
}

bool AndroidTools::FileExistsInAssets(const std::string& path) const {
  return m_javaHelperClass.CallStatic<bool>("FileExistsInAssets", path);
}

std::vector<std::string> AndroidTools::GetFilesFromAssets(const std::string& path) const {
  return m_javaHelperClass.CallStatic<engine::JavaStringArray>("GetFilesFromAssets", path);
}

std::vector<std::uint8_t> AndroidTools::GetBytesFromAssets(const std::string& path) const {
  return m_javaHelperClass.CallStatic<engine::JavaBytes>("GetBytesFromAssets", path);
}

void AndroidTools::CopyFromAssets(const std::string& sourcePath, const std::string& destinationPath) const {
  m_javaHelperClass.CallStatic("CopyFromAssets", sourcePath, destinationPath);
}

bool AndroidTools::isFeature(int mask) const {
  // The Java signature takes java.lang.Integer, not int.
  return m_javaHelperClass.CallStatic<bool>("isFeature", engine::JavaInteger{mask});
}

bool AndroidTools::isFirstInstall() const { return m_javaHelperClass.CallStatic<bool>("isFirstInstall"); }
