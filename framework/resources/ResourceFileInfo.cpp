/*
 * Turns a table entry into the address its loader gets: stream and download entries become file
 * URLs below the absolute data folder, all others stay as written.
 */
#include "framework/resources/ResourceFileInfo.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Application.h"

namespace GameCommon {

ResourceFileInfo::ResourceFileInfo(std::string path, ResLoader::ResourceType loaderType)
    : m_path(std::move(path)), m_loaderType(loaderType) {}

std::string ResourceFileInfo::PersistentFolder() {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(engine::Application::persistentDataPath(), ec);
  // When the path cannot be made absolute, the engine's own text is used, since the failed call
  // leaves an empty path.
  return (ec ? engine::Application::persistentDataPath() : folder).string();
}

std::string ResourceFileInfo::Path() const {
  if (m_loaderType == ResLoader::ResourceType::Type_Stream || m_loaderType == ResLoader::ResourceType::Type_Download)
    return "file:///" + PersistentFolder() + "/" + m_path;
  return m_path;
}

}  // namespace GameCommon
