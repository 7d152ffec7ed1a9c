/*
 * Turns a content path into XML text by way of the resource manager and runs the subclass's parser
 * on it.
 */
#include "framework/scene/XmlResourceBinaryFile.h"

#include <memory>
#include <stdexcept>

#include "engine/content/Assets.h"
#include "framework/resources/LoaderType.h"
#include "framework/resources/ResourceManager.h"

void XmlResourceBinaryFile::LoadFile(std::string_view path) {
  const std::shared_ptr<engine::Object> asset = ResourceManager::LoadAsset(path, {}, LoaderType::None);
  const auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
  if (!text || !text->IsAlive())
    throw std::runtime_error("XmlResourceBinaryFile.LoadFile: \"" + std::string(path) + "\" yields no text asset");
  // Stored before Load, so that a parser failing on this text can already name its file.
  m_sourcePath = std::string(path);
  Load(text->text());
}
