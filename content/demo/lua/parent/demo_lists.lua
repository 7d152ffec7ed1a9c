-- The lists window: a 3-column wrap list showing 100 data entries on 12 items, scrolled by the script;
-- floating combat text merging two hits; a drop-down list whose pick is logged.
local Once = require("demo_once")
local DebugHelper = GameCommon.DebugTools.DebugHelper
local Start = GameCommon.DebugTools.DebugTypeEnum.Start

local demo_lists = {}

local function find(ui, path, component)
  return ui.uiObject.transform:Find(path).gameObject:GetComponent(component)
end

local function scroll(ui)
  local view = find(ui, "ScrollView", "WidgetScrollView")
  for _ = 1, 5 do view:MoveRelative(Vector3(0, 100, 0)) end
  -- The entry each item shows, as the list remembers it.
  local low, high, count = nil, nil, 0
  for _, entry in pairs(find(ui, "ScrollView/Grid", "WrapGridContent").mIndexDic) do
    count = count + 1
    if not low or entry < low then low = entry end
    if not high or entry > high then high = entry end
  end
  DebugHelper.Log(Start, "lists: after scrolling 500 the " .. count .. " items show entries " .. low .. " to " .. high)
end

local function floatingText(ui)
  local damage = find(ui, "Damage", "FloatingText")
  damage:_Add(-120, Color.red, 1, ShowHUDType.CENTER, 30)
  damage:_Add(-80, Color.red, 1, ShowHUDType.CENTER, 30)
  damage:_Add(35, Color.green, 1, ShowHUDType.TOP, 30)
  damage:_Add("Miss", Color.white, 1, ShowHUDType.CENTER, 30)
  local texts = {}
  local labels = damage.transform
  for i = 0, labels.childCount - 1 do
    texts[#texts + 1] = labels:GetChild(i).gameObject:GetComponent("WidgetLabel").text
  end
  DebugHelper.Log(Start, "lists: floating text shows " .. table.concat(texts, ", "))
end

local function dropDown(ui)
  local sort = find(ui, "Sort", "WidgetPopupList")
  sort.onChange = function() DebugHelper.Log(Start, "lists: sorted by " .. WidgetPopupList.current.value) end
  sort:OnClick()
  sort:OnItemClick(WidgetPopupList.mChild.transform:Find("Level").gameObject)
  DebugHelper.Log(Start, "lists: the drop-down is " .. (WidgetPopupList.mChild == nil and "closed" or "open"))
end

function demo_lists.Start()
  local special = UIBase.specialUiDir
  special["uilists"] = "ui/lists"
  UIBase.specialUiDir = special
  UIManager.Instance:OpenUI("UILists")
  Once(function()
    local ui = UIManager.Instance:GetUI("UILists")
    scroll(ui)
    floatingText(ui)
    dropDown(ui)
  end, 0.5, "lists")
end

return demo_lists
