// The Java classes the framework talks to, by fully qualified name, so that the framework, the
// desktop implementations and the test fakes cannot drift apart.
#pragma once

namespace engine {

// The game's helper: device facts, storage, battery, packaged files, package installation.
inline constexpr char kJavaHelperClass[] = "com.morvanta.vostrel.Helper";
// The account SDK's manager; its static GetInstance() answers the instance that takes the calls.
inline constexpr char kJavaSdkManagerClass[] = "com.morvanta.ferlun.sdk.SDKManager";
// The entry class of the MyCard payment SDK: static StartPayment(receiver, boolean, request).
inline constexpr char kJavaMyCardClass[] = "com.morvanta.mycard.MyCardSDK";
// The engine's player activity: its static field kJavaCurrentActivityField holds the running
// activity, an object of this class.
inline constexpr char kJavaPlayerClass[] = "com.morvanta.engine.PlayerActivity";
inline constexpr char kJavaCurrentActivityField[] = "currentActivity";

}  // namespace engine
