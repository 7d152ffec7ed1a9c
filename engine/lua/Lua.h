// The Lua binding layer in one include: the environment, references, typed functions, class export,
// the scripts' routines and the read-back of what is exported.
#pragma once

#include "engine/lua/ClassBuilder.h"
#include "engine/lua/Export.h"
#include "engine/lua/Function.h"
#include "engine/lua/LuaApi.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/Members.h"
#include "engine/lua/Reference.h"
#include "engine/lua/Routines.h"
#include "engine/lua/Stack.h"
#include "engine/lua/Table.h"
#include "engine/lua/Value.h"
