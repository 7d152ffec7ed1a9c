// The Lua face of the tweening library's types beyond "Ease" and "Tween"'s first members (which the
// widgets' exports give): each type of LuaCustomExport.tween_lua_call_cs_list, read once here.
#pragma once

#include "engine/lua/LuaEnv.h"

void RegisterTweenLua(engine::lua::LuaEnv& env);
