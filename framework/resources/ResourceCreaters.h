// The data creaters the named-resource requests and downloads go through: the built-in resource
// creater, the URL creater that picks an object template out of a fetched bundle, and the creater that
// saves a fetched URL to a file. Each serves every request of its path with what its one loader got.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/resources/DataCreaterManager.h"
#include "framework/resources/PathLoaders.h"

namespace engine {
class GameObject;
class Object;
class Template;
}  // namespace engine

namespace GameCommon::ResLoader {

class ResourceCreater : public DataCreaterBase<ResourceLoader> {
 public:
  // The loaded asset as a T; null when there is none or it is no T.
  template <class T>
  std::shared_ptr<T> GetObject() {
    return std::dynamic_pointer_cast<T>(Asset());
  }
  // A new instance of the loaded object template; null when the asset is no template.
  engine::GameObject* GetGameObject();
  // Takes the asset at once, so that it outlives a worker dropped after answering.
  void Success(std::any userObject) override;
  // Forgets the asset only: the loader stays with the loader manager, which drops it once nothing
  // counts an instance of it.
  void Release() override;

 private:
  // Taken from the loader on first use and kept.
  const std::shared_ptr<engine::Object>& Asset();

  std::shared_ptr<engine::Object> m_o;
};

class WWWCreater : public DataCreaterBase<WWWLoader> {
 public:
  // A new instance of the fetched bundle's object template: its main asset when that is a template,
  // else the asset called `name`, else the last template in it; the pick is kept for later calls.
  // Null, with the reasons logged, when the bundle holds none.
  engine::GameObject* GetGameObject(const std::string& name);

 private:
  void Pick(const std::string& name);

  std::shared_ptr<engine::Template> m_o;
};

class DownloadFileSaver : public DataCreaterBase<WWWLoader> {
 public:
  // Writes the fetched bytes to `path`, a file of the persistent data folder (a relative path is taken
  // from the working folder, as the file system takes it), through a temporary
  // file beside it renamed into place, so that a failed save leaves what was there. Then the loader is
  // marked no longer used. Answers "" when the file is in place, else why not (also logged).
  std::string SaveFile(const std::string& path);
  // The fetch's error text, or " no error ".
  std::string GetError() const;
  // The fetched data's size (while running, the announced length); 0 without a fetch or after an error.
  std::int64_t GetSize() const;
  // Bytes received so far; 0 without a fetch or after an error.
  std::int64_t GetDownloadSize() const;
  // Received over size; 0 when either is unknown.
  float GetDownloadPer() const;
  // Closes a bundle opened from the fetched bytes, with everything loaded from it.
  void UnLoad();

 private:
  std::string WriteFetched(const std::string& path) const;
};

}  // namespace GameCommon::ResLoader
