/*
 * Update passes each frame on to ActionList's single instance; the reachability query reads
 * engine::Application directly.
 */
#include "framework/net/NetworkCheck.h"

#include "framework/core/ActionList.h"

engine::NetworkReachability NetworkCheck::InternetReachability() const {
  return engine::Application::internetReachability();
}

void NetworkCheck::Update() { ActionList::Instance().Update(); }
