// The UI tests' world: packed windows (one bundle per window, "ui/<name>"), recording Lua modules, the
// UI scene contract ("UI Root" with its "Camera") and the script host, all fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace uitest {

using Names = std::vector<std::string>;

// A window template: a root panel at `rootDepth`, a view bound to `module` with the given extra view
// fields, and children (JSON objects) below it.
std::string WindowTemplate(const std::string& name, int rootDepth, const std::string& module,
                           const nlohmann::json& viewFields = nlohmann::json::object(),
                           const nlohmann::json& children = nlohmann::json::array(), bool withPanel = true);

class UIFixture : public test::PlayerFixture {
 protected:
  void SetUp() override;

  // Writes a window into the content; PackAndStart packs everything written so far.
  void AddWindow(const std::string& name, const std::string& templateJson);
  void AddModule(const std::string& name, const std::string& code);
  void PackAndStart();

  static engine::lua::LuaEnv& Env();
  // The global `calls` of the recording modules.
  static Names Calls();
  static void ClearCalls();

  test::ContentSource m_source;
  nlohmann::json m_bundles = nlohmann::json::object();
};

}  // namespace uitest
