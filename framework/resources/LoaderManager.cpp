/*
 * Steps the workers once per update and moves them between three tables keyed by URL: new ones
 * wait in m_willAdd, active ones stay in m_table, and those with something to do are in m_busy as
 * well. An idle worker leaves m_busy but keeps its place in m_table, and Wake brings it back when
 * a request or a mark arrives.
 */
#include "framework/resources/LoaderManager.h"

#include <exception>

#include "framework/core/DebugHelper.h"

namespace GameCommon::ResLoader {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

namespace detail {

void AnswerAll(std::vector<std::unique_ptr<IRequirement>>& requests, bool success, const std::string& url) {
  for (const auto& request : requests) {
    try {
      if (success)
        request->DoSuccess();
      else
        request->DoError();
    } catch (const std::exception& e) {
      DebugHelper::LogError(DebugTypeEnum::ResourseLog, "answer of " + url + " failed: " + e.what());
    } catch (...) {
      DebugHelper::LogError(DebugTypeEnum::ResourseLog, "answer of " + url + " failed");
    }
  }
}

}  // namespace detail

void LoaderManager::Awake() {
  BehaviourSingleInstanceDontDestroy::Awake();
  s_current = this;
}

void LoaderManager::Wake(const std::string& url) {
  if (m_busy.Contains(url)) return;
  // A worker still in m_willAdd is not found here; Update makes it busy when it becomes active.
  if (const auto* worker = m_table.Find(url)) m_busy.Add(url, *worker);
}

void LoaderManager::RemoveLoader(const std::string& url) {
  m_busy.Remove(url);
  if (const auto removed = m_table.Remove(url)) removed->Release();
}

void LoaderManager::RemoveNoUseLoader() {
  m_table.ForEach([](const std::string&, const std::shared_ptr<IWorkBase>& worker) {
    if (worker->GetCount() != 0) return;
    worker->NoUse();
    DebugHelper::Log(DebugTypeEnum::ResourseLog, "remove loader");
  });
}

void LoaderManager::Clear() {
  m_table.ForEach([](const std::string&, const std::shared_ptr<IWorkBase>& worker) { worker->NoUse(); });
}

void LoaderManager::Update() {
  // Emptied before the walk, so a worker made by an answer during Work waits for the next update.
  for (auto& [url, worker] : m_willAdd.TakeAll()) {
    m_busy.Add(url, worker);
    m_table.Add(std::move(url), std::move(worker));
  }
  m_busy.Walk([this](IWorkBase& worker) {
    worker.Work();
    if (!worker.IsNeedDelete()) return worker.IsIdle();
    worker.Release();
    // Compared by address, because an answer given in Work may have removed this URL's entry
    // already.
    if (const auto* active = m_table.Find(worker.GetUrl()); active && active->get() == &worker)
      m_table.Remove(worker.GetUrl());
    return true;
  });
}

void LoaderManager::OnDestroy() {
  m_table.ForEach([](const std::string&, const std::shared_ptr<IWorkBase>& worker) { worker->Release(); });
  m_table.Clear();
  m_willAdd.Clear();
  m_busy.Clear();
}

}  // namespace GameCommon::ResLoader
