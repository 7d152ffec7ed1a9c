-- The demo's path-table loads: the resource path table (Resources/ResourcePathList.xml) loaded, a
-- monster model unit showing the mesh of its head, a plain request of the same head, a head the table
-- lacks (its PathLog line is the only report, no answer comes), and a download from the update server
-- of this run into the persistent data folder, whose file the table's download head names. Each
-- outcome is logged.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local ResourceSystem = GameCommon.ResLoader.ResourceSystem

-- Seconds the download may take.
local PATIENCE = 5

local demo_pathtable = {}
local pending = 0
local started

local function Log(text)
  DebugHelper.Log(Start, "pathtable: " .. text)
end

local function Expect()
  pending = pending + 1
end

local function Answered()
  pending = pending - 1
end

local function Describe(ok, go)
  if not ok then return "failed" end
  return "answered with " .. go.name .. " under " .. go.transform.parent.gameObject.name
end

local function Download(base, root)
  local url = base .. "/units-crystal.bundle"
  local path = Application.persistentDataPath .. "/crystal.unity3d"
  Expect()
  GameCommon.DownloadWork(url, path,
    function()
      Log("download of " .. url .. " saved")
      Expect()
      CreateHelper.LoadCreateBase("crystal", root, function(ok, go)
        Log("download head crystal " .. Describe(ok, go))
        Answered()
      end)
      Answered()
    end,
    function()
      Log("download of " .. url .. " failed")
      Answered()
    end)
end

function demo_pathtable.Start()
  started = Time.realtimeSinceStartup
  Log("table loaded: " .. tostring(ResourceSystem.Init(function(ready) Log("table ready: " .. tostring(ready)) end)))
  -- Kept across the demo's scene change, which would take the roots with it before their answers.
  local root = GameObject.Create("PathTableDemo")
  Object.DontDestroyOnLoad(root)
  local monster = GameCommon.GameUnitCreater.CreateGameUnit("MonsterModelPos")
  monster.gameObject.name = "MonsterUnit"
  Object.DontDestroyOnLoad(monster.gameObject)
  Expect()
  monster:InitResource("monster", function(ok, go)
    Log("monster model " .. Describe(ok, go))
    Answered()
  end)
  Expect()
  CreateHelper.LoadCreateBase("monster", root, function(ok, go)
    Log("plain request of monster " .. Describe(ok, go))
    Answered()
  end)
  CreateHelper.LoadCreateBase("treasure", root, function() Log("the missing head answered") end)

  local base = Application.GetSetting("demo.updateUrl")
  if type(base) == "string" and base ~= "" then
    Download(base, root)
  else
    Log("no update server in the settings (demo.updateUrl), no download")
  end
end

-- Every answer that can come has come, or the download's patience ran out.
function demo_pathtable.Done()
  return pending == 0 or (started ~= nil and Time.realtimeSinceStartup - started > PATIENCE)
end

return demo_pathtable
