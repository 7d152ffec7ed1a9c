/*
 * Turns a content source and its description into a data folder of bundles, a manifest and the
 * files beside them. Planner resolves globs, checks names, reads assets and derives each bundle's
 * dependencies from the asset references in its JSON. Pack then builds the archives and the
 * manifest in memory, and only after that starts to write. Bundles come first, then stale ones are
 * removed, then the package info, version, module map, descriptors and copied files follow. The
 * planned bundles keep their order through all of this, because pointers and indexes into that
 * vector link the steps.
 */
#include "tools/bundle-pack/Packer.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>

#include "engine/content/AssetDecoder.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonPath.h"
#include "engine/core/JsonText.h"
#include "tools/bundle-pack/ProtoCompiler.h"
#include "tools/bundle-pack/ZipWriter.h"

namespace bundlepack {
namespace {

using nlohmann::json;
namespace format = engine::bundle;

constexpr const char* kDefaultDescription = "bundles.json";
constexpr const char* kLuaBundlePrefix = "lua";
// The module folders in the order in which they hide each other's modules.
constexpr const char* kLuaSubfolders[] = {"child", "config", "parent"};

// One file on its way into a bundle. AddAsset fills in everything but the bytes, ReadAndLink loads
// those, and BuildArchive moves them out again.
struct SourceAsset {
  // Lower case: the archive entry and what the bundle lists.
  std::string path;
  // What the index lists: the path, except for scenes, whose authored case is their name.
  std::string listedPath;
  // The file under the source folder, as on disk.
  std::string source;
  std::string type;
  std::vector<std::uint8_t> bytes;
};

// A bundle under construction: planning sets the names and assets, ReadAndLink the dependencies,
// and Pack the archive.
struct PlannedBundle {
  std::string name;
  // Where errors point: the description's entry for a described bundle, plain "lua" for a module
  // bundle.
  std::string entry;
  std::uint64_t offset = 0;
  // Lower-case path of one of the assets, or empty for a scene bundle and for a bundle of several
  // assets that names none.
  std::string mainAsset;
  std::vector<SourceAsset> assets;
  bool isSceneBundle = false;
  // Names of the bundles this one refers to directly, never its own. The set keeps them sorted, so
  // the manifest does not depend on the order of references.
  std::set<std::string> dependencies;
  // The archive alone; WriteBundle adds the padding, so hash and checksum do not cover it.
  std::vector<std::uint8_t> archive;
};

// A file to put into the data folder as it is.
struct Copy {
  std::filesystem::path from;
  std::filesystem::path to;
};

std::string Index(const std::string& entry, size_t index) { return entry + "[" + std::to_string(index) + "]"; }

// A key may itself contain "/" or "~", which have a meaning in JSON pointers, so it is joined
// through JsonPath and not by appending text.
std::string PointerKey(const std::string& pointer, const std::string& key) {
  return engine::JsonPath::FromPointer(pointer).Key(key).ToString();
}

// Every {"asset": "path"} in a template, scene or material, with where it sits.
void CollectReferences(const json& value, const std::string& pointer,
                       std::vector<std::pair<std::string, std::string>>& references) {
  if (value.is_object()) {
    // Only an object whose single member is a string "asset" is a reference. {"image": {"asset":
    // "ui/a.png"}} yields the pair "/image/asset" and "ui/a.png"; with a second member beside
    // "asset" the object is walked like any other and that string is not collected.
    if (value.size() == 1 && value.contains("asset") && value["asset"].is_string()) {
      references.emplace_back(pointer + "/asset", value["asset"].get<std::string>());
      return;
    }
    for (const auto& item : value.items()) CollectReferences(item.value(), PointerKey(pointer, item.key()), references);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i)
      CollectReferences(value[i], pointer + "/" + std::to_string(i), references);
  }
}

// Checks the description against the source folder and works out what goes where. It reads files
// but writes none itself. Its public planning methods all rest on the file list that the
// constructor takes, so files added to the source later are not matched by globs.
class Planner {
 public:
  Planner(const PackOptions& options, PackDescription description)
      : m_source(options.sourceFolder), m_data(options.dataFolder), m_description(std::move(description)) {
    ListSource(options);
  }

  // The steps build on each other: PlanLua keeps indexes into the vector, so sorting has to wait
  // for it; CheckNames relies on the sorted order; ReadAndLink relies on each asset path having
  // one holder, which CheckNames has established.
  std::vector<PlannedBundle> PlanBundles(std::map<std::string, std::string>& luaModules) {
    std::vector<PlannedBundle> bundles;
    for (const DescribedBundle& described : m_description.bundles) bundles.push_back(PlanBundle(described));
    PlanLua(bundles, luaModules);
    std::sort(bundles.begin(), bundles.end(),
              [](const PlannedBundle& a, const PlannedBundle& b) { return a.name < b.name; });
    CheckNames(bundles);
    ReadAndLink(bundles);
    return bundles;
  }

  // Resources, scenes and copied files, checked before anything is written.
  std::vector<Copy> PlanCopies(bool writesLuaPathList) const {
    std::vector<Copy> copies;
    // Plans the copy of a whole folder, keeping relative paths and their case. An empty name means
    // the description did not give the folder, but a given one must exist.
    auto folder = [&](const std::string& from, const char* to, const char* entry) {
      if (from.empty()) return;
      if (!std::filesystem::is_directory(m_source / from))
        Fail(entry, "\"" + from + "\" is not a folder of the source " + m_source.string());
      for (const std::string& file : ListFiles(m_source / from)) {
        // Only a file directly in Resources can clash with the module map, which is written there
        // too. The comparison uses the object name, so the file's full name need not be the same;
        // files in subfolders pass.
        if (writesLuaPathList && std::string_view(to) == "Resources" && file.find('/') == std::string::npos &&
            format::AssetObjectName(file) == DataLayout::kLuaPathList)
          Fail(entry, "\"" + from + "/" + file + "\" would hide the module map LuaPathList that the packer writes");
        copies.push_back(Copy{m_source / from / file, m_data / to / file});
      }
    };
    folder(m_description.resourcesFolder, "Resources", "resources");
    folder(m_description.scenesFolder, "Scenes", "scenes");
    for (size_t i = 0; i < m_description.copy.size(); ++i) {
      // These globs run over the filtered source list, so they cannot pick up the description or
      // an earlier pack's output.
      const std::vector<std::string> matched = Match(m_description.copy[i], Index("copy", i));
      for (const std::string& file : matched) copies.push_back(Copy{m_source / file, m_data / file});
    }
    return copies;
  }

  // Empty without a schema folder.
  std::vector<std::uint8_t> CompileSchemas() const {
    const std::string& from = m_description.protoFolder;
    if (from.empty()) return {};
    if (!std::filesystem::is_directory(m_source / from))
      Fail("proto", "\"" + from + "\" is not a folder of the source " + m_source.string());
    std::vector<std::string> schemas;
    // Schema paths stay relative to the schema folder, which is passed along as their root. The
    // suffix test is case-sensitive, so "A.PROTO" is left out.
    for (const std::string& file : ListFiles(m_source / from))
      if (file.ends_with(".proto")) schemas.push_back(file);
    return CompileDescriptorSet(m_source / from, schemas, m_description.file, "proto");
  }

  const PackDescription& description() const { return m_description; }

 private:
  [[noreturn]] void Fail(const std::string& entry, const std::string& detail) const {
    throw PackError(m_description.file, entry, detail);
  }

  void ListSource(const PackOptions& options) {
    if (!std::filesystem::is_directory(m_source))
      throw PackError(m_source.string(), "", "the content source is not a folder");
    // Neither the description nor an earlier pack inside the source is content.
    std::error_code ec;
    // weakly_canonical resolves links and ".." but accepts a path whose end does not exist yet, as
    // the data folder may not before its first pack.
    const auto source = std::filesystem::weakly_canonical(m_source, ec);
    // Gives the path relative to the source, or "" when it lies outside. For the source /src,
    // /src/out becomes "out", while /other becomes "../other" and therefore "".
    const auto inside = [&](const std::filesystem::path& path) -> std::string {
      const auto relative = std::filesystem::weakly_canonical(path, ec).lexically_relative(source).generic_string();
      return relative.empty() || relative.starts_with("..") ? std::string() : relative;
    };
    const std::string description = inside(options.descriptionFile);
    const std::string data = inside(m_data);
    if (data == ".") throw PackError(m_data.string(), "", "the data folder cannot be the content source itself");
    for (std::string& file : ListFiles(m_source)) {
      if (file == description) continue;
      // The added "/" limits this to the folder itself: data in "out" skips "out/a.png" but keeps
      // "output/a.png".
      if (!data.empty() && file.starts_with(data + "/")) continue;
      m_files.push_back(std::move(file));
    }
  }

  // Results follow the sorted source list. A glob without a match is an error, so a misspelt path
  // stops the pack instead of leaving assets out.
  std::vector<std::string> Match(const std::string& glob, const std::string& entry) const {
    std::vector<std::string> matched;
    for (const std::string& file : m_files)
      if (GlobMatch(glob, file)) matched.push_back(file);
    if (matched.empty()) Fail(entry, "\"" + glob + "\" matches no file of the source " + m_source.string());
    return matched;
  }

  // Adds one file under the given archive path after checking its type, that the path is free and
  // that it suits the bundle. The caller lower-cases the path, so on a case-sensitive disk "A.png"
  // and "a.png" collide here.
  void AddAsset(PlannedBundle& bundle, const std::string& source, std::string path, const std::string& entry) const {
    const std::string type(format::AssetTypeForPath(source));
    if (type.empty())
      Fail(entry,
           "\"" + source + "\" has an extension that names no asset type (known: " + format::AssetExtensions() + ")");
    if (path.starts_with('@')) Fail(entry, "\"" + source + "\": asset paths cannot start with '@'");
    for (const SourceAsset& other : bundle.assets)
      if (other.path == path)
        Fail(entry, "\"" + source + "\" and \"" + other.source + "\" are the same asset path \"" + path +
                        "\" once lower-cased");
    const bool isScene = type == format::kSceneTemplate;
    // The first asset decides whether this is a scene bundle; each later one has to agree.
    if (!bundle.assets.empty() && isScene != bundle.isSceneBundle)
      Fail(entry, "\"" + source + "\": a bundle holds either scenes only or no scenes (\"" +
                      bundle.assets.front().source + "\" is " + (bundle.isSceneBundle ? "a scene" : "not a scene") +
                      ")");
    bundle.isSceneBundle = isScene;
    SourceAsset asset;
    // Has to come before the next line, which moves path away.
    asset.listedPath = isScene ? source : path;
    asset.path = std::move(path);
    asset.source = source;
    asset.type = type;
    bundle.assets.push_back(std::move(asset));
  }

  PlannedBundle PlanBundle(const DescribedBundle& described) const {
    PlannedBundle bundle;
    bundle.name = described.name;
    bundle.entry = described.entry;
    // A bundle's own offset wins even when it is 0: with 16 for the whole description, "offset": 0
    // gives that bundle no padding.
    bundle.offset = described.offset.value_or(m_description.offset);
    std::set<std::string> taken;
    for (size_t i = 0; i < described.files.size(); ++i) {
      const std::string entry = Index(described.entry + ".files", i);
      for (const std::string& file : Match(described.files[i], entry))
        if (taken.insert(file).second) AddAsset(bundle, file, format::LowerAscii(file), entry);
    }
    // Sorting makes the archive independent of the order in which the globs are written.
    std::sort(bundle.assets.begin(), bundle.assets.end(),
              [](const SourceAsset& a, const SourceAsset& b) { return a.path < b.path; });

    if (bundle.isSceneBundle) {
      if (!described.mainAsset.empty())
        Fail(described.entry + ".mainAsset", "a scene bundle has no main asset; its scenes load by name");
      // Scenes load by name, so two scenes of one bundle may not share a name even if they lie in
      // different folders.
      std::map<std::string_view, const SourceAsset*> names;
      for (const SourceAsset& scene : bundle.assets) {
        const auto [at, added] = names.emplace(format::AssetObjectName(scene.listedPath), &scene);
        if (!added)
          Fail(described.entry + ".files", "the scenes \"" + at->second->source + "\" and \"" + scene.source +
                                               "\" have the same name \"" + std::string(at->first) + "\"");
      }
    } else if (!described.mainAsset.empty()) {
      bundle.mainAsset = format::LowerAscii(described.mainAsset);
      const bool found = std::any_of(bundle.assets.begin(), bundle.assets.end(),
                                     [&](const SourceAsset& asset) { return asset.path == bundle.mainAsset; });
      if (!found)
        Fail(described.entry + ".mainAsset", "\"" + described.mainAsset + "\" is not one of the bundle's assets");
    } else if (bundle.assets.size() == 1) {
      // A lone asset becomes the main asset without being named. With several and none named,
      // mainAsset stays empty.
      bundle.mainAsset = bundle.assets.front().path;
    }
    return bundle;
  }

  // Makes one bundle per module file and maps each module name to its bundle.
  // "child/ui/Login.lua.txt" in the module folder "lua" becomes the module "login" in the bundle
  // "lua/child/ui/login", holding the asset "lua/child/ui/login.lua.txt".
  void PlanLua(std::vector<PlannedBundle>& bundles, std::map<std::string, std::string>& modules) const {
    if (m_description.luaFolder.empty()) return;
    const std::filesystem::path folder = m_source / m_description.luaFolder;
    if (!std::filesystem::is_directory(folder))
      Fail("lua", "\"" + m_description.luaFolder + "\" is not a folder of the source " + m_source.string());
    // Holds indexes and not pointers, because bundles grows in the loop and may move its elements.
    std::map<std::string, size_t> byName;
    for (const char* subfolder : kLuaSubfolders) {
      // A missing subfolder lists as empty, so none of the three is required.
      for (const std::string& file : ListFiles(folder / subfolder)) {
        const std::string source = m_description.luaFolder + "/" + subfolder + "/" + file;
        const std::string_view fileName = format::FileName(file);
        // The first dot ends the module name, so a double extension such as ".lua.txt" stays
        // whole. A file called just ".lua" would have no name left and is refused below.
        const size_t dot = fileName.find('.');
        if (dot == std::string_view::npos || dot == 0)
          Fail("lua", "\"" + source + "\": a module file needs an extension (.lua, .txt or .bytes) after its name");
        if (format::AssetTypeForPath(source) != format::kTextAsset)
          Fail("lua", "\"" + source + "\": a module file must be a text asset (.lua, .txt or .bytes)");
        const std::string module = format::LowerAscii(fileName.substr(0, dot));
        // Keeps the trailing "/" ("ui/"), or is empty for a file directly in the subfolder, so the
        // module name can simply be appended.
        const std::string folders = format::LowerAscii(std::string_view(file).substr(0, file.size() - fileName.size()));
        const std::string name = std::string(kLuaBundlePrefix) + "/" + subfolder + "/" + folders + module;
        // Files that differ only in extension or case meet here: "Login.lua" and "login.txt" would
        // both become the bundle "login".
        if (const auto same = byName.find(name); same != byName.end())
          Fail("lua", "\"" + source + "\" and \"" + bundles[same->second].assets.front().source +
                          "\" would both be the module bundle \"" + name + "\"");
        PlannedBundle bundle;
        bundle.name = name;
        bundle.entry = "lua";
        bundle.offset = m_description.offset;
        AddAsset(bundle, source, name + format::LowerAscii(fileName.substr(dot)), "lua");
        bundle.mainAsset = bundle.assets.front().path;
        // The size before the push is the index the new bundle is about to get.
        byName.emplace(name, bundles.size());
        bundles.push_back(std::move(bundle));
        // A module in child hides one of the same name in config or parent.
        modules.emplace(module, name);
      }
    }
  }

  void CheckNames(const std::vector<PlannedBundle>& bundles) const {
    // Written as i + 1 < size so that an empty list does not wrap around.
    for (size_t i = 0; i + 1 < bundles.size(); ++i) {
      const PlannedBundle& a = bundles[i];
      // Names that share a prefix are contiguous once sorted, but a clash need not be next door:
      // "ui", "ui-x", "ui/login" sort in that order, so the scan goes on past "ui-x" to find that
      // "ui" would have to be both a file and a folder.
      for (size_t j = i + 1; j < bundles.size() && bundles[j].name.starts_with(a.name); ++j) {
        const PlannedBundle& b = bundles[j];
        if (b.name == a.name) Fail(b.entry, "the bundle \"" + b.name + "\" is also made by " + a.entry);
        if (b.name[a.name.size()] == '/')
          Fail(b.entry, "the bundle \"" + b.name + "\" needs a folder where " + a.entry + " puts the bundle file \"" +
                            a.name + "\"");
      }
    }
    std::map<std::string, const PlannedBundle*> holders;
    for (const PlannedBundle& bundle : bundles) {
      // Scene bundles stay out, as they do in ReadAndLink: references are looked up among other
      // assets only, so a path there must lead to a single bundle.
      if (bundle.isSceneBundle) continue;
      for (const SourceAsset& asset : bundle.assets) {
        const auto [at, added] = holders.emplace(asset.path, &bundle);
        if (!added)
          Fail(bundle.entry, "the asset \"" + asset.path + "\" is in " + at->second->entry + " already; an asset " +
                                 "path belongs to one bundle");
      }
    }
  }

  // Loads the assets and turns references into bundle dependencies. The holder map is completed
  // first because a reference may lead to a bundle that comes later in the order.
  void ReadAndLink(std::vector<PlannedBundle>& bundles) const {
    std::map<std::string, const PlannedBundle*> holders;
    for (const PlannedBundle& bundle : bundles)
      if (!bundle.isSceneBundle)
        for (const SourceAsset& asset : bundle.assets) holders.emplace(asset.path, &bundle);

    for (PlannedBundle& bundle : bundles) {
      for (SourceAsset& asset : bundle.assets) {
        asset.bytes = ReadFileBytes(m_source / asset.source, asset.source);
        if (asset.type == format::kTemplate || asset.type == format::kSceneTemplate ||
            asset.type == format::kMaterial) {
          json document;
          try {
            document = engine::ParseJsonText(
                std::string_view(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size()));
          } catch (const engine::JsonTextError& e) {
            throw PackError(asset.source, "", std::string("not valid JSON: ") + e.what());
          }
          if (!document.is_object()) throw PackError(asset.source, "/", "expected an object, got " + document.dump());
          std::vector<std::pair<std::string, std::string>> references;
          CollectReferences(document, "", references);
          for (const auto& [pointer, path] : references) {
            // Archive paths are lower case, so a reference may be written in any case. One to a
            // scene finds no holder and fails like an unknown path.
            const auto holder = holders.find(format::LowerAscii(path));
            if (holder == holders.end())
              throw PackError(asset.source, pointer, "no bundle holds the asset \"" + path + "\"");
            // A reference within the same bundle needs no dependency.
            if (holder->second->name != bundle.name) bundle.dependencies.insert(holder->second->name);
          }
        } else if (asset.type == format::kTexture2D || asset.type == format::kAudioClip ||
                   asset.type == format::kShader) {
          try {
            // Decoded only as a check; the result is dropped and the file's own bytes are packed.
            // A broken image, sound or shader thus stops the pack before anything is written.
            engine::DecodeAsset(asset.type, asset.path, asset.bytes, asset.source, nullptr);
          } catch (const engine::ContentError& e) {
            throw PackError(asset.source, e.jsonPath(), e.detail());
          }
        }
      }
    }
  }

  std::filesystem::path m_source;
  std::filesystem::path m_data;
  PackDescription m_description;
  std::vector<std::string> m_files;
};

// Lists direct and indirect dependencies once each, in an order fit for loading. If a needs b and
// c, and b needs c, the result for a is c, b.
std::vector<std::string> AllDependencies(const PlannedBundle& root,
                                         const std::map<std::string, const PlannedBundle*>& byName) {
  std::vector<std::string> order;
  // Starting with the root marked as seen keeps it out of its own list: if a and b need each
  // other, a gets just b.
  std::set<std::string> seen{root.name};
  // Depth first in name order, each bundle after its own dependencies; a cycle stops where it closes.
  std::function<void(const PlannedBundle&)> visit = [&](const PlannedBundle& bundle) {
    for (const std::string& dependency : bundle.dependencies) {
      if (!seen.insert(dependency).second) continue;
      // The lookup cannot miss, since dependency names were taken from these same bundles.
      visit(*byName.at(dependency));
      order.push_back(dependency);
    }
  };
  visit(root);
  return order;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Both the manifest asset and contentMd5 use this text, so the hash always fits the manifest that
// is packed.
std::string ManifestText(const std::vector<format::ManifestRecord>& records) {
  return format::ManifestToJson(records).dump(1);
}

// Empties the assets' bytes as it goes, so it can run only once per bundle. Paths and types stay
// usable.
std::vector<std::uint8_t> BuildArchive(const format::BundleIndex& index, std::vector<SourceAsset>& assets) {
  ZipWriter writer;
  writer.Add(std::string(format::kIndexEntry), Bytes(index.ToJson().dump()));
  for (SourceAsset& asset : assets) {
    // Images and audio are compressed already; storing them keeps their reads cheap.
    const bool compress = asset.type != format::kTexture2D && asset.type != format::kAudioClip;
    writer.Add(asset.path, std::move(asset.bytes), compress);
  }
  return writer.Finish();
}

void WriteBundle(const std::filesystem::path& file, std::uint64_t offset, const std::vector<std::uint8_t>& archive) {
  // Zero bytes come first: an offset of 16 and an archive of 100 bytes make a file of 116.
  std::vector<std::uint8_t> bytes(static_cast<size_t>(offset), 0);
  bytes.insert(bytes.end(), archive.begin(), archive.end());
  WriteFileAtomically(file, bytes);
}

// Deletes whatever this pack did not write. Paths are compared as written, so the entries of
// `written` must be built on the same `folder` value. Errors are ignored: a file that cannot be
// removed stays and the pack continues.
void RemoveStale(const std::filesystem::path& folder, const std::set<std::filesystem::path>& written) {
  std::error_code ec;
  for (const std::string& file : ListFiles(folder))
    if (!written.contains(folder / file)) std::filesystem::remove(folder / file, ec);
  // Folders emptied by that, deepest first.
  std::vector<std::filesystem::path> folders;
  // Folders are collected before any is removed, so the iterator never walks a tree that is
  // changing under it.
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) folders.push_back(it->path());
  // In reverse order "a/b" comes before "a", so a parent left with nothing but empty folders is
  // itself empty when its turn comes.
  std::sort(folders.rbegin(), folders.rend());
  for (const auto& empty : folders)
    if (std::filesystem::is_empty(empty, ec)) std::filesystem::remove(empty, ec);
}

}  // namespace

// Packs the manifest like an ordinary bundle: an index entry, then its one asset, which is also
// the main asset.
std::vector<std::uint8_t> ManifestArchive(const std::vector<engine::bundle::ManifestRecord>& records) {
  format::BundleIndex index;
  index.name = std::string(format::kManifestBundleName);
  index.mainAsset = std::string(format::kManifestAssetPath);
  index.assets.push_back(format::IndexAsset{index.mainAsset, std::string(format::kManifest)});
  ZipWriter writer;
  writer.Add(std::string(format::kIndexEntry), Bytes(index.ToJson().dump()));
  writer.Add(index.mainAsset, Bytes(ManifestText(records)));
  return writer.Finish();
}

std::filesystem::path DataLayout::PlatformFolder(const std::filesystem::path& dataFolder) {
  return dataFolder / "StreamingAssets" / kPlatform;
}

std::filesystem::path DataLayout::BundleFolder(const std::filesystem::path& dataFolder) {
  return PlatformFolder(dataFolder) / std::string(format::kManifestBundleName);
}

// Searches the content bundles only; the manifest is held apart in `manifest`. The pointer is
// valid as long as the vector is not changed.
const PackedBundle* PackResult::Find(const std::string& name) const {
  for (const PackedBundle& bundle : bundles)
    if (bundle.name == name) return &bundle;
  return nullptr;
}

// A given version overrides the description's. Planning, copy checks and schema compilation all
// come before the first write, so an error in them leaves the data folder as it was.
PackResult Pack(const PackOptions& options, std::optional<int> version) {
  PackOptions resolved = options;
  if (resolved.descriptionFile.empty()) resolved.descriptionFile = options.sourceFolder / kDefaultDescription;
  Planner planner(resolved, PackDescription::Read(resolved.descriptionFile));
  const PackDescription& description = planner.description();

  PackResult result;
  result.dataFolder = options.dataFolder;
  result.version = version.value_or(description.version);
  result.appVer = description.appVer;
  std::vector<PlannedBundle> bundles = planner.PlanBundles(result.luaModules);
  const bool writesLuaPathList = !description.luaFolder.empty();
  const std::vector<Copy> copies = planner.PlanCopies(writesLuaPathList);
  const std::vector<std::uint8_t> descriptors = planner.CompileSchemas();

  std::map<std::string, const PlannedBundle*> byName;
  // These pointers go into bundles, which must not be resized or reordered from here on.
  for (const PlannedBundle& bundle : bundles) byName.emplace(bundle.name, &bundle);
  const std::filesystem::path bundleFolder = DataLayout::BundleFolder(options.dataFolder);
  std::vector<format::ManifestRecord> records;
  for (PlannedBundle& bundle : bundles) {
    format::BundleIndex index;
    index.name = bundle.name;
    index.mainAsset = bundle.mainAsset;
    PackedBundle packed;
    for (const SourceAsset& asset : bundle.assets) {
      if (bundle.isSceneBundle) {
        index.scenePaths.push_back(asset.listedPath);
        packed.scenes.push_back(asset.listedPath);
      } else {
        index.assets.push_back(format::IndexAsset{asset.path, asset.type});
        packed.assets.push_back(asset.path);
      }
    }
    packed.name = bundle.name;
    packed.file = bundleFolder / bundle.name;
    packed.offset = bundle.offset;
    packed.directDependencies.assign(bundle.dependencies.begin(), bundle.dependencies.end());
    packed.allDependencies = AllDependencies(bundle, byName);
    bundle.archive = BuildArchive(index, bundle.assets);
    // Taken over the archive without padding, so changing only a bundle's offset leaves its hash
    // and checksum alone.
    packed.hash = Md5Hex(bundle.archive);
    packed.crc = Crc32(bundle.archive);
    records.push_back(
        format::ManifestRecord{packed.name, packed.hash, packed.directDependencies, packed.allDependencies});
    result.bundles.push_back(std::move(packed));
  }

  // Needs the finished records of all bundles, so it cannot move into the loop above.
  const std::vector<std::uint8_t> manifestArchive = ManifestArchive(records);
  result.manifest.name = std::string(format::kManifestBundleName);
  result.manifest.file = bundleFolder / result.manifest.name;
  // The manifest has no entry of its own and takes the offset set for the whole description.
  result.manifest.offset = description.offset;
  result.manifest.hash = Md5Hex(manifestArchive);
  result.manifest.crc = Crc32(manifestArchive);
  result.manifest.assets = {std::string(format::kManifestAssetPath)};
  // Hashes the manifest's JSON text, not the archive around it.
  result.contentMd5 = Md5Hex(Bytes(ManifestText(records)));

  // Everything is checked: from here on only writing can fail.
  std::set<std::filesystem::path> written;
  // result.bundles was filled in the order of bundles, so index i means the same bundle in both.
  for (size_t i = 0; i < bundles.size(); ++i) {
    WriteBundle(result.bundles[i].file, result.bundles[i].offset, bundles[i].archive);
    written.insert(result.bundles[i].file);
  }
  WriteBundle(result.manifest.file, result.manifest.offset, manifestArchive);
  written.insert(result.manifest.file);
  // Runs after the new bundles are in place, so a failed write does not cost the old files. It
  // cleans the bundle folder only.
  RemoveStale(bundleFolder, written);

  const std::filesystem::path platform = DataLayout::PlatformFolder(options.dataFolder);
  WriteFileAtomically(platform / DataLayout::kPackageInfo, json{{"appVer", description.appVer}}.dump());
  // Written after the bundles, so if one of those fails the old version text remains. The form is
  // the hash, "&" and the number, such as "<md5>&902".
  WriteFileAtomically(platform / DataLayout::kUpdateVersion, result.contentMd5 + "&" + std::to_string(result.version));
  if (writesLuaPathList) {
    // Starts as an object so that a module folder without modules gives {} and not null.
    json map = json::object();
    for (const auto& [module, bundle] : result.luaModules) map[module] = bundle;
    WriteFileAtomically(options.dataFolder / "Resources" / (std::string(DataLayout::kLuaPathList) + ".txt"),
                        map.dump(2));
  }
  if (!description.protoFolder.empty()) WriteFileAtomically(platform / DataLayout::kProtoDescriptorSet, descriptors);
  // Files are read one at a time as they are copied, so they are never all in memory together.
  for (const Copy& copy : copies) WriteFileAtomically(copy.to, ReadFileBytes(copy.from));
  return result;
}

}  // namespace bundlepack
