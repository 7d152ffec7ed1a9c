-- The demo's effects in the world scene: a burst that removes itself after one run, an aura bound to a
-- moving torch that goes when the torch is put out, and a bolt that flies to a moving dummy and tells
-- "SkillUseCheckManager" when it arrives.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_effects = {}

local expected = false
local finished = false

local function log(text)
  DebugHelper.Log(Start, "effects: " .. text)
end

local function live()
  return ParticleSystemManager.Instance.Count
end

-- Runs `fn` once `seconds` of real time from now.
local function after(seconds, fn, name)
  Once(fn, seconds, name, true)
end

function demo_effects.Expect()
  expected = true
end

function demo_effects.Done()
  return not expected or finished
end

function demo_effects.OnWorldSceneLoaded()
  local burst = EffectManager.Play(ParticleSystemBase, "effects/burst", 1)
  burst:AutoRemoveByLoopOnce()

  local torch = GameObject.Create("Torch", nil)
  local aura = EffectManager.Play(EffectGroup1, "effects/aura", 1)
  aura:Action(torch, true)
  TimeTaskManager.Instance:AddTask(function()
    torch.transform.position = torch.transform.position + Vector3(0.25, 0, 0)
  end, 0.4, 0.05, "torch", true)

  local dummy = GameObject.Create("Dummy", nil)
  dummy.transform.position = Vector3(6, 0, 0)
  local bolt = EffectManager.Play(TargetEffect, "effects/bolt", 1)
  bolt.m_skillID = 1201
  bolt:Init(Vector3(0, 1, 0), dummy.transform, 8, 4294967301, 1700000000123)
  TimeTaskManager.Instance:AddTask(function()
    dummy.transform.position = dummy.transform.position + Vector3(0, 0, 0.2)
  end, 1, 0.05, "dummy", true)
  log(string.format("played a burst, an aura on the torch and a bolt at the dummy; %d effects live", live()))

  -- On a slow machine the game clock lags the real one: the end is told once the effects are gone (looked
  -- at again each second, ten times at most).
  after(0.4, function()
    log(string.format("the aura follows the torch to x = %.2f; putting the torch out", aura.transform.position.x))
    torch:SetActive(false)
  end, "torch out")
  local tries = 0
  local function over()
    tries = tries + 1
    if live() > 0 and tries < 10 then
      after(1.0, over, "effects over")
      return
    end
    log(string.format("after one run of the burst (%.2f s) and the torch going out, %d effects live",
                      burst.m_maxTime, live()))
    finished = true
  end
  after(1.0, over, "effects over")
end

return demo_effects
