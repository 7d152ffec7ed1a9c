/*
 * Reads text, copies files and loads images from the package, each along one of two paths picked
 * by OnAndroid(): the Java bridge, or ordinary file access below the streaming-assets folder. Off
 * Android a missing file is an expected case and is tested for before opening, while a file that
 * exists but cannot be read throws from ReadWholeFile. LoadTexture turns that exception into a log
 * line and null; the text reader lets it through.
 */
#include "framework/platform/PackagedFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "framework/platform/AndroidTools.h"

namespace fs = std::filesystem;

namespace {

bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }

fs::path StreamingAssetsFile(std::string_view relative) {
  return engine::Application::streamingAssetsPath() / fs::path(relative);
}

// Binary mode keeps line endings and image bytes exactly as stored. The text reader and the
// texture loader share this, so nothing may be stripped or converted here.
std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Helpers: cannot open \"" + path.string() + "\"");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Helpers: cannot read \"" + path.string() + "\"");
  return bytes;
}

// Editors save text with a byte-order mark now and then; it is no part of the text the reader wants.
std::string WithoutByteOrderMark(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

// The 10 by 10 size is only a starting value for the texture that LoadImage fills. `source` serves
// the error line alone.
std::shared_ptr<engine::Texture2D> DecodeTexture(std::span<const std::uint8_t> bytes, const std::string& source) {
  auto texture = std::make_shared<engine::Texture2D>(10, 10);
  if (texture->LoadImage(bytes)) return texture;
  engine::Debug::LogError("Helpers.LoadTexture: \"" + source +
                          "\" is no texture: " + engine::Texture2D::LastDecodeError());
  return nullptr;
}

}  // namespace

std::string PackagedFiles::ReadTextFromStreamingAssets(std::string_view path) {
  if (OnAndroid()) return WithoutByteOrderMark(AndroidTools::Instance().GetTextFromAssets(std::string(path)));
  const fs::path file = StreamingAssetsFile(path);
  if (!fs::is_regular_file(file)) return {};
  return WithoutByteOrderMark(ReadWholeFile(file));
}

void PackagedFiles::CopyFileFromStreamingAssets(std::string_view relativePath, std::string_view desPath) {
  const fs::path destination(desPath);
  // A bare file name has no parent, and there is no folder to make for it. The folder is made even
  // when the source then turns out to be missing.
  if (destination.has_parent_path()) fs::create_directories(destination.parent_path());
  if (OnAndroid()) {
    AndroidTools::Instance().CopyFromAssets(std::string(relativePath), std::string(desPath));
    return;
  }
  const fs::path source = StreamingAssetsFile(relativePath);
  if (!fs::is_regular_file(source)) return;
  // The installed copy (the version file above all) is either the old one or the whole new one.
  fs::path partial = destination;
  // The name is appended to the full destination, so "a/version.txt" is written as
  // "a/version.txt.copying" in the same folder, where a rename needs no second copy.
  partial += ".copying";
  try {
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing);
    fs::rename(partial, destination);
  } catch (...) {
    // The error-code overload does not throw on a file-system error, so a failed clean-up cannot
    // hide the copy's own exception, which is rethrown.
    std::error_code ignored;
    fs::remove(partial, ignored);
    throw;
  }
}

std::shared_ptr<engine::Texture2D> PackagedFiles::LoadTexture(std::string_view objname) {
  const std::string name(objname);
  if (OnAndroid()) {
    engine::Debug::LogError("android load texture");
    for (const char* extension : {".jpg", ".png"}) {
      const std::vector<std::uint8_t> bytes = AndroidTools::Instance().GetBytesFromAssets(name + extension);
      // The first extension that yields bytes decides: a ".jpg" that does not decode returns null
      // and the ".png" is not tried.
      if (!bytes.empty()) return DecodeTexture(bytes, name + extension);
      engine::Debug::LogError("no texture " + StreamingAssetsFile(name + extension).string());
    }
    return nullptr;
  }
  engine::Debug::LogError("other load texture");
  for (const char* extension : {".png", ".jpg"}) {
    const fs::path file = StreamingAssetsFile(name + extension);
    if (!fs::is_regular_file(file)) continue;
    std::string bytes;
    try {
      bytes = ReadWholeFile(file);
    } catch (const std::exception& error) {
      engine::Debug::LogError(std::string("Helpers.LoadTexture: ") + error.what());
      return nullptr;
    }
    // The span only borrows `bytes`, which lives until DecodeTexture has returned.
    return DecodeTexture(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), file.string());
  }
  return nullptr;
}
