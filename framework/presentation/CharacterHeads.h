// The scripts' "CharacterManager" singleton and its "UpdateAllHead", which the cameras call each time
// they have moved, so that what the scripts float over the characters (names, bars) follows the view.
// Main thread only.
#pragma once

#include <string_view>

#include "engine/lua/Function.h"
#include "engine/lua/Table.h"

class CharacterHeads {
 public:
  // Looks both up through the Lua host (LuaManager::GetLuaSingleton). Without the host, the module, its
  // singleton or the function nothing is bound, and Call does nothing: the camera still moves. A script
  // error raised by the look-up is logged for `caller`.
  void LookUp(std::string_view caller);
  // updateAllHead(characterManager) when bound. A script error in it is logged for `caller` and goes no
  // further: the camera has moved all the same.
  void Call(std::string_view caller) const;
  bool IsBound() const { return !updateAllHead.IsNil(); }

  engine::lua::Table characterManager;
  engine::lua::Function<void(engine::lua::Table)> updateAllHead;
};
