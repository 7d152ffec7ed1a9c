-- One-time timers for the demo scripts. A timer whose interval is its total pays out every interval one
-- step covers, so after a slow frame (a bundle load on a slow build) it would call back several times in
-- that step; these take their task away at the first call, so each runs once. The arguments are
-- AddTask's: the callback, the delay in seconds, the name, and whether real time counts (the default).
local function Once(fn, seconds, name, realTime)
  local task
  task = TimeTaskManager.Instance:AddTask(function()
    TimeTaskManager.Instance:RemoveTask(task)
    fn()
  end, seconds, name, realTime ~= false)
  return task
end

return Once
