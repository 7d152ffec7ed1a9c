/*
 * Hands out what a loader has brought in: new game objects made from a loaded template, or fetched
 * bytes saved as a file. The creaters take their object from the loader when it is first needed
 * and keep it in m_o, so later calls need no new search. The file saver keeps no copy and asks the
 * loader's fetch at each call, for its progress and errors as well as for the bytes. Saving checks
 * the target, writes a file beside it and renames that into place, then marks the loader as no
 * longer used.
 */
#include "framework/resources/ResourceCreaters.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon::ResLoader {

namespace fs = std::filesystem;
using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

namespace {

// Why `path` names no file of the persistent data folder ("" when it names one). Links are followed,
// so a link inside the folder that points out of it does not let a save out.
std::string WhyNotPersistent(const fs::path& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(engine::Application::persistentDataPath(), ec);
  if (ec) return "the persistent data folder cannot be resolved: " + ec.message();
  // Resolves the part of the path that exists and normalizes the rest, so a file that is yet to be
  // created can be checked too.
  const fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return "it cannot be resolved: " + ec.message();
  // With root /p, the target /p/a/x gives "a/x" and passes; /q/x gives "../q/x" and is refused,
  // and so is the root itself, which gives ".".
  const fs::path relative = target.lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..")
    return "it is outside the persistent data folder " + root.string();
  return {};
}

}  // namespace

// ---- ResourceCreater --------------------------------------------------------------------------------

const std::shared_ptr<engine::Object>& ResourceCreater::Asset() {
  // While the loader has no data m_o stays null, and the next call asks again.
  if (!m_o && m_loader) m_o = m_loader->GetData();
  return m_o;
}

engine::GameObject* ResourceCreater::GetGameObject() {
  const auto original = std::dynamic_pointer_cast<engine::Template>(Asset());
  if (!original || !original->IsAlive()) return nullptr;
  return engine::Instantiate(*original);
}

void ResourceCreater::Success(std::any userObject) {
  DataCreaterBase::Success(std::move(userObject));
  // Called for its effect: m_o takes its own share of the object now, so it outlasts the loader's
  // Release.
  Asset();
}

void ResourceCreater::Release() { m_o.reset(); }

// ---- WWWCreater -------------------------------------------------------------------------------------

void WWWCreater::Pick(const std::string& name) {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  const std::shared_ptr<engine::AssetBundle> bundle = fetch ? fetch->assetBundle() : nullptr;
  // Three tries follow, in order: the bundle's main asset, the asset called `name`, then whatever
  // templates the bundle holds. If none gives a template, m_o stays null and the caller reports
  // it.
  if (!bundle || !bundle->IsAlive()) return;
  if (auto main = std::dynamic_pointer_cast<engine::Template>(bundle->mainAsset())) {
    m_o = std::move(main);
    return;
  }
  const std::shared_ptr<engine::Object> named = bundle->LoadAsset(name);
  DebugHelper::LogError(DebugTypeEnum::ResourseLog, "o " + std::string(named ? named->GetTypeName() : ""));
  if (auto original = std::dynamic_pointer_cast<engine::Template>(named)) {
    m_o = std::move(original);
    return;
  }
  // The loop runs to its end, so of several templates the last one is kept.
  for (const auto& asset : bundle->LoadAllAssets()) {
    DebugHelper::LogError(DebugTypeEnum::ResourseLog, "oo " + std::string(asset->GetTypeName()));
    if (auto original = std::dynamic_pointer_cast<engine::Template>(asset)) m_o = std::move(original);
  }
}

engine::GameObject* WWWCreater::GetGameObject(const std::string& name) {
  // `name` matters only until a template has been picked; after that each call makes another
  // instance of the same one.
  if (!m_o) Pick(name);
  if (m_o) return engine::Instantiate(*m_o);
  DebugHelper::LogError(DebugTypeEnum::ResourseLog,
                        "www url " + m_path + " not have resource name " + name + " m_o is ");
  return nullptr;
}

// ---- DownloadFileSaver ------------------------------------------------------------------------------

std::string DownloadFileSaver::WriteFetched(const std::string& path) const {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  if (!fetch || !fetch->IsDone()) return "nothing was fetched to save to " + path;
  if (const std::string why = WhyNotPersistent(path); !why.empty()) return "refused to save to " + path + ": " + why;
  const fs::path target(path);
  fs::path partial = target;
  // Appended to the whole file name, so "a.bin" is written as "a.bin.saving" in the same folder.
  // The rename then stays within one folder, and a failed write leaves an earlier file at `path`
  // untouched.
  partial += ".saving";
  const std::vector<std::uint8_t>& bytes = fetch->bytes();
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + partial.string() + ": " + std::generic_category().message(errno);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand because the last buffered bytes are written here: the test below sees that
    // failure, which the destructor would swallow. It also means the file is no longer open when
    // it is renamed.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return "cannot write " + partial.string();
    }
  }
  std::error_code ec;
  // Replaces a file already at the target.
  fs::rename(partial, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    return "cannot rename " + partial.string() + " to " + path + ": " + ec.message();
  }
  return {};
}

std::string DownloadFileSaver::SaveFile(const std::string& path) {
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "save file path is ==== " + path);
  const std::string error = WriteFetched(path);
  if (!error.empty()) DebugHelper::Log(DebugTypeEnum::ResourseLog, "save file have exception , is  " + error);
  DebugHelper::Log(DebugTypeEnum::ResourseLog, "save file is finish ");
  // Comes last, since the write needs the loader's fetch, and happens whether or not the save
  // succeeded; the caller learns of a failure from the returned text.
  if (m_loader) m_loader->NoUse();
  return error;
}

std::string DownloadFileSaver::GetError() const {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  // The answer without an error is this text, not an empty string, and a missing fetch gives it
  // too.
  if (!fetch || fetch->error().empty()) return " no error ";
  return fetch->error();
}

std::int64_t DownloadFileSaver::GetSize() const {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  if (!fetch || !fetch->error().empty()) return 0;
  // A finished fetch reports the bytes it really holds; before that the expected size is given, or
  // 0 while it is not known.
  if (fetch->IsDone()) return static_cast<std::int64_t>(fetch->bytes().size());
  return fetch->expectedBytes() > 0 ? fetch->expectedBytes() : 0;
}

std::int64_t DownloadFileSaver::GetDownloadSize() const {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  if (!fetch || !fetch->error().empty()) return 0;
  return static_cast<std::int64_t>(fetch->bytesDownloaded());
}

float DownloadFileSaver::GetDownloadPer() const {
  const std::int64_t size = GetSize();
  // Avoids a division by zero while the size is unknown. Otherwise the result is a fraction, not a
  // percentage: 256 of 1024 bytes give 0.25.
  if (size <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(GetDownloadSize()) / static_cast<double>(size));
}

void DownloadFileSaver::UnLoad() {
  const std::shared_ptr<engine::UrlFetch> fetch = m_loader ? m_loader->GetData() : nullptr;
  // Passes true where WWWLoader::Release passes false, the value that leaves the objects loaded
  // from the bundle in place.
  if (fetch && fetch->openedAssetBundle()) fetch->openedAssetBundle()->Unload(true);
}

}  // namespace GameCommon::ResLoader
