// The behaviour that holds a loader for its object; the script-bound behaviours derive from it and
// override its destroy handler. Exported to the scripts. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "framework/resources/LoaderBase.h"

class LoaderBehaviour : public engine::Behaviour {
  ENGINE_COMPONENT(LoaderBehaviour)

 public:
  const std::shared_ptr<LoaderBase>& GetLoader() const { return loader; }
  void SetLoader(std::shared_ptr<LoaderBase> value) { loader = std::move(value); }

  std::shared_ptr<LoaderBase> loader;

 protected:
  // Only lets go of the loader: releasing is the cache's business, and other objects may share it.
  void OnDestroy() override;
};
