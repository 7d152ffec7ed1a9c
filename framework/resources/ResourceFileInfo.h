// One entry of the resource path table: where a named resource lives and which loader reads it. The
// table keeps its entries shared, so that what the scripts change through GetPath is the table's own
// entry. Exported to the scripts. Main thread only.
#pragma once

#include <string>

namespace GameCommon {

namespace ResLoader {

// Type_Resource entries load from the built-in resources; every other value, numbers outside the
// enumeration included, loads through a URL.
enum class ResourceType : int {
  Type_NONE = 0,
  Type_Resource = 1,
  Type_Stream = 2,
  Type_Download = 3,
};

}  // namespace ResLoader

class ResourceFileInfo {
 public:
  ResourceFileInfo(std::string path, ResLoader::ResourceType loaderType);

  ResLoader::ResourceType Type() const { return m_loaderType; }
  void SetType(ResLoader::ResourceType type) { m_loaderType = type; }
  // Stream and Download entries name files of the persistent data folder, as file URLs; the others are
  // the path as written.
  std::string Path() const;
  void SetPath(std::string path) { m_path = std::move(path); }

  // The persistent data folder as the table's file URLs name it: absolute, so that a data folder given
  // relative to the working folder still gives URLs that find its files.
  static std::string PersistentFolder();

  std::string m_path;
  ResLoader::ResourceType m_loaderType;
};

}  // namespace GameCommon
