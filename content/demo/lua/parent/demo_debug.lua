-- The debug tools at the end of the run: a frame exporter renders a red half-transparent quad against
-- black and white for five frames and writes the images under the persistent data folder; then the
-- images and the screenshots the F9 key took are listed.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_debug = {}

local exporter = nil
local listed = false

local function Log(text)
  DebugHelper.Log(Start, "debug: " .. text)
end

local function Names(folder, suffix)
  local names = {}
  for _, path in ipairs(GameCommon.PathCreater.GetFiles({ folder })) do
    local name = path:match("([^/\\]+)$")
    if name:sub(-#suffix) == suffix then names[#names + 1] = name end
  end
  table.sort(names)
  return names
end

-- Starts the export once; true once its images are written and listed.
function demo_debug.Export()
  if not exporter then
    local root = GameObject.Create("ExportedEffect")
    local quad = root:AddComponent("QuadRenderer")
    quad.color = Color(1, 0, 0, 0.5)
    quad.size = Vector2(4, 4)
    exporter = root:AddComponent("ParticleExporterPro")
    exporter.animationName = "quad_"
    exporter.framesToCapture = 5
    exporter.cameraPso = Vector3(0, 0, -10)
    return false
  end
  if not exporter.done then return false end
  if not listed then
    listed = true
    local images = Names(exporter.realFolder, ".png")
    Log("exported " .. #images .. " images to " .. exporter.realFolder:match("([^/\\]+)$") .. ": " ..
        table.concat(images, ", "))
    local shots = Names(Application.persistentDataPath, "_Screenshot.png")
    Log(#shots .. " screenshots: " .. table.concat(shots, ", "))
  end
  return true
end

return demo_debug
