#include "framework/entry/Exports.h"

#include "framework/core/core_lua.h"
#include "framework/entry/game_lua.h"
#include "framework/entry/helpers_lua.h"
#include "framework/net/ClassFinder.h"
#include "framework/net/http_lua.h"
#include "framework/net/mapserver_lua.h"
#include "framework/net/net_lua.h"
#include "framework/net/netevents_lua.h"
#include "framework/net/websocket_lua.h"
#include "framework/platform/platform_lua.h"
#include "framework/platform/qsdk_lua.h"
#include "framework/presentation/audio_lua.h"
#include "framework/presentation/cameras_lua.h"
#include "framework/presentation/characters_lua.h"
#include "framework/presentation/effects_lua.h"
#include "framework/presentation/meshes_lua.h"
#include "framework/presentation/rendering_lua.h"
#include "framework/presentation/units_lua.h"
#include "framework/resources/pathtable_lua.h"
#include "framework/resources/resources_lua.h"
#include "framework/resources/update_lua.h"
#include "framework/scene/maps_lua.h"
#include "framework/scene/scene_lua.h"
#include "framework/scripting/behaviours_lua.h"
#include "framework/scripting/bridges_lua.h"
#include "framework/scripting/engine_lua.h"
#include "framework/scripting/pools_lua.h"
#include "framework/scripting/scripting_lua.h"
#include "framework/scripting/sdk_lua.h"
#include "framework/ui/tween_lua.h"
#include "framework/ui/ui_lua.h"
#include "framework/ui/widgets_lua.h"

void RegisterAllExports(engine::lua::LuaEnv& env) {
  // The engine first: the framework's classes derive from its classes and take them as arguments,
  // and a base must be exported before the classes built on it.
  RegisterEngineLua(env);
  RegisterWidgetsLua(env);
  RegisterCoreLua(env);
  RegisterPlatformLua(env);
  RegisterQSDKLua(env);
  RegisterResourcesLua(env);
  RegisterUpdateLua(env);
  RegisterScriptingLua(env);
  RegisterBehavioursLua(env);
  RegisterSdkLua(env);
  RegisterMapServerLua(env);
  RegisterNetLua(env);
  RegisterNetEventsLua(env);
  RegisterWebSocketLua(env);
  RegisterHttpLua(env);
  // The classes the typed message road looks its message classes up in.
  RegisterNetworkClasses();
  RegisterSceneLua(env);
  RegisterMapsLua(env);
  RegisterGameLua(env);
  RegisterPoolsLua(env);
  RegisterPathTableLua(env);
  RegisterUnitsLua(env);
  RegisterUILua(env);
  RegisterCamerasLua(env);
  RegisterRenderingLua(env);
  RegisterAudioLua(env);
  RegisterCharactersLua(env);
  RegisterMeshesLua(env);
  RegisterEffectsLua(env);
  RegisterHelpersLua(env);
  // The world queries and the static script bridges; the tweening library's types.
  RegisterBridgesLua(env);
  RegisterTweenLua(env);
}
