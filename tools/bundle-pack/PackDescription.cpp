/*
 * Turns a JSON pack description into a PackDescription, or throws a PackError that names the file,
 * the entry and the reason. Read loads and parses the file, then hands the document to Parse,
 * which can also be given a document directly. Parse checks the keys first, then the required
 * entries, then the optional ones, and stops at the first fault. The checks on single values sit
 * in Reader, which carries the file name for the messages.
 */
#include "tools/bundle-pack/PackDescription.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/content/BundleFormat.h"
#include "engine/core/JsonText.h"
#include "tools/bundle-pack/PackFiles.h"

namespace bundlepack {
namespace {

using nlohmann::json;

// Each value method returns the checked value or throws through Fail, so callers need no error
// branches. It keeps a reference to the file name, so that string must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& file) : m_file(file) {}

  // As it never returns, the code after a failed check can rely on the value having passed.
  [[noreturn]] void Fail(const std::string& entry, const std::string& detail) const {
    throw PackError(m_file, entry, detail);
  }

  // Catches misspelled optional keys, which would otherwise be ignored silently. A key "file" in
  // the bundle "ui" is reported at bundles["ui"].file with the choices "files, mainAsset, offset".
  void CheckKeys(const json& object, const std::string& entry, std::initializer_list<std::string_view> keys) const {
    for (const auto& item : object.items()) {
      if (std::find(keys.begin(), keys.end(), item.key()) != keys.end()) continue;
      std::string choices;
      for (std::string_view key : keys) choices += (choices.empty() ? "" : ", ") + std::string(key);
      Fail(Member(entry, item.key()), "unknown key (expected one of " + choices + ")");
    }
  }

  std::string String(const json& value, const std::string& entry) const {
    if (!value.is_string()) Fail(entry, "expected a string, got " + value.dump());
    return value.get<std::string>();
  }

  std::uint64_t Offset(const json& value, const std::string& entry) const {
    // Parsed text holds 5 as an unsigned number, while a document built in code may hold it as a
    // signed one, so both are accepted. -1 is refused before the unsigned conversion could make it
    // huge, and 1.0 is refused as it is not an integer.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
      Fail(entry, "expected a byte count (a whole number of 0 or more), got " + value.dump());
    const auto offset = value.get<std::uint64_t>();
    if (offset > kMaxOffset) Fail(entry, "the offset " + value.dump() + " is over " + std::to_string(kMaxOffset));
    return offset;
  }

  // A folder or file path under the source folder.
  std::string SourcePath(const json& value, const std::string& entry) const {
    std::string path = String(value, entry);
    // The check answers with a reason, and an empty reason means the path is accepted.
    if (const std::string why = engine::bundle::CheckRelativePath(path); !why.empty())
      Fail(entry, "\"" + path + "\" is not a path inside the source folder: " + why);
    return path;
  }

  // An empty array is refused too. Each glob must pass the same path check as a folder, and a
  // failure names its position, such as copy[1].
  std::vector<std::string> Globs(const json& value, const std::string& entry) const {
    if (!value.is_array() || value.empty())
      Fail(entry, "expected a non-empty array of file globs, got " + value.dump());
    std::vector<std::string> globs;
    for (size_t i = 0; i < value.size(); ++i) globs.push_back(SourcePath(value[i], Index(entry, i)));
    return globs;
  }

  // Top-level keys stand alone: "" and "offset" give "offset", while bundles["ui"] and "files"
  // give bundles["ui"].files.
  static std::string Member(const std::string& entry, std::string_view key) {
    return entry.empty() ? std::string(key) : entry + "." + std::string(key);
  }
  static std::string Index(const std::string& entry, size_t index) { return entry + "[" + std::to_string(index) + "]"; }

 private:
  const std::string& m_file;
};

void CheckBundleName(const Reader& reader, const std::string& name, const std::string& entry) {
  if (const std::string why = engine::bundle::CheckRelativePath(name); !why.empty())
    reader.Fail(entry, "the bundle name is not a relative path: " + why);
  // Refused rather than converted: "UI/Main" differs from its lower-case form "ui/main", so the
  // author of the description has to change it.
  if (engine::bundle::LowerAscii(name) != name)
    reader.Fail(entry, "bundle names are lower case (the client lower-cases every name it asks for)");
  // The name is known to be lower case by now, so the manifest's name is lowered before the two
  // are compared.
  if (engine::bundle::LowerAscii(engine::bundle::kManifestBundleName) == name)
    reader.Fail(entry, "\"" + name + "\" is the manifest bundle's name, which the packer writes itself");
}

}  // namespace

PackDescription PackDescription::Read(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Outside the try block, so a failure to read the file is not reported as bad JSON.
  const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
  json document;
  try {
    document = engine::ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const engine::JsonTextError& e) {
    throw PackError(name, "", std::string("not valid JSON: ") + e.what());
  }
  return Parse(document, name);
}

PackDescription PackDescription::Parse(const json& document, const std::string& file) {
  const Reader reader(file);
  if (!document.is_object()) reader.Fail("", "expected a JSON object, got " + document.dump());
  // Comes before the look-ups, so a misspelled "appver" is reported as an unknown key and not as a
  // missing "appVer".
  reader.CheckKeys(document, "",
                   {"appVer", "version", "offset", "bundles", "lua", "resources", "scenes", "proto", "copy"});

  PackDescription description;
  description.file = file;
  const auto appVer = document.find("appVer");
  if (appVer == document.end()) reader.Fail("appVer", "missing (the content version for PackageInfo.txt)");
  description.appVer = reader.String(*appVer, "appVer");
  const auto version = document.find("version");
  if (version == document.end()) reader.Fail("version", "missing (the version number for UpdateVersion.txt)");
  // Compared in 64 bits, so that 2147483648, one over the limit, is refused here and not cut down
  // by the conversion to int below.
  if (!version->is_number_integer() || version->get<std::int64_t>() < INT32_MIN ||
      version->get<std::int64_t>() > INT32_MAX)
    reader.Fail("version", "expected a 32-bit whole number, got " + version->dump());
  description.version = version->get<int>();
  // Optional, as are the folders and copy below: an absent key leaves the description's own
  // default in place.
  if (const auto offset = document.find("offset"); offset != document.end())
    description.offset = reader.Offset(*offset, "offset");

  const auto bundles = document.find("bundles");
  if (bundles == document.end()) reader.Fail("bundles", "missing (bundle name → {\"files\": [...]})");
  if (!bundles->is_object()) reader.Fail("bundles", "expected an object of bundles, got " + bundles->dump());
  // An empty object passes and gives a description without bundles; the key itself is still
  // required.
  for (const auto& item : bundles->items()) {
    DescribedBundle described;
    described.name = item.key();
    // The path used in this bundle's error messages; it is kept in the result as well.
    described.entry = "bundles[\"" + described.name + "\"]";
    CheckBundleName(reader, described.name, described.entry);
    const json& value = item.value();
    if (!value.is_object()) reader.Fail(described.entry, "expected an object with \"files\", got " + value.dump());
    reader.CheckKeys(value, described.entry, {"files", "mainAsset", "offset"});
    const auto files = value.find("files");
    if (files == value.end())
      reader.Fail(Reader::Member(described.entry, "files"), "missing (the bundle's file globs)");
    described.files = reader.Globs(*files, Reader::Member(described.entry, "files"));
    if (const auto main = value.find("mainAsset"); main != value.end())
      described.mainAsset = reader.String(*main, Reader::Member(described.entry, "mainAsset"));
    if (const auto offset = value.find("offset"); offset != value.end())
      described.offset = reader.Offset(*offset, Reader::Member(described.entry, "offset"));
    description.bundles.push_back(std::move(described));
  }
  // nlohmann's objects iterate in key order already; sorting says so here.
  std::sort(description.bundles.begin(), description.bundles.end(),
            [](const DescribedBundle& a, const DescribedBundle& b) { return a.name < b.name; });

  if (const auto lua = document.find("lua"); lua != document.end())
    description.luaFolder = reader.SourcePath(*lua, "lua");
  if (const auto resources = document.find("resources"); resources != document.end())
    description.resourcesFolder = reader.SourcePath(*resources, "resources");
  if (const auto scenes = document.find("scenes"); scenes != document.end())
    description.scenesFolder = reader.SourcePath(*scenes, "scenes");
  if (const auto proto = document.find("proto"); proto != document.end())
    description.protoFolder = reader.SourcePath(*proto, "proto");
  if (const auto copy = document.find("copy"); copy != document.end()) description.copy = reader.Globs(*copy, "copy");
  return description;
}

}  // namespace bundlepack
