// The Lua face of the game-server frames and the message queue: `LuaMessage`, `MessageProcesser`,
// `NetWork.MessageCreater`, `ProtoCompromise` and `NetworkHelper`, and of the typed message road:
// `MemoryStream`, `NetWorkMessage.MessageBase` (and its `Builder`) and `ClassFinder.Finder`; each at its
// own global name. Byte arrays are Lua strings.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterNetLua(engine::lua::LuaEnv& env);
