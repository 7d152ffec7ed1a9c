#include "framework/resources/PathLoaders.h"

#include "engine/content/AssetBundle.h"
#include "engine/content/Resources.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon::ResLoader {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

ResourceLoader::ResourceLoader(std::string path) : LoaderBase(std::move(path)) { Init(); }

void ResourceLoader::Init() {
  DebugHelper::Log(DebugTypeEnum::ResourseLog, m_urlOrPath);
  m_request = engine::Resources::LoadAsync(m_urlOrPath);
}

void ResourceLoader::Update() {
  if (m_isDone || !m_request || !m_request->IsDone()) return;
  m_isDone = true;
  if (!m_request->asset()) m_error = "create error ,no resource";
}

void ResourceLoader::Release() { m_request.reset(); }

bool ResourceLoader::IsDone() const { return m_request && m_request->IsDone() && m_request->asset(); }

bool ResourceLoader::IsError() const { return !m_error.empty() || !m_request || !m_request->asset(); }

std::shared_ptr<engine::Object> ResourceLoader::GetData() const { return m_request ? m_request->asset() : nullptr; }

void WWWLoader::Init() { m_www = engine::UrlFetch::Get(m_urlOrPath); }

void WWWLoader::Update() {
  if (m_isDone) return;
  if (!m_www || !m_www->error().empty()) {
    DebugHelper::LogError(DebugTypeEnum::ResourseLog, "wwwloader Update error");
    m_isDone = true;
    return;
  }
  if (m_www->IsDone()) m_isDone = true;
}

void WWWLoader::Release() {
  if (m_www && m_www->openedAssetBundle()) m_www->openedAssetBundle()->Unload(false);
}

bool WWWLoader::IsDone() const { return m_www && m_www->IsDone() && m_www->error().empty(); }

bool WWWLoader::IsError() const { return !m_www || !m_www->error().empty(); }

}  // namespace GameCommon::ResLoader
