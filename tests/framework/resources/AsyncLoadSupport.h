// Shared by the bundle manager's web tests: an asynchronous load of a bundle's main asset, run to its end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "framework/resources/AssetBundleManager.h"

namespace test {

// LoadMainAssetAsync to its end: the main asset's text ("<no text asset>" for an asset of another kind),
// or "" when the request failed. `pump(done)` runs frames until `done()` holds, false when it never did.
template <class Pump>
std::string LoadMainAssetText(AssetBundleManager& manager, const std::string& name, Pump pump) {
  bool ended = false;
  std::string text;
  manager.LoadMainAssetAsync(
      name,
      [&](std::shared_ptr<engine::Object> asset) {
        const auto found = std::dynamic_pointer_cast<engine::TextAsset>(asset);
        text = found ? std::string(found->text()) : std::string("<no text asset>");
        ended = true;
      },
      {}, [&](const std::string&) { ended = true; });
  EXPECT_TRUE(pump([&] { return ended; }));
  return text;
}

}  // namespace test
