// The texts of language keys, which the scripts' "LanguageTool" knows; labels with a language key ask
// here. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/lua/Function.h"

class LanguageStrings {
 public:
  // The script's language lookup: key → text, or none.
  using LanguageDelegate = engine::lua::Function<std::optional<std::string>(int)>;

  // "LanguageTool".Get(key), fetched on first use. Throws engine::lua::LuaError without that function.
  static std::optional<std::string> GetLanguageString(int languageKey);

  static inline LanguageDelegate languageFunc;
};
