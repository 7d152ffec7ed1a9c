#include "framework/core/Delay.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/core/UnitBase.h"

namespace {

constexpr std::string_view kDelayFunc = "DelayFunc";

template <class T>
void Unlist(std::vector<T*>& list, T* component) {
  list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

// Showing or cancelling one delay may create or destroy others (a template activating children), so
// the pass walks handles taken beforehand and skips whatever died on the way.
template <class T, class Action>
void ForEachLive(const std::vector<T*>& list, Action action) {
  const std::vector<engine::Ref<T>> snapshot(list.begin(), list.end());
  for (const engine::Ref<T>& component : snapshot)
    if (component) action(*component);
}

std::vector<Delay*>& DelayRegistry() {
  static std::vector<Delay*> list;
  return list;
}

std::vector<DelayHide*>& DelayHideRegistry() {
  static std::vector<DelayHide*> list;
  return list;
}

}  // namespace

// ---- Delay ----

// Listed for the whole life of the object, not only once awake, so that a delay on a template that was
// never activated can still be reached by the scripts' cancel.
Delay::Delay() { DelayRegistry().push_back(this); }

Delay::~Delay() { Unlist(DelayRegistry(), this); }

const std::vector<Delay*>& Delay::GetDelayList() { return DelayRegistry(); }

void Delay::CancelAllDelay() {
  ForEachLive(DelayRegistry(), [](Delay& delay) { delay.CancelDelay(); });
}

void Delay::RestartAllDelay(bool forceRestart) {
  ForEachLive(DelayRegistry(), [forceRestart](Delay& delay) { delay.RestartDelay(forceRestart); });
}

void Delay::OnEnable() {
  if (!m_isEnable && !m_canceled) {
    gameObject()->SetActive(false);
    Schedule(delayTime);
  }
  m_canceled = false;
}

void Delay::DelayFunc() {
  m_isEnable = true;
  gameObject()->SetActive(true);
  m_isEnable = false;
}

void Delay::CancelDelay() {
  if (!IsInvoking(kDelayFunc)) return;
  CancelInvoke(kDelayFunc);
  m_canceled = true;
  gameObject()->SetActive(true);
}

void Delay::RestartDelay(bool forceRestart) {
  if (!IsInvoking(kDelayFunc) && !forceRestart) return;
  CancelInvoke(kDelayFunc);
  m_canceled = false;
  gameObject()->SetActive(true);
}

void Delay::ResetTime(float time) {
  if (!IsInvoking(kDelayFunc)) return;
  CancelInvoke(kDelayFunc);
  Schedule(time);
}

void Delay::Schedule(float seconds) {
  Invoke(std::string(kDelayFunc), seconds, [this] { DelayFunc(); });
}

// ---- DelayHide ----

DelayHide::DelayHide() { DelayHideRegistry().push_back(this); }

DelayHide::~DelayHide() { Unlist(DelayHideRegistry(), this); }

const std::vector<DelayHide*>& DelayHide::GetDelayList() { return DelayHideRegistry(); }

void DelayHide::CancelAllDelay() {
  ForEachLive(DelayHideRegistry(), [](DelayHide& delay) { delay.CancelDelay(); });
}

void DelayHide::OnEnable() {
  if (!m_isEnable && !m_canceled) {
    gameObject()->SetActive(true);
    Invoke(std::string(kDelayFunc), delayTime, [this] { DelayFunc(); });
  }
  m_canceled = false;
}

void DelayHide::DelayFunc() {
  m_isEnable = true;
  gameObject()->SetActive(false);
  m_isEnable = false;
}

void DelayHide::CancelDelay() {
  if (!IsInvoking(kDelayFunc)) return;
  CancelInvoke(kDelayFunc);
  m_canceled = true;
  gameObject()->SetActive(true);
  // The object is normally visible already, so no enable consumes the flag; left set, it would keep the
  // object's next showing (a pooled effect's next use) from ever hiding.
  m_canceled = false;
}

// ---- Registration ----

void RegisterDelayComponents() {
  GameCommon::GameUnitCreater::RegisterGameType<Delay>().Field("delayTime", &Delay::delayTime);
  GameCommon::GameUnitCreater::RegisterGameType<DelayHide>().Field("delayTime", &DelayHide::delayTime);
}
