// A throw-away scene object's behaviour that runs one GET or form POST through the legacy URL fetch and
// reports the result once. Exported to the scripts. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/web/UrlFetch.h"
#include "engine/web/WebForm.h"

class HttpWorker : public engine::Behaviour {
  ENGINE_COMPONENT(HttpWorker)

 public:
  // The finished fetch (null when there was none) and whether it came back without an error text.
  using ResultAction = std::function<void(std::shared_ptr<engine::UrlFetch>, bool)>;

  void SetGetInfo(std::string url, ResultAction action);
  // Logs the address and the form's field names; values stay out of the log, since forms carry
  // accounts, tokens and passwords.
  void SetPostInfo(std::string url, const std::map<std::string, std::string>& key, ResultAction action);

 protected:
  // Without an address the worker reports failure and removes its object at once.
  void Start() override;
  void Update() override;
  // A fetch still running when the worker goes is stopped, since nobody is left to hear of it.
  void OnDestroy() override;

 private:
  void Report(std::shared_ptr<engine::UrlFetch> fetch, bool success);

  std::shared_ptr<engine::UrlFetch> m_www;
  engine::WebForm m_form;
  std::string m_url;
  ResultAction m_action;
  bool m_bPost = false;
  bool m_bOver = false;
};
