#include "framework/resources/ContainedPath.h"

#include "engine/content/BundleFormat.h"

namespace ContainedPath {

std::string Why(std::string_view relative) {
  for (const char c : relative)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control characters are not allowed";
  return engine::bundle::CheckRelativePath(relative);
}

}  // namespace ContainedPath
