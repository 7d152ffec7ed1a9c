// The configs of one map file, one per def class, keyed by the config's class name. Loading never
// fails to the caller: a problem is logged (with the map, the file and the place in the text) and the
// configs read before it stay. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/scene/IXmlCofig.h"
#include "framework/scene/XmlResourceBinaryFile.h"

class XmlConfigMap : public XmlResourceBinaryFile {
 public:
  // `mapId` only names the map in error lines.
  explicit XmlConfigMap(std::string mapId = {}) : m_mapId(std::move(mapId)) {}

  // The root is the document element and the defs are the element children of its first element
  // child. A def with an unknown "class" is logged and passed over; a second def of a class already
  // read is logged and ignored; a config whose parser refuses its def ends the walk (it and the defs
  // after it are dropped).
  void Load(std::string_view xmlText) override;

  // Null when the map has no config of that class name.
  std::shared_ptr<IXmlCofig> Get(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(Get(T::ClassName));
  }

  const std::string& mapId() const { return m_mapId; }

  std::map<std::string, std::shared_ptr<IXmlCofig>> m_data;

 private:
  // "map 1001 (Xml/1001)" for error lines.
  std::string Source() const;
  void LogError(std::string_view xmlText, std::ptrdiff_t offset, const std::string& what) const;

  std::string m_mapId;
};
