/*
 * Binds a script object and its function in LookUp, then invokes the pair in Call. Script errors
 * are caught in both, so a camera calling them is not interrupted.
 */
#include "framework/presentation/CharacterHeads.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/lua/LuaError.h"
#include "framework/scripting/LuaManager.h"

void CharacterHeads::LookUp(std::string_view caller) {
  // Cleared before the host is checked, so a failed repeat look-up leaves nothing bound from the
  // earlier one.
  characterManager = engine::lua::Table();
  updateAllHead = decltype(updateAllHead)();
  engine::lua::LuaEnv* env = LuaManager::GetUniqueEnv();
  if (!env || env->IsDisposed()) return;
  try {
    characterManager = LuaManager::Instance().GetLuaSingleton("CharacterManager");
    if (!characterManager.IsNil())
      updateAllHead = characterManager.GetFunction<void(engine::lua::Table)>(std::string("UpdateAllHead"));
  } catch (const engine::lua::LuaError& error) {
    // The function look-up can throw after the table was bound; clearing both keeps them a
    // matching pair.
    characterManager = engine::lua::Table();
    updateAllHead = decltype(updateAllHead)();
    engine::Debug::LogWarning(std::string(caller) + ": no CharacterManager.UpdateAllHead: " + error.what());
  }
}

void CharacterHeads::Call(std::string_view caller) const {
  if (updateAllHead.IsNil()) return;
  try {
    updateAllHead(characterManager);
  } catch (const engine::lua::LuaError& error) {
    engine::Debug::LogError(std::string(caller) + ": CharacterManager.UpdateAllHead failed: " + error.what());
  }
}
