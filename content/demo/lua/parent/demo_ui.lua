-- The demo's windows: the login window opens from its bundle, its button is clicked through the
-- listener (the click hooks run and the click lock refuses a second click at once), and a notice
-- window opens over it. The listener hooks are bound after StartUp, so the clicks wait for a timer.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_ui = {}

local function loginButton()
  local login = UIManager.Instance:GetUI("UILogin")
  return login.uiObject.transform:Find("LoginButton").gameObject
end

local function click(when)
  DebugHelper.Log(Start, "ui: clicking the login button " .. when .. " (locked: " ..
                         tostring(Helpers.Instance.mIsCantClick) .. ")")
  Helpers.InvokeWidgetEventListenerOnClick(loginButton())
end

function demo_ui.Start()
  -- The demo's windows live in bundles named after their folders, not after "ui/" + window name.
  local special = UIBase.specialUiDir
  special["uilogin"] = "ui/login"
  special["uinotice"] = "ui/notice"
  UIBase.specialUiDir = special
  UIManager.Instance:OpenUI("UILogin")
  Once(function()
    click("once")
    click("again at once")
    UIManager.Instance:OpenUI("UINotice")
    local notice = UIManager.Instance:GetUI("UINotice")
    DebugHelper.Log(Start, "ui: the notice starts at render queue " .. notice:GetStartingRenderQueue() ..
                           ", the login at " .. UIManager.Instance:GetUI("UILogin"):GetStartingRenderQueue())
  end, 0.1, "open")
  Once(function()
    click("after the lock")
    UIManager.Instance:CloseUI("UINotice")
  end, 0.4, "close")
end

return demo_ui
