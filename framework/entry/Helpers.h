// The static utility class the scripts know as Helpers. To them it is one class; here it only gathers
// the focused units that do the work, each in the folder of what it touches: hashing, folder trees,
// time stamps and text values in the core; packaged files and device services on the platform side;
// the HTTP GET with the network; render queues, listener events, the click lock, value tweens and
// language strings with the UI; world queries and object copies with the scripts. It sits on top of every layer, so
// nothing below may use it: the framework's own code calls the units.
//
// Its one instance stands for the click lock, which the scripts reach as Helpers.Instance.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/FileTrees.h"
#include "framework/core/Hashing.h"
#include "framework/core/SingleInstance.h"
#include "framework/core/TextValues.h"
#include "framework/core/TimeStamps.h"
#include "framework/core/TimeTask.h"
#include "framework/net/NewNoticeData.h"
#include "framework/net/WebRequestData.h"
#include "framework/platform/DeviceServices.h"
#include "framework/platform/PackagedFiles.h"
#include "framework/scripting/WorldQueries.h"
#include "framework/ui/DeadSceneEffect.h"
#include "framework/ui/LanguageStrings.h"
#include "framework/ui/ListenerEvents.h"
#include "framework/ui/UIRenderQueues.h"
#include "framework/ui/ValueTweens.h"

class Helpers : public SingleInstance<Helpers>,
                public Hashing,
                public FileTrees,
                public TimeStamps,
                public TextValues,
                public DeviceServices,
                public PackagedFiles,
                public UIRenderQueues,
                public ListenerEvents,
                public ValueTweens,
                public LanguageStrings,
                public WorldQueries,
                public DeadSceneEffect {
 public:
  using ResponseAction = WebRequestData::ResponseAction;
  using TimeOutAction = WebRequestData::TimeOutAction;

  // Both readers of JSON text: a member of a node, and the announcement record.
  using TextValues::GetJsonData;
  // The announcement record read from JSON text; throws std::runtime_error for text that is not one.
  static NewNoticeData GetJsonData(std::string_view text);

  // Starts one HTTP GET of `url` on CoroutineHelper: OnGetListOk on success, OnGetListFail on an HTTP
  // error status, OnGetListErr on any other error, OnGetListTimeout (after OnGetListErr) on a time-out.
  static void RequestData(std::string url, ResponseAction OnGetListOk, ResponseAction OnGetListErr,
                          ResponseAction OnGetListFail, TimeOutAction OnGetListTimeout);

  // The click lock (ClickLock::Instance()).
  void SetBtnIsCanClick();
  bool IsClickLocked();
  // The lock's reusable release timer; none until the first lock.
  std::shared_ptr<TimeTask> GetTimeTask();
};
