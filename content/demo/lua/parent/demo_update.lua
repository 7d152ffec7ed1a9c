-- The demo's content update: checks the installed content against the update server and applies the
-- patch it publishes before anything a patch may change is required. The news module is required only
-- once the check is over, so its text shows whether the patch went in.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local DemoUpdate = {}

-- The update server of this run: "demo.updateUrl" of the run's settings (scripts/demo sets dev-server's
-- address there), else the address the start scene authored.
local function ChooseServer()
  local url = Application.GetSetting("demo.updateUrl")
  if type(url) == "string" and url ~= "" then
    AssetBundlePath.updateUrl = url
  else
    DebugHelper.Log(Start, "update: no update server in the settings (demo.updateUrl); using the start scene's")
  end
end

function DemoUpdate.Run()
  ChooseServer()
  local manager = ResourcesUpdateManager.Instance
  manager:Init(function()
    DebugHelper.Log(Start, "update: check over (installed " .. manager.localVersionMd5 .. "&" ..
                           manager.localVersionNum .. ", published " .. manager.serverVersionMd5 .. "&" ..
                           manager.serverVersionNum .. ")")
    DebugHelper.Log(Start, "update: " .. require("demo_news").Headline())
  end)
  DebugHelper.Log(Start, "update: checking " .. AssetBundlePath.ConfigVersionUrl)
  manager:CheckUpdate()
end

return DemoUpdate
