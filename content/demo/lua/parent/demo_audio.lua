-- The demo's sounds through the audio manager: music once the login is answered, a click for every
-- accepted button press (the scripts' AudioManager.PlayButtonSound), and the ambient sound that the
-- world scene's "City" object repeats. The first click's player is watched: the live players are
-- logged while its clip plays and again once it has ended and the player is gone.
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start
local AudioManager = GameCommon.AudioPlay.AudioManager

-- Seconds of real time after which the demo stops waiting for its sounds.
local PATIENCE = 5

local demo_audio = {}
local click
local clickStage = "none"
local musicHeard = false
local ambientHeard = false
local started = Time.realtimeSinceStartup

local function Log(text)
  DebugHelper.Log(Start, "audio: " .. text)
end

local function ClipName(player)
  local clip = player.m_source.clip
  return clip and clip.name or "no clip yet"
end

-- The live sound-effect players by clip, in the order they were made.
local function LivePlayers()
  local names = {}
  for _, player in ipairs(AudioManager.Instance.m_sfx) do
    names[#names + 1] = ClipName(player) .. (player.m_source.isPlaying and " playing" or " waiting")
  end
  if #names == 0 then return "none" end
  return table.concat(names, ", ")
end

function demo_audio.OnLogin()
  AudioPlayHelper.PlayMusic("theme")
  Log("music " .. AudioManager.Instance.m_playMusicName .. " asked for at login")
end

function demo_audio.Click(go)
  AudioPlayHelper.PlaySFX("click")
  if clickStage ~= "none" then return end
  local players = AudioManager.Instance.m_sfx
  click = players[#players]
  clickStage = "waiting"
  Log("click for " .. go.name .. " asked for")
end

function demo_audio.Update()
  if clickStage == "waiting" and click.m_source.isPlaying then
    clickStage = "playing"
    Log("the click plays " .. ClipName(click) .. " of " .. string.format("%.1f", click.m_source.clip.length) ..
        " s; live players: " .. LivePlayers())
  elseif clickStage == "playing" and click:IsNull() then
    clickStage = "done"
    Log("the click has ended and its player is gone; live players: " .. LivePlayers())
  end
  local manager = AudioManager.Instance
  local music = manager.m_data[manager.m_playMusicName]
  if not musicHeard and music and music.m_source.isPlaying then
    musicHeard = true
    Log("music " .. ClipName(music) .. " plays, looping: " .. tostring(music.m_source.loop))
  end
  if not ambientHeard then
    for _, player in ipairs(manager.m_sfx) do
      if ClipName(player) == "Ambient" and player.m_source.isPlaying then
        ambientHeard = true
        Log("the city repeats its ambient sound; live players: " .. LivePlayers())
      end
    end
  end
end

function demo_audio.Done()
  if clickStage == "done" and musicHeard and ambientHeard then return true end
  return Time.realtimeSinceStartup - started > PATIENCE
end

return demo_audio
