// Files packed with the application: on Android they come through the installer's files (AndroidTools),
// elsewhere from the streaming-assets folder. Main thread only (the Android bridge is).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

class PackagedFiles {
 public:
  // The text is empty when the file is missing; a leading UTF-8 byte-order mark is not part of the text.
  static std::string ReadTextFromStreamingAssets(std::string_view path);
  // Makes the destination's folder, then copies the packaged file over the destination; nothing is
  // copied where no such file is packaged. Off Android the copy is written beside the destination and
  // renamed into place, so a failed copy never leaves half a file.
  static void CopyFileFromStreamingAssets(std::string_view relativePath, std::string_view desPath);
  // The packaged image `objname` (a path below the streaming-assets folder without its extension):
  // ".jpg" then ".png" on Android, ".png" then ".jpg" elsewhere. Null, with error lines, when neither
  // exists or the bytes are not an image.
  static std::shared_ptr<engine::Texture2D> LoadTexture(std::string_view objname);
};
