-- The demo's content update: checks the installed content against the update server and applies the
-- patch it publishes before anything a patch may change is required. The news module is required only
-- once the check is over, so its text shows whether the patch went in.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local DemoUpdate = {}

function DemoUpdate.Run()
  local manager = ResourcesUpdateManager.Instance()
  manager:Init(function()
    DebugHelper.Log(Start, "update: check over (installed " .. manager.localVersionMd5 .. "&" ..
                           manager.localVersionNum .. ", published " .. manager.serverVersionMd5 .. "&" ..
                           manager.serverVersionNum .. ")")
    DebugHelper.Log(Start, "update: " .. require("demo_news").Headline())
  end)
  DebugHelper.Log(Start, "update: checking " .. AssetBundlePath.ConfigVersionUrl())
  manager:CheckUpdate()
end

return DemoUpdate
