/*
 * Starts an asynchronous load, either of a built-in resource or of a URL, and turns its state into
 * the answers that callers poll for. Init begins the request, repeated calls of Update set
 * m_isDone once it has ended, and the other queries read the request itself. So the base's
 * IsFinish tells of an end that Update has seen, while IsDone tells of success and may turn true
 * before the next Update. A URL is checked first, and a refused one leaves its loader without a
 * fetch, which then counts as an error.
 */
#include "framework/resources/PathLoaders.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/content/AssetBundle.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/DebugHelper.h"

namespace GameCommon::ResLoader {

using DebugTools::DebugHelper;
using DebugTools::DebugTypeEnum;

namespace {

namespace fs = std::filesystem;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Why the fetch may not read `url` ("" when it may). Addresses on the web are the servers' business; a
// file URL, which scripts and tables can name too, may only read a file of the data folder, resolved as
// the fetch resolves it (percent escapes decoded, links followed), so that no name reads what lies
// elsewhere on the device.
std::string WhyNotFetchable(std::string_view url) {
  constexpr std::string_view kScheme = "file:";
  if (url.size() < kScheme.size()) return {};
  // The scheme is matched without regard to case, so "FILE:" is checked too; any other address
  // leaves here with no objection.
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return {};
  std::string_view rest = url.substr(kScheme.size());
  if (!rest.starts_with("//")) return "a file URL must name an absolute path";
  rest.remove_prefix(2);
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with("/")) return "a file URL must name a file of this device";
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Decodes "%2e" to 2 * 16 + 14 = 46, a dot, so an escaped ".." is seen before the path is
    // resolved. An escape cut short by the end or without two hex digits stays as written.
    const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low >= 0) {
      path += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      path += rest[i];
    }
  }
  if (path.find('\0') != std::string::npos) return "a file URL may not hold a NUL";
  const fs::path data = engine::Application::dataPath();
  if (data.empty()) return "there is no data folder to read files from";
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(data, ec), ec);
  if (ec) return "the data folder cannot be resolved: " + ec.message();
  const fs::path target = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return "it cannot be resolved: " + ec.message();
  // Compared by whole path parts: with root /d/app, /d/app/a gives "a" and passes, while /d/app2
  // gives "../app2" and is refused, as is the root itself (".").
  const fs::path relative = target.lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..")
    return "it lies outside the data folder " + root.string();
  return {};
}

}  // namespace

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

// An absent asset counts as an error even while the load runs, so ask only once IsFinish holds.
bool ResourceLoader::IsError() const { return !m_error.empty() || !m_request || !m_request->asset(); }

std::shared_ptr<engine::Object> ResourceLoader::GetData() const { return m_request ? m_request->asset() : nullptr; }

void WWWLoader::Init() {
  if (const std::string why = WhyNotFetchable(m_urlOrPath); !why.empty()) {
    // No fetch: the loader answers its requests with the error.
    DebugHelper::LogError(DebugTypeEnum::ResourseLog, "refused to fetch " + m_urlOrPath + ": " + why);
    return;
  }
  m_www = engine::UrlFetch::Get(m_urlOrPath);
}

void WWWLoader::Update() {
  if (m_isDone) return;
  // A refused URL has no fetch and so finishes here, at the first Update, not in Init.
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
