/*
 * Turns bundle indexes and manifests into JSON and back, and holds the extension table and path
 * rules that go with them. ParseIndex first tries ReadPackedIndex, a strict one-pass reader that
 * gives up at the first surprise; the text then goes through a full parse and
 * BundleIndex::FromJson, which can say what is wrong and where. Both readers of JSON documents run
 * CheckFormat before they look at other members and report bad content through Fail, as
 * ContentError. The manifest reader also puts bundle and dependency names through
 * CheckRelativePath. Nothing is kept between calls; the only moving state is the position inside a
 * PackedIndexReader.
 */
#include "engine/content/BundleFormat.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/core/JsonText.h"

namespace engine::bundle {
namespace {

using nlohmann::json;

// Keys are lower-case and include the dot, because AssetTypeForPath lower-cases the extension
// before comparing. The array size is written out, so a new row needs a new count: a count too
// high would leave empty rows, which AssetExtensions would list as stray spaces.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kExtensionTypes{{
    {".prefab", kTemplate}, {".scene", kSceneTemplate}, {".shader", kShader},   {".mat", kMaterial},
    {".png", kTexture2D},   {".jpg", kTexture2D},       {".jpeg", kTexture2D},  {".wav", kAudioClip},
    {".ogg", kAudioClip},   {".txt", kTextAsset},       {".bytes", kTextAsset}, {".json", kTextAsset},
    {".xml", kTextAsset},   {".lua", kTextAsset},       {".csv", kTextAsset},   {".proto", kTextAsset},
    {".html", kTextAsset},  {".htm", kTextAsset},       {".yaml", kTextAsset},  {".fnt", kTextAsset},
}};

// `at` is the slash-separated place in the document, with array positions counted from 0:
// "/assets/3/type" is the type of the fourth asset.
[[noreturn]] void Fail(const std::string& source, const std::string& at, const std::string& detail) {
  throw ContentError(source, at, detail);
}

// Uses find because operator[] on a const object must not be given a missing key. The result
// refers into `object`, which has to outlive it. `at` is the place the member itself would have,
// so the message points at what is missing.
const json& Member(const json& object, const char* key, const std::string& source, const std::string& at) {
  const auto found = object.find(key);
  if (found == object.end()) Fail(source, at, std::string("missing \"") + key + "\"");
  return *found;
}

// The type is tested first because get would otherwise throw the JSON library's own exception,
// which BundleArchive::OpenSource does not turn into a BundleOpenError when it parses an index.
std::string String(const json& value, const std::string& source, const std::string& at) {
  if (!value.is_string()) Fail(source, at, "expected a string, got " + value.dump());
  return value.get<std::string>();
}

// A bad element is reported by its own position: a number in third place of "/scenes" fails at
// "/scenes/2".
std::vector<std::string> Strings(const json& value, const std::string& source, const std::string& at) {
  if (!value.is_array()) Fail(source, at, "expected an array of strings, got " + value.dump());
  std::vector<std::string> strings;
  strings.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) strings.push_back(String(value[i], source, at + "/" + std::to_string(i)));
  return strings;
}

// Called first by both readers, so a document of another format is reported as that and not as
// some missing member. Once it returns, the document is known to be an object.
void CheckFormat(const json& document, const std::string& source) {
  if (!document.is_object()) Fail(source, "/", "expected an object, got " + document.dump());
  const json& format = Member(document, "format", source, "/format");
  // The integer test comes first: it refuses 1.0, and it keeps get from throwing on a string or
  // null.
  if (!format.is_number_integer() || format.get<int>() != kFormat)
    Fail(source, "/format",
         "format " + format.dump() + " is not " + std::to_string(kFormat) +
             " (packed by another version of bundle-pack)");
}

// Reads the packer's index text without building a JSON document: a cold open of many small bundles
// spent more on the document than on the archive. Every step answers false for anything it does not
// expect, and the caller then leaves the text to the full reading.
class PackedIndexReader {
 public:
  // Keeps pointers into `text`, as do the views String hands out, so the text must outlive both.
  explicit PackedIndexReader(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

  // A mismatch consumes nothing but white space. Loops rely on this: when Take(',') fails, the
  // closing bracket is still there for the next Take.
  bool Take(char c) {
    SkipSpace();
    if (m_at == m_end || *m_at != c) return false;
    ++m_at;
    return true;
  }

  bool AtEnd() {
    SkipSpace();
    return m_at == m_end;
  }

  // Plain printable ASCII only: escapes and multi-byte text need the full reader's decoding and checks.
  bool String(std::string_view& out) {
    // `out` is set only on success and excludes the quotes. After a failure the position is
    // somewhere inside the string, so the reader cannot be used to try something else.
    if (!Take('"')) return false;
    const char* start = m_at;
    for (; m_at != m_end; ++m_at) {
      const auto c = static_cast<unsigned char>(*m_at);
      if (c == '"') {
        out = std::string_view(start, static_cast<size_t>(m_at - start));
        ++m_at;
        return true;
      }
      if (c < 0x20 || c == '\\' || c >= 0x80) return false;
    }
    // The text ended before the closing quote.
    return false;
  }

  // Copies the characters, since the index outlives the text it is read from.
  bool String(std::string& out) {
    std::string_view text;
    if (!String(text)) return false;
    out.assign(text);
    return true;
  }

  bool Key(std::string_view& key) { return String(key) && Take(':'); }

  // The whole number token must be the digit 1: "1.0", "01" or "1e0" are for the full reader to judge.
  bool FormatOne() {
    SkipSpace();
    const char* start = m_at;
    while (m_at != m_end && (std::isdigit(static_cast<unsigned char>(*m_at)) || *m_at == '.' || *m_at == '-' ||
                             *m_at == '+' || *m_at == 'e' || *m_at == 'E'))
      ++m_at;
    // The digit stands here independently of kFormat. If kFormat changes, this must change with
    // it, or text of the old format would pass here without ever reaching CheckFormat.
    return std::string_view(start, static_cast<size_t>(m_at - start)) == "1";
  }

  // `item` reads one element; an empty array is fine.
  template <class Item>
  bool Array(Item&& item) {
    if (!Take('[')) return false;
    // Tested before the loop, which demands an item first. After a comma an item is demanded
    // again, so a trailing comma as in ["a",] is refused.
    if (Take(']')) return true;
    do {
      if (!item()) return false;
    } while (Take(','));
    return Take(']');
  }

 private:
  void SkipSpace() {
    while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r')) ++m_at;
  }

  // Moves only forward and never passes m_end; each read of a character is preceded by a
  // comparison with m_end.
  const char* m_at;
  const char* m_end;
};

// Accepts "path" and "type" once each, in either order. A repeated key fails its `!has` test and
// falls into the last branch together with unknown keys.
bool ReadPackedAsset(PackedIndexReader& reader, IndexAsset& asset) {
  if (!reader.Take('{')) return false;
  bool hasPath = false, hasType = false;
  do {
    std::string_view key;
    if (!reader.Key(key)) return false;
    if (key == "path" && !hasPath) {
      if (!reader.String(asset.path)) return false;
      hasPath = true;
    } else if (key == "type" && !hasType) {
      if (!reader.String(asset.type)) return false;
      hasType = true;
    } else {
      return false;
    }
  } while (reader.Take(','));
  return hasPath && hasType && reader.Take('}');
}

}  // namespace

std::optional<BundleIndex> ReadPackedIndex(std::string_view text) {
  PackedIndexReader reader(text);
  BundleIndex index;
  // One bit per key, so that 1 + 2 + 4 + 8 + 16 = 31 means all five were seen.
  enum : unsigned { kFormatKey = 1, kName = 2, kMainAsset = 4, kAssets = 8, kScenes = 16, kAll = 31 };
  unsigned seen = 0;
  if (!reader.Take('{')) return std::nullopt;
  do {
    std::string_view key;
    if (!reader.Key(key)) return std::nullopt;
    unsigned bit = 0;
    bool read = false;
    if (key == "format") {
      bit = kFormatKey;
      read = reader.FormatOne();
    } else if (key == "name") {
      bit = kName;
      read = reader.String(index.name);
    } else if (key == "mainAsset") {
      bit = kMainAsset;
      read = reader.String(index.mainAsset);
    } else if (key == "assets") {
      bit = kAssets;
      // The element is appended before it is read. A failed read leaves it half filled, which does
      // no harm because the whole index is then dropped.
      read = reader.Array([&] { return ReadPackedAsset(reader, index.assets.emplace_back()); });
    } else if (key == "scenes") {
      bit = kScenes;
      read = reader.Array([&] { return reader.String(index.scenePaths.emplace_back()); });
    }
    // A key seen twice is the full reader's to settle.
    if (!read || (seen & bit) != 0) return std::nullopt;
    seen |= bit;
  } while (reader.Take(','));
  // An index without "scenes" arrives here with `seen` at 15 and is left to FromJson, which names
  // the missing key. AtEnd refuses text after the closing brace.
  if (!reader.Take('}') || !reader.AtEnd() || seen != kAll) return std::nullopt;
  return index;
}

BundleIndex ParseIndex(std::string_view text, const std::string& source) {
  // nullopt is no error here, only a reason to take the slower way. `source` is needed only there,
  // since the fast reader reports nothing.
  if (std::optional<BundleIndex> packed = ReadPackedIndex(text)) return std::move(*packed);
  return BundleIndex::FromJson(ParseJsonText(text), source);
}

// Writes all five keys even when they hold nothing, because both readers require them. The JSON
// library sorts object keys, so "assets" comes out before "format"; the readers accept any order.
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

// directDependencies is stored under the shorter key "dependencies", which ManifestFromJson reads
// back.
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
    // Every name here becomes a file under the bundle folders and an address on the update server.
    // Quoted as JSON: a name that is refused may hold a line break.
    if (const std::string why = CheckRelativePath(record.name); !why.empty())
      Fail(source, at + "/name",
           "the bundle name " + json(record.name).dump() + " could leave the bundle folder: " + why);
    // Both lists are checked before the record is kept, and one bad name fails the whole manifest.
    for (const auto* list : {&record.directDependencies, &record.allDependencies})
      for (const std::string& dependency : *list)
        if (const std::string why = CheckRelativePath(dependency); !why.empty())
          Fail(source, at,
               "the bundle " + json(record.name).dump() + " depends on " + json(dependency).dump() +
                   ", a name that could leave the bundle folder: " + why);
    records.push_back(std::move(record));
  }
  return records;
}

std::string_view AssetTypeForPath(std::string_view path) {
  // Looks at the last part only, so a dot in a folder name ("v1.2/readme") is not taken for an
  // extension.
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  // A name that starts with its only dot, such as ".png", has no extension. "ui/BG.PNG" has its
  // dot at 2, gives ".png" and becomes a Texture2D.
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string extension = LowerAscii(name.substr(dot));
  for (const auto& [known, type] : kExtensionTypes)
    if (known == extension) return type;
  return {};
}

std::string AssetExtensions() {
  std::string list;
  for (const auto& [extension, type] : kExtensionTypes) {
    if (!list.empty()) list += ' ';
    list += extension;
  }
  return list;
}

// Changes A to Z only, whatever the locale, and leaves the bytes of multi-byte characters alone.
// Archive look-ups of scenes depend on it matching the stored lower-case paths.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The result is a view into `path`, and is empty when the path ends in a slash.
std::string_view FileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Drops one extension only: "a.b.png" gives "a.b", while ".png" keeps its whole name. The view
// points into `path`.
std::string_view AssetObjectName(std::string_view path) {
  const std::string_view name = FileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string CheckRelativePath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\\') != std::string_view::npos) return "backslashes are not allowed";
  // Stands before the control character test, which would also catch NUL but with a less exact
  // message.
  if (path.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
  // A line break or a terminal escape in a name would forge log lines and lists that hold one name a line.
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control characters are not allowed";
  // The loop would refuse a leading slash too, as an empty first part; this test gives the clearer
  // reason.
  if (path.starts_with('/')) return "absolute paths are not allowed";
  // Takes one part per round. "ui/" yields "ui" and then an empty rest, which is refused, so a
  // trailing slash fails just as "ui//bg" does. Only whole parts are compared with the dots, so
  // "..a" passes.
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
