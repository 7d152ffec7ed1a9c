// The operation a web transfer completes: the base of WebRequestAsyncOperation and UrlFetch. The web
// thread never touches it; it posts actions to the main-thread queue, and those actions move the
// progress and complete it. Main thread only.
#pragma once

#include "engine/core/AsyncOperation.h"

namespace engine::detail {

class WebTransfer;

class TransferOperation : public AsyncOperation {
 protected:
  TransferOperation() = default;

 private:
  friend class WebTransfer;

  void Finish() { Complete(); }
  // Posted readings may arrive out of step with the live counters; the operation's progress never goes back.
  void UpdateProgress(float progress) {
    if (progress > Progress()) SetProgress(progress);
  }
};

}  // namespace engine::detail
