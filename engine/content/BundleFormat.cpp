#include "engine/content/BundleFormat.h"

#include <array>
#include <utility>

#include "engine/content/ContentError.h"

namespace engine::bundle {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kExtensionTypes{{
    {".prefab", kTemplate}, {".scene", kSceneTemplate}, {".shader", kShader},   {".mat", kMaterial},
    {".png", kTexture2D},   {".jpg", kTexture2D},       {".jpeg", kTexture2D},  {".wav", kAudioClip},
    {".ogg", kAudioClip},   {".txt", kTextAsset},       {".bytes", kTextAsset}, {".json", kTextAsset},
    {".xml", kTextAsset},   {".lua", kTextAsset},       {".csv", kTextAsset},   {".proto", kTextAsset},
    {".html", kTextAsset},  {".htm", kTextAsset},       {".yaml", kTextAsset},  {".fnt", kTextAsset},
}};

[[noreturn]] void Fail(const std::string& source, const std::string& at, const std::string& detail) {
  throw ContentError(source, at, detail);
}

const json& Member(const json& object, const char* key, const std::string& source, const std::string& at) {
  const auto found = object.find(key);
  if (found == object.end()) Fail(source, at, std::string("missing \"") + key + "\"");
  return *found;
}

std::string String(const json& value, const std::string& source, const std::string& at) {
  if (!value.is_string()) Fail(source, at, "expected a string, got " + value.dump());
  return value.get<std::string>();
}

std::vector<std::string> Strings(const json& value, const std::string& source, const std::string& at) {
  if (!value.is_array()) Fail(source, at, "expected an array of strings, got " + value.dump());
  std::vector<std::string> strings;
  strings.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) strings.push_back(String(value[i], source, at + "/" + std::to_string(i)));
  return strings;
}

void CheckFormat(const json& document, const std::string& source) {
  if (!document.is_object()) Fail(source, "/", "expected an object, got " + document.dump());
  const json& format = Member(document, "format", source, "/format");
  if (!format.is_number_integer() || format.get<int>() != kFormat)
    Fail(source, "/format",
         "format " + format.dump() + " is not " + std::to_string(kFormat) +
             " (packed by another version of bundle-pack)");
}

}  // namespace

json BundleIndex::ToJson() const {
  json document = json::object();
  document["format"] = kFormat;
  document["name"] = name;
  document["mainAsset"] = mainAsset;
  json list = json::array();
  for (const IndexAsset& asset : assets) list.push_back(json{{"path", asset.path}, {"type", asset.type}});
  document["assets"] = std::move(list);
  document["scenes"] = scenePaths;
  return document;
}

BundleIndex BundleIndex::FromJson(const json& document, const std::string& source) {
  CheckFormat(document, source);
  BundleIndex index;
  index.name = String(Member(document, "name", source, "/name"), source, "/name");
  index.mainAsset = String(Member(document, "mainAsset", source, "/mainAsset"), source, "/mainAsset");
  const json& assets = Member(document, "assets", source, "/assets");
  if (!assets.is_array()) Fail(source, "/assets", "expected an array, got " + assets.dump());
  for (size_t i = 0; i < assets.size(); ++i) {
    const std::string at = "/assets/" + std::to_string(i);
    if (!assets[i].is_object()) Fail(source, at, "expected an object, got " + assets[i].dump());
    IndexAsset asset;
    asset.path = String(Member(assets[i], "path", source, at + "/path"), source, at + "/path");
    asset.type = String(Member(assets[i], "type", source, at + "/type"), source, at + "/type");
    index.assets.push_back(std::move(asset));
  }
  index.scenePaths = Strings(Member(document, "scenes", source, "/scenes"), source, "/scenes");
  return index;
}

json ManifestToJson(const std::vector<ManifestRecord>& records) {
  json bundles = json::array();
  for (const ManifestRecord& record : records) {
    bundles.push_back(json{{"name", record.name},
                           {"hash", record.hash},
                           {"dependencies", record.directDependencies},
                           {"allDependencies", record.allDependencies}});
  }
  return json{{"format", kFormat}, {"bundles", std::move(bundles)}};
}

std::vector<ManifestRecord> ManifestFromJson(const json& document, const std::string& source) {
  CheckFormat(document, source);
  const json& bundles = Member(document, "bundles", source, "/bundles");
  if (!bundles.is_array()) Fail(source, "/bundles", "expected an array, got " + bundles.dump());
  std::vector<ManifestRecord> records;
  for (size_t i = 0; i < bundles.size(); ++i) {
    const std::string at = "/bundles/" + std::to_string(i);
    const json& entry = bundles[i];
    if (!entry.is_object()) Fail(source, at, "expected an object, got " + entry.dump());
    ManifestRecord record;
    record.name = String(Member(entry, "name", source, at + "/name"), source, at + "/name");
    record.hash = String(Member(entry, "hash", source, at + "/hash"), source, at + "/hash");
    record.directDependencies =
        Strings(Member(entry, "dependencies", source, at + "/dependencies"), source, at + "/dependencies");
    record.allDependencies =
        Strings(Member(entry, "allDependencies", source, at + "/allDependencies"), source, at + "/allDependencies");
    records.push_back(std::move(record));
  }
  return records;
}

std::string_view AssetTypeForPath(std::string_view path) {
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string extension = LowerAscii(name.substr(dot));
  for (const auto& [known, type] : kExtensionTypes)
    if (known == extension) return type;
  return {};
}

std::string AssetExtensions() {
  std::string list;
  for (const auto& [extension, type] : kExtensionTypes) list += (list.empty() ? "" : " ") + std::string(extension);
  return list;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view FileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view AssetObjectName(std::string_view path) {
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string CheckRelativePath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\\') != std::string_view::npos) return "backslashes are not allowed";
  if (path.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
  if (path.starts_with('/')) return "absolute paths are not allowed";
  std::string_view rest = path;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty()) return "empty path parts are not allowed";
    if (part == "." || part == "..") return "\".\" and \"..\" are not allowed";
    // A drive or stream name ("C:") would leave the folder on another system.
    if (part.find(':') != std::string_view::npos) return "colons are not allowed";
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return {};
}

}  // namespace engine::bundle
