#include "framework/platform/platform_lua.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/java/JavaValue.h"
#include "engine/lua/Lua.h"
#include "framework/platform/AndroidTools.h"

namespace {

// The arguments of a Java call as a script hands them over: one array table.
struct JavaArguments {
  std::vector<engine::JavaValue> values;
};

}  // namespace

// A Lua value has no Java type of its own, so each takes the one that keeps it whole: a Lua integer an
// int when it fits in 32 bits and a long otherwise, a float a double, a string a String, nil null, and a
// JavaObject the object it names. The array part is read raw, 1..#args, as every table argument is.
template <>
struct engine::lua::Stack<JavaArguments> {
  static JavaArguments Get(lua_State* L, int index) {
    index = lua_absindex(L, index);
    if (!lua_istable(L, index)) detail::ThrowTypeError(L, index, "table of Java arguments");
    const auto count = static_cast<lua_Integer>(lua_rawlen(L, index));
    JavaArguments arguments;
    arguments.values.reserve(static_cast<std::size_t>(count));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, index, i);
      detail::StackRestore restore(L, lua_gettop(L) - 1);
      arguments.values.push_back(Read(L, index, i));
    }
    return arguments;
  }
  static bool Is(lua_State* L, int index) { return lua_istable(L, index); }

 private:
  // The element on top of the stack, the i-th of the table at `index`.
  static engine::JavaValue Read(lua_State* L, int index, lua_Integer i) {
    switch (lua_type(L, -1)) {
      case LUA_TNIL: return engine::JavaNull{};
      case LUA_TBOOLEAN: return lua_toboolean(L, -1) != 0;
      case LUA_TSTRING: return std::string(detail::StringAt(L, -1));
      case LUA_TNUMBER: {
        if (!lua_isinteger(L, -1)) return static_cast<double>(lua_tonumber(L, -1));
        const lua_Integer value = lua_tointeger(L, -1);
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
          return static_cast<std::int32_t>(value);
        return static_cast<std::int64_t>(value);
      }
      default:
        if (detail::IsInstance<engine::JavaObject>(L, -1)) return Stack<engine::JavaObject>::Get(L, -1);
        throw ConversionError(index, "Java argument " + std::to_string(i) + " is " + detail::TypeNameAt(L, -1) +
                                         ", which has no Java counterpart (nil, boolean, number, string or "
                                         "JavaObject)");
    }
  }
};

namespace {

using engine::JavaObject;
using engine::lua::LuaEnv;

// Handles the scripts get from the bridge and give back as arguments; they make none themselves.
void ExportJavaObject(LuaEnv& env) {
  env.Class<JavaObject>("JavaObject")
      .Property("className", &JavaObject::className)
      .Method("IsNull", &JavaObject::IsNull)
      // Java's ==: the same object.
      .Meta("__eq", [](const JavaObject& a, const JavaObject& b) { return a == b; })
      .Meta("__tostring", [](const JavaObject& object) {
        return object.IsNull() ? std::string("null") : object.className() + "@" + std::to_string(object.id());
      });
}

void ExportAndroidTools(LuaEnv& env) {
  env.Class<AndroidTools>("AndroidTools")
      .Singleton(&AndroidTools::Instance)
      .Property("SDKManager", &AndroidTools::SDKManager)
      .Method("SDKManagerCallBool", &AndroidTools::SDKManagerCallBool)
      .Method("MyCardCall", &AndroidTools::MyCardCall)
      .Property("EngineActivity", &AndroidTools::EngineActivity)
      // Without a table the method is called without arguments.
      .Method("EngineActivityCall",
              [](AndroidTools& tools, const std::string& methodName, std::optional<JavaArguments> args) {
                tools.EngineActivityCall(methodName, args ? std::move(args->values) : std::vector<engine::JavaValue>());
              })
      .Method("RegisterBatteryReceiver", &AndroidTools::RegisterBatteryReceiver)
      .Method("UnRegisterBatteryReceiver", &AndroidTools::UnRegisterBatteryReceiver)
      .Method("GetBatteryPerent", &AndroidTools::GetBatteryPerent)
      .Method("GetVersionName", &AndroidTools::GetVersionName)
      .Method("GetInnerSpace", &AndroidTools::GetInnerSpace)
      .Method("GetExternalSpace", &AndroidTools::GetExternalSpace)
      .Method("GetSdTotalSize", &AndroidTools::GetSdTotalSize)
      .Method("GetTotalMemory", &AndroidTools::GetTotalMemory)
      .Method("GetDeviceManufacturer", &AndroidTools::GetDeviceManufacturer)
      .Method("GetDeviceProduct", &AndroidTools::GetDeviceProduct)
      .Method("GetDeviceBrand", &AndroidTools::GetDeviceBrand)
      .Method("GetDeviceModel", &AndroidTools::GetDeviceModel)
      .Method("GetDeviceBoard", &AndroidTools::GetDeviceBoard)
      .Method("GetDeviceDevice", &AndroidTools::GetDeviceDevice)
      .Method("GetDeviceFubgerprint", &AndroidTools::GetDeviceFubgerprint)
      .Method("GetDeviceHardware", &AndroidTools::GetDeviceHardware)
      .Method("GetDeviceHost", &AndroidTools::GetDeviceHost)
      .Method("GetDeviceDisplay", &AndroidTools::GetDeviceDisplay)
      .Method("GetDeviceId", &AndroidTools::GetDeviceId)
      .Method("GetDeviceUser", &AndroidTools::GetDeviceUser)
      .Method("GetDeviceSerial", &AndroidTools::GetDeviceSerial)
      .Method("GetDeviceSDK", &AndroidTools::GetDeviceSDK)
      .Method("GetDeviceAndroidVersion", &AndroidTools::GetDeviceAndroidVersion)
      .Method("GetDeviceDefaultLanguage", &AndroidTools::GetDeviceDefaultLanguage)
      .Method("GetCpuName", &AndroidTools::GetCpuName)
      .Method("GetCPUSerial", &AndroidTools::GetCPUSerial)
      .Method("GetPackageName", &AndroidTools::GetPackageName)
      .Method("GetIMEI", &AndroidTools::GetIMEI)
      .Method("InstallApk", &AndroidTools::InstallApk)
      .Method("CGPlayingOver", &AndroidTools::CGPlayingOver)
      .Method("GetTextFromAssets", &AndroidTools::GetTextFromAssets)
      .Method("FileExistsInAssets", &AndroidTools::FileExistsInAssets)
      .Method("GetFilesFromAssets", &AndroidTools::GetFilesFromAssets)
      .Method("GetBytesFromAssets", &AndroidTools::GetBytesFromAssets)
      .Method("CopyFromAssets", &AndroidTools::CopyFromAssets)
      .Method("isFeature", &AndroidTools::isFeature)
      .Method("isFirstInstall", &AndroidTools::isFirstInstall);
}

}  // namespace

void RegisterPlatformLua(LuaEnv& env) {
  ExportJavaObject(env);
  ExportAndroidTools(env);
}
