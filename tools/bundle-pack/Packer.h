// The content packer: a content source (a folder and its description, PackDescription.h) in, a data
// folder out:
//   StreamingAssets/Android/AssetBundles/<bundle>        every bundle, behind its offset
//   StreamingAssets/Android/AssetBundles/AssetBundles    the manifest bundle
//   StreamingAssets/Android/PackageInfo.txt              {"appVer": ...}
//   StreamingAssets/Android/UpdateVersion.txt            "<content md5>&<version>"
//   StreamingAssets/Android/proto.pb                     the schemas' descriptor set, when there are any
//   Resources/...  (with LuaPathList.txt when there are Lua modules),  Scenes/...,  copied files
//
// A file's extension gives its asset type (BundleFormat.h); templates, scenes and materials that
// name an asset of another bundle ({"asset": "path"}) make that bundle a dependency of theirs, and
// naming an asset no bundle holds is an error. Each Lua module file under <lua>/child, config and
// parent becomes a bundle of its own ("lua/child/battle/skillmanager") holding its text, and the
// module map "LuaPathList" maps the module's lower-case name to that bundle (child before config
// before parent, then the first in path order). Images, audio and shaders are decoded once to refuse
// broken files before they ship.
//
// The output depends on the source alone: entries sorted, fixed zip time stamps, no host facts, so
// two packs of one source are byte-identical. Every file is written new and renamed into place;
// bundles before the manifest, the manifest before the version files, so that a client reading
// meanwhile never finds a manifest that names a bundle not yet written. Bundle files left from an
// earlier pack that this one does not write are removed. Every failure is a PackError; nothing is
// written before the whole content was checked. Any thread; one pack per data folder at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/BundleFormat.h"
#include "tools/bundle-pack/PackDescription.h"
#include "tools/bundle-pack/PackFiles.h"

namespace bundlepack {

// Where things live in a data folder, for the packer and for whoever reads what it wrote.
struct DataLayout {
  static constexpr const char* kPlatform = "Android";
  static constexpr const char* kPackageInfo = "PackageInfo.txt";
  static constexpr const char* kUpdateVersion = "UpdateVersion.txt";
  static constexpr const char* kLuaPathList = "LuaPathList";
  static constexpr const char* kProtoDescriptorSet = "proto.pb";

  // <data>/StreamingAssets/Android
  static std::filesystem::path PlatformFolder(const std::filesystem::path& dataFolder);
  // <data>/StreamingAssets/Android/AssetBundles
  static std::filesystem::path BundleFolder(const std::filesystem::path& dataFolder);
};

struct PackedBundle {
  std::string name;
  std::filesystem::path file;
  std::uint64_t offset = 0;
  // MD5 (lower-case hex) and CRC-32 of the archive's bytes, padding not included; the CRC is what
  // AssetBundle::LoadFromFile checks.
  std::string hash;
  std::uint32_t crc = 0;
  std::vector<std::string> assets;
  std::vector<std::string> scenes;
  std::vector<std::string> directDependencies;
  std::vector<std::string> allDependencies;
};

struct PackResult {
  std::filesystem::path dataFolder;
  // Sorted by name; the manifest bundle is apart.
  std::vector<PackedBundle> bundles;
  PackedBundle manifest;
  // The MD5 of the manifest asset's text: it names every bundle's hash, so it changes with any of them.
  std::string contentMd5;
  int version = 0;
  std::string appVer;
  // Lower-case module name → bundle name.
  std::map<std::string, std::string> luaModules;

  // Null when no bundle has that name.
  const PackedBundle* Find(const std::string& name) const;
};

struct PackOptions {
  std::filesystem::path sourceFolder;
  // Empty: <sourceFolder>/bundles.json.
  std::filesystem::path descriptionFile;
  std::filesystem::path dataFolder;
};

// `version`, when given, replaces the description's "version" (a changed copy of a content packed as
// its next version).
PackResult Pack(const PackOptions& options, std::optional<int> version = std::nullopt);

// The archive of the manifest bundle "AssetBundles" listing `records`, as Pack writes it (no offset). The
// records are taken as they are, so that tests can make the manifests no pack would.
std::vector<std::uint8_t> ManifestArchive(const std::vector<engine::bundle::ManifestRecord>& records);

}  // namespace bundlepack
