#include "framework/ui/LanguageStrings.h"

#include "engine/lua/LuaError.h"
#include "framework/scripting/LuaManager.h"

std::optional<std::string> LanguageStrings::GetLanguageString(int languageKey) {
  // A function of an environment that has been disposed since (a restart of the host) is fetched anew.
  if (languageFunc.IsNil() || !languageFunc.IsAlive())
    languageFunc = LuaManager::Instance().GetLuaFunction<LanguageDelegate>("LanguageTool", "Get");
  if (languageFunc.IsNil())
    throw engine::lua::LuaError("Helpers.GetLanguageString: the script function LanguageTool.Get is missing");
  return languageFunc(languageKey);
}
