-- The characters' script singleton: the cameras call UpdateAllHead each time they have moved, so that
-- what floats over the characters follows the view. The demo counts the calls.
local CharacterManager = {}
local instance = { calls = 0 }

function instance.UpdateAllHead(self) self.calls = self.calls + 1 end

function CharacterManager.Instance() return instance end

return CharacterManager
