#include "framework/resources/ResourceFileInfo.h"

#include "engine/core/Application.h"

namespace GameCommon {

ResourceFileInfo::ResourceFileInfo(std::string path, ResLoader::ResourceType loaderType)
    : m_path(std::move(path)), m_loaderType(loaderType) {}

std::string ResourceFileInfo::Path() const {
  if (m_loaderType == ResLoader::ResourceType::Type_Stream || m_loaderType == ResLoader::ResourceType::Type_Download)
    return "file:///" + engine::Application::persistentDataPath().string() + "/" + m_path;
  return m_path;
}

}  // namespace GameCommon
