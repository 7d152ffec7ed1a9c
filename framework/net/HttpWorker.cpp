/*
 * Carries one GET or form POST from set-up to a single callback. SetGetInfo or SetPostInfo has to
 * come before Start, which opens the fetch; Update then polls it until it is done and passes the
 * outcome to Report. m_bOver marks the worker as finished and stops the polling.
 */
#include "framework/net/HttpWorker.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/core/DebugHelper.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

void HttpWorker::SetGetInfo(std::string url, ResultAction action) {
  m_url = std::move(url);
  m_action = std::move(action);
  m_bPost = false;
}

void HttpWorker::SetPostInfo(std::string url, const std::map<std::string, std::string>& key, ResultAction action) {
  m_url = std::move(url);
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "HttpWorker url is ==========" + m_url);
  // A fresh form, so that fields of an earlier call are not sent again.
  m_form = engine::WebForm();
  for (const auto& [name, value] : key) {
    DebugHelper::Log(DebugTypeEnum::ResourseLog, "HttpWorker m_form v.Key is ==========" + name);
    m_form.AddField(name, value);
  }
  m_action = std::move(action);
  m_bPost = true;
}

void HttpWorker::Start() {
  if (m_url.empty()) {
    m_bOver = true;
    // The action may itself destroy the object, and this worker with it.
    const engine::Ref<engine::GameObject> host = gameObject();
    // Copied, since m_action dies with the worker while the call may still be running.
    const ResultAction action = m_action;
    if (action) action(nullptr, false);
    if (host) engine::Object::DestroyImmediate(host.Get());
    return;
  }
  m_www = m_bPost ? engine::UrlFetch::Post(m_url, m_form) : engine::UrlFetch::Get(m_url);
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "m_www start over ");
}

void HttpWorker::Update() {
  if (m_bOver) return;
  // No fetch came out of Start: reported as a failure rather than polled forever.
  if (!m_www) {
    Report(nullptr, false);
  } else if (m_www->IsDone()) {
    Report(m_www, m_www->error().empty());
  }
}

void HttpWorker::OnDestroy() {
  if (m_www && !m_www->IsDone()) m_www->Abort();
}

void HttpWorker::Report(std::shared_ptr<engine::UrlFetch> fetch, bool success) {
  // Set first: an action that throws, or one that destroys this worker, must not hear of it twice.
  m_bOver = true;
  // A local copy outlives the worker if the action destroys it.
  const ResultAction action = m_action;
  if (action) action(std::move(fetch), success);
}
