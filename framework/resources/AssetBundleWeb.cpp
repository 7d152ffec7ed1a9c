// The asset-bundle manager's two services beside its loading: the web fallback that fetches a missing
// bundle from the update server, and the load records of which bundles the client opened and how.

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/DownloadScript.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLoadedAssetsFile = "LoadedAssets.txt";
constexpr std::string_view kWebLoadedAssetsFile = "WebLoadedAssets.txt";
// What a record file that cannot be read as one is renamed to, beside itself.
constexpr std::string_view kSetAsideSuffix = ".bad";
// The update server answers a bundle it does not have with a page of exactly this length (and, on some
// of its set-ups, a success status), so a file of that size is taken for "absent".
constexpr std::uint64_t kAbsentOnServerSize = 253;

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("it cannot be opened for reading");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("it cannot be read");
  return text;
}

// The names of a record's text; throws when it is no JSON array of strings.
std::vector<std::string> ParseRecord(std::string_view text) {
  // An editor may have saved it with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (IsBlank(text)) return {};
  const nlohmann::json parsed = engine::ParseJsonText(text);
  if (!parsed.is_array()) throw std::runtime_error("it holds no JSON array");
  std::vector<std::string> names;
  names.reserve(parsed.size());
  for (const nlohmann::json& element : parsed) {
    if (!element.is_string()) throw std::runtime_error("its array holds " + element.dump() + ", which is no string");
    names.push_back(element.get<std::string>());
  }
  return names;
}

void SetAside(const std::string& path, const std::string& why) {
  const std::string aside = path + std::string(kSetAsideSuffix);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec)
    engine::Debug::LogError("AssetBundleManager: the load record " + path + " is unreadable (" + why +
                            ") and cannot be set aside (" + ec.message() + "); it starts empty");
  else
    engine::Debug::LogError("AssetBundleManager: the load record " + path + " is unreadable (" + why +
                            "); it was set aside as " + aside + " and starts empty");
}

}  // namespace

// ---- Load records --------------------------------------------------------------------------------

void AssetBundleManager::Record::Add(const std::string& name) {
  if (index.insert(name).second) names.push_back(name);
}

void AssetBundleManager::Record::Remove(const std::string& name) {
  if (index.erase(name) == 0) return;
  names.erase(std::find(names.begin(), names.end(), name));
}

void AssetBundleManager::SetUpRecords(bool record) {
  recordLoadedBundles = record;
  m_recordsRead = false;
  m_loadedBundles = {};
  m_webLoadedBundles = {};
  const std::string folder = engine::Application::persistentDataPath().string();
  m_loadedAssetsPath = AssetBundlePath::Join({folder, kLoadedAssetsFile});
  m_webLoadedAssetsPath = AssetBundlePath::Join({folder, kWebLoadedAssetsFile});
  RecordsReady();
}

bool AssetBundleManager::RecordsReady() {
  if (!recordLoadedBundles) return false;
  if (m_recordsRead) return true;
  m_recordsRead = true;
  // Only the set-up or the first note after a script switched recording on gets here, so no name can
  // have been noted yet that the files would overwrite.
  m_loadedBundles = ReadRecord(m_loadedAssetsPath);
  m_webLoadedBundles = ReadRecord(m_webLoadedAssetsPath);
  // Files edited by hand, or written by a client that did not keep the lists apart: a synchronous use
  // is the stronger fact.
  for (const std::string& name : m_loadedBundles.names) m_webLoadedBundles.Remove(name);
  return true;
}

AssetBundleManager::Record AssetBundleManager::ReadRecord(const std::string& path) {
  Record record;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream created(path, std::ios::binary);
    if (!created)
      engine::Debug::LogError("AssetBundleManager: cannot create the load record " + path + "; it starts empty");
    return record;
  }
  std::vector<std::string> names;
  try {
    names = ParseRecord(ReadWholeFile(path));
  } catch (const std::exception& e) {
    SetAside(path, e.what());
    return record;
  }
  // A record names bundles, and a bundle name is a path: one that could leave the bundle folders is no
  // bundle of this client, whatever wrote it.
  std::size_t refused = 0;
  std::string firstRefused;
  for (const std::string& name : names) {
    if (const std::string why = ContainedPath::Why(name); !why.empty()) {
      if (refused++ == 0) firstRefused = ContainedPath::Quoted(name) + " (" + why + ")";
      continue;
    }
    record.Add(name);
  }
  if (refused > 0)
    engine::Debug::LogError("AssetBundleManager: the load record " + path + " names " + std::to_string(refused) +
                            " bundle(s) that could leave the bundle folders, first " + firstRefused +
                            "; they are left out");
  return record;
}

void AssetBundleManager::WriteRecord(const std::string& path, const Record& record) {
  const std::string text = nlohmann::json(record.names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      engine::Debug::LogError("AssetBundleManager: cannot write the load record " + temporary + "; the record " + path +
                              " keeps its previous content");
      return;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    engine::Debug::LogError("AssetBundleManager: cannot replace the load record " + path + ": " + ec.message());
  }
}

void AssetBundleManager::AddToDic(const std::string& name) {
  if (!RecordsReady()) return;
  m_loadedBundles.Add(name);
  m_webLoadedBundles.Remove(name);
}

void AssetBundleManager::AddToWebDic(const std::string& name) {
  if (!RecordsReady()) return;
  if (!m_loadedBundles.Contains(name)) m_webLoadedBundles.Add(name);
}

void AssetBundleManager::SaveRecord() {
  if (!RecordsReady()) return;
  WriteRecord(m_loadedAssetsPath, m_loadedBundles);
  WriteRecord(m_webLoadedAssetsPath, m_webLoadedBundles);
}

// ---- Web fallback --------------------------------------------------------------------------------

void AssetBundleManager::SetDownAction(DownloadAction action) { m_downloadAction = std::move(action); }

bool AssetBundleManager::CheckAsset(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(GetAssetBundlePath(name), ec);
}

engine::Routine AssetBundleManager::LoadWeb(std::string name) {
  // The name becomes a file and an address: one that could leave the download folder (or the server's
  // bundle folder) is never fetched, whoever asks.
  if (const std::string why = ContainedPath::Why(name); !why.empty()) {
    engine::Debug::LogError("AssetBundleManager: the web fallback refused the bundle name " +
                            ContainedPath::Quoted(name) + ": " + why);
    co_return;
  }
  const std::string path = AssetBundlePath::Join({assetBundleVersionPath, name});
  if (!m_webLoadBundles.insert(path).second) co_return;
  // The platform's join: an empty web path must not leave "//" in the address.
  const std::string url = AssetBundlePath::Join({AssetBundlePath::GetWebUrl(), name});
  engine::Debug::LogError("webPath:" + url);

  // The routines below use the object, and this frame outlives them.
  auto download = std::make_shared<HttpNet::DownloadScript>();
  auto size = std::make_shared<std::optional<std::uint64_t>>();
  try {
    co_await download->GetFileSize(url, path, [size](std::uint64_t length) { *size = length; });
  } catch (const std::exception& e) {
    engine::Debug::LogError("AssetBundleManager: the web fallback for " + ContainedPath::Quoted(name) +
                            " cannot learn its size at " + url + ": " + e.what());
  }
  if (!*size) co_return;
  if (**size == kAbsentOnServerSize) {
    engine::Debug::Log("AssetBundleManager: " + name + " is not on the update server");
    co_return;
  }
  HttpNet::DownloadScript::SpeedAction speed = m_downloadAction;
  if (!speed) speed = [](HttpNet::DownloadScript&) {};
  // The open that follows reports the bundle missing; this says where it was looked for.
  co_await download->DownloadFile(
      url, path, [](float) {}, [] {},
      [name, url](const std::string& error) {
        engine::Debug::LogError("AssetBundleManager: the web fallback download of " + ContainedPath::Quoted(name) +
                                " from " + url + " failed: " + error);
      },
      std::move(speed));
}

engine::Routine AssetBundleManager::DownAsset(std::string assetBundleName) {
  if (ApplicationSettings::GetDebugMode()) co_return;
  const std::string name = NormalizeBundleName(assetBundleName);
  if (!CanLoad(name, "AssetBundleManager.DownAsset")) co_return;
  const Dependencies dependencies = GetDependencies(name);
  if (CheckAsset(name) &&
      std::all_of(dependencies->begin(), dependencies->end(), [this](const std::string& d) { return CheckAsset(d); }))
    co_return;

  // The routine of the open ends with the requested bundle's own open, while its dependencies may still
  // be on their way; released then, a dependency would open after its count was gone and stay open for
  // good. So the release waits for the request's end, either way.
  auto ended = std::make_shared<bool>(false);
  co_await LoadAllAsync(
      name, [ended] { *ended = true; }, {}, [ended](const std::string&) { *ended = true; });
  while (!*ended) co_await engine::NextFrame{};
  Unload(name, true);
}
