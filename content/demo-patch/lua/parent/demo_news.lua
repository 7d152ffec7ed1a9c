-- The module the demo's patch replaces: required for the first time after the update check.
local DemoNews = {}

function DemoNews.Headline()
  return "news: patched from the update server"
end

return DemoNews
