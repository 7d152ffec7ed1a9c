// The loaders of the path-table stack: one per built-in resource path or URL, started by its worker
// and stepped by the loader manager every frame until it finishes. They count the live instances made
// from what they loaded, so that the managers keep the loaders in use. Shared: a worker and the creater
// it serves both hold the loader. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Object;
class ResourceRequest;
class UrlFetch;
}  // namespace engine

namespace GameCommon::ResLoader {

class LoaderBase {
 public:
  LoaderBase() = default;
  explicit LoaderBase(std::string urlOrPath) : m_urlOrPath(std::move(urlOrPath)) {}
  virtual ~LoaderBase() = default;
  LoaderBase(const LoaderBase&) = delete;
  LoaderBase& operator=(const LoaderBase&) = delete;

  virtual void Init() = 0;
  virtual void Update() = 0;
  virtual void Release() = 0;
  virtual bool IsDone() const = 0;
  virtual bool IsError() const = 0;

  void SetUrlOrPath(std::string urlOrPath) { m_urlOrPath = std::move(urlOrPath); }
  const std::string& GetUrlOrPath() const { return m_urlOrPath; }
  // Finished, with or without success.
  bool IsFinish() const { return m_isDone; }
  void NoUse() {
    m_isNoUse = true;
    if (m_onNoUse) m_onNoUse();
  }
  bool IsNoUse() const { return m_isNoUse; }
  // A new request for the loader's data takes back a mark set when nothing used it.
  void InUse() { m_isNoUse = false; }
  // The loader manager's: told when the loader is marked, whoever marks it, so that its worker is
  // stepped again to be dropped.
  void SetNoUseHook(std::function<void()> hook) { m_onNoUse = std::move(hook); }
  void AddCount() { ++m_count; }
  void SubCount() { --m_count; }
  int GetCount() const { return m_count; }

 protected:
  std::string m_urlOrPath;
  bool m_isDone = false;
  bool m_isNoUse = false;
  // May go below zero: owners lower it without checking that they raised it.
  int m_count = 0;

 private:
  std::function<void()> m_onNoUse;
};

// Loads a built-in resource asynchronously.
class ResourceLoader : public LoaderBase {
 public:
  ResourceLoader() = default;
  // Starts the load at once.
  explicit ResourceLoader(std::string path);

  void Init() override;
  void Update() override;
  void Release() override;
  bool IsDone() const override;
  bool IsError() const override;

  std::shared_ptr<engine::Object> GetData() const;
  const std::string& GetError() const { return m_error; }

 private:
  std::shared_ptr<engine::ResourceRequest> m_request;
  std::string m_error;
};

// Fetches a URL (a file URL or a web address) through the engine's URL fetch.
class WWWLoader : public LoaderBase {
 public:
  WWWLoader() = default;

  void Init() override;
  void Update() override;
  // Closes a bundle opened from the fetched bytes; what was loaded from it stays.
  void Release() override;
  bool IsDone() const override;
  // Also true when there is no fetch, so that a loader that never fetched answers with errors.
  bool IsError() const override;
  bool IsEmpty() const { return !m_www; }

  const std::shared_ptr<engine::UrlFetch>& GetData() const { return m_www; }

 private:
  std::shared_ptr<engine::UrlFetch> m_www;
};

}  // namespace GameCommon::ResLoader
