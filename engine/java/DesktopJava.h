// The Java side of a desktop run, so that the framework's Android code paths work headless:
//
// - com.morvanta.vostrel.Helper (kJavaHelperClass): the packaged files are the data folder's
//   StreamingAssets/ (Application::streamingAssetsPath()); asset paths are relative to it, and a path
//   that is absolute or climbs out of it ("..", or a link that leads outside) is a
//   java.lang.IllegalArgumentException. For a missing file GetTextFromAssets answers "",
//   GetBytesFromAssets null, FileExistsInAssets false, GetFilesFromAssets an empty array (it lists the
//   names directly inside a folder, sorted), and CopyFromAssets warns and copies nothing. Device facts
//   come from the run's settings under "device." (table below) or the defaults; the battery receiver,
//   SetContext, CGPlayingOver and InstallApk (logged) do nothing.
// - the player class (kJavaPlayerClass): its static field "currentActivity" is the one activity, an
//   object of that class, which accepts any method, logs it and answers void (there is no activity).
// - the account SDK (kJavaSdkManagerClass): GetInstance() answers one manager; every call on it is
//   logged and answers false (nobody is logged in on the desktop).
// - the MyCard SDK (kJavaMyCardClass): StartPayment(receiver, boolean, request) logs the request and
//   sends "PayCancel" to the receiver, since no payment can be made on the desktop.
//
// Device facts (setting: Java method, result, default):
//   device.batteryPercent  getBatteryPercent        int     100
//   device.versionName     GetVersionName           String  Application::version()
//   device.innerSpace      GetInnerSpace            long    32 GiB
//   device.externalSpace   GetExternalSpace         long    32 GiB
//   device.sdTotalSize     GetSdTotalSize           long    64 GiB
//   device.totalMemory     GetTotalMemory           long    4 GiB
//   device.manufacturer    GetDeviceManufacturer    String  "Generic"
//   device.product, .brand, .model, .board, .device, .fingerprint, .hardware, .host, .display, .id,
//   .user, .serial         GetDeviceProduct ... GetDeviceSerial (GetDeviceFubgerprint for .fingerprint)
//   device.sdk             GetDeviceSDK             int     33
//   device.androidVersion  GetDeviceAndroidVersion  String  "13"
//   device.language        GetDeviceDefaultLanguage String  "en"
//   device.cpuName         GetCpuName               String  "x86_64"
//   device.cpuSerial       GetCPUSerial             String  "0000000000000000"
//   device.packageName     GetPackageName           String  Application::identifier()
//   device.imei            GetIMEI                  String  "000000000000000"
//   device.firstInstall    isFirstInstall           boolean false
//   device.features        isFeature(Integer mask)  boolean true when every bit of a non-zero mask is set
// Settings are read at each call from the running Player's settings (defaults without a Player).
//
// Main thread only, like the calls the framework makes.
#pragma once

namespace engine {

// Registers the desktop implementations under every name above that has none yet, so fakes installed
// earlier win. Calling it again changes nothing.
void InstallDesktopJava();

}  // namespace engine
