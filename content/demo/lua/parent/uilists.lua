-- The lists window's view: the wrap list's items show the data entry of their real index.
local UILists = {}

function UILists.OnLoad(self, go)
  local grid = go.transform:Find("ScrollView/Grid").gameObject:GetComponent("WrapGridContent")
  grid.onInitializeItem = function(item, wrapIndex, realIndex)
    item:GetComponent("WidgetLabel").text = "Entry " .. math.abs(realIndex)
  end
end

return UILists
