// What an asset bundle holds and how its pieces are named: the one place that both the reader
// (AssetBundle) and the packer (tools/bundle-pack) take the layout from, so they cannot drift apart.
//
// A bundle is a zip archive, optionally behind a byte offset. Its first entry is the index
// ("@index.json"); the assets follow under their full lower-case paths with extension:
//   { "format": 1, "name": "ui/login", "mainAsset": "ui/login/login.prefab",
//     "assets": [ { "path": "ui/login/bg.png", "type": "Texture2D" }, ... ],
//     "scenes": [ "Scenes/Login.scene" ] }
// "assets" is in the bundle's fixed order (sorted by path). A scene bundle lists only "scenes", by
// their authored paths (case kept, since a scene is loaded by its name), stored under the lower-case
// path. The manifest bundle "AssetBundles" holds one asset, the manifest (see ManifestRecord).
// Pure functions and constants; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {
class Texture2D;
}

namespace engine::bundle {

inline constexpr int kFormat = 1;
// '@' cannot start an asset path (the packer refuses it), so the index never collides with an asset.
inline constexpr std::string_view kIndexEntry = "@index.json";
inline constexpr std::string_view kManifestBundleName = "AssetBundles";
// Loaded by the name "AssetBundleManifest": a file-name match, like every short asset name.
inline constexpr std::string_view kManifestAssetPath = "assetbundlemanifest.manifest";

// Asset type names, as the asset classes' AssetTypeName spell them.
inline constexpr std::string_view kTextAsset = "TextAsset";
inline constexpr std::string_view kTemplate = "Template";
inline constexpr std::string_view kSceneTemplate = "SceneTemplate";
inline constexpr std::string_view kShader = "Shader";
inline constexpr std::string_view kMaterial = "Material";
inline constexpr std::string_view kTexture2D = "Texture2D";
inline constexpr std::string_view kAudioClip = "AudioClip";
inline constexpr std::string_view kManifest = "AssetBundleManifest";

// The type name a typed load filters by: the class's AssetTypeName; "" (any type) for a class without one.
template <class T>
constexpr std::string_view TypeNameOf() {
  if constexpr (requires { T::AssetTypeName; })
    return T::AssetTypeName;
  else
    return {};
}

struct IndexAsset {
  std::string path;
  std::string type;
};

struct BundleIndex {
  std::string name;
  // "" when the bundle has none.
  std::string mainAsset;
  std::vector<IndexAsset> assets;
  std::vector<std::string> scenePaths;

  nlohmann::json ToJson() const;
  // Throws ContentError naming `source` and the offending entry.
  static BundleIndex FromJson(const nlohmann::json& document, const std::string& source);
};

// The index from the bytes of its entry. Throws JsonTextError for text that is no JSON document (see
// ParseJsonText) and ContentError (as FromJson) for JSON that is no index.
BundleIndex ParseIndex(std::string_view text, const std::string& source);
// The fast path of ParseIndex: reads the index as the packer writes it, straight into a BundleIndex,
// and answers nullopt for anything it is not sure of (escapes, non-ASCII text, unknown or repeated
// keys, anything malformed), which ParseIndex then leaves to the full JSON reading. Whatever it does
// answer is what FromJson would make of the same text.
std::optional<BundleIndex> ReadPackedIndex(std::string_view text);

// One bundle of the manifest. Dependencies are sorted by name; `allDependencies` lists every bundle
// reachable through direct dependencies, each after its own dependencies (depth first, in name
// order), so opening them in this order opens what a bundle needs before the bundle itself.
struct ManifestRecord {
  std::string name;
  // MD5 of the bundle's archive bytes (the offset's padding not included), lower-case hex.
  std::string hash;
  std::vector<std::string> directDependencies;
  std::vector<std::string> allDependencies;
};

nlohmann::json ManifestToJson(const std::vector<ManifestRecord>& records);
// Throws ContentError naming `source` and the record, also for a bundle or dependency name that fails
// CheckRelativePath.
std::vector<ManifestRecord> ManifestFromJson(const nlohmann::json& document, const std::string& source);

// The asset type a content file becomes, by its last extension (".prefab" → "Template"); "" for an
// extension that names no asset kind.
std::string_view AssetTypeForPath(std::string_view path);
// Every extension AssetTypeForPath knows, space-separated, for messages that list them.
std::string AssetExtensions();

std::string LowerAscii(std::string_view text);
// The last path part.
std::string_view FileName(std::string_view path);
// The last path part without its last extension: what an asset is called ("bg.png" → "bg").
std::string_view AssetObjectName(std::string_view path);
// Empty for a relative path with "/" separators and no empty, "." or ".." parts, no backslash, no
// colon and no control character; otherwise why not. The one rule that keeps every name from scripts,
// content and servers inside the folder it is joined to (the framework's ContainedPath is its face).
std::string CheckRelativePath(std::string_view path);

}  // namespace engine::bundle
