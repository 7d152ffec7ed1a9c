-- The module the demo's patch replaces: required for the first time after the update check.
local DemoNews = {}

function DemoNews.Headline()
  return "news: the shipped content"
end

return DemoNews
