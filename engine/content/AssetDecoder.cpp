/*
 * Turns the raw bytes of one asset into an engine object, picking the decoder by the asset's type
 * name. Shaders, materials, meshes and cube maps are parsed as JSON and read through a JsonReader,
 * which refuses unknown keys and wrong kinds with a ContentError naming the source and the place
 * in the document. Templates and scenes go to TemplateLoader, which like the material decoder gets
 * the resolver for references to other assets. For audio only the headers and page or chunk
 * structure are read, to find channels, rate and length; no sound is decoded. The audio readers
 * report failure in the error field of their result, and DecodeAudio turns that into a
 * ContentError.
 */
#include "engine/content/AssetDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/AssetBundleManifest.h"
#include "engine/content/Assets.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/content/Cubemap.h"
#include "engine/content/JsonPath.h"
#include "engine/content/Mesh.h"
#include "engine/content/Template.h"
#include "engine/content/Texture2D.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

// A view of the bytes, not a copy: the vector must outlive it and stay unchanged meanwhile.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Turns a parser error into a ContentError so that callers see one kind of failure. The path is
// empty because text that does not parse has no place in a document to point at.
json ParseJson(const std::vector<std::uint8_t>& bytes, const std::string& source) {
  try {
    return ParseJsonText(AsText(bytes));
  } catch (const JsonTextError& e) {
    throw ContentError(source, "", std::string("invalid JSON: ") + e.what());
  }
}

// A JSON object with a closed set of keys; a misspelt key is an error rather than a silent default.
class JsonReader {
 public:
  // Keeps a reference to the source name, so the string must outlive the reader. The decoders here
  // make the reader as a local beside their own source parameter, which does.
  explicit JsonReader(const std::string& source) : m_source(source) {}

  // Never returns, which the readers below rely on: code after a failed check may assume that the
  // check held.
  [[noreturn]] void Fail(const std::string& at, const std::string& detail) const {
    throw ContentError(m_source, at, detail);
  }

  // Checks only that no key is foreign; whether a required key is there is left to the caller. The
  // error points at the unknown key itself and lists the accepted ones.
  void CheckObject(const json& value, const std::string& at, std::initializer_list<std::string_view> keys) const {
    if (!value.is_object()) Fail(at, "expected an object, got " + value.dump());
    for (const auto& item : value.items()) {
      bool known = false;
      for (std::string_view key : keys) known = known || item.key() == key;
      if (known) continue;
      std::string choices;
      for (std::string_view key : keys) choices += (choices.empty() ? "" : ", ") + std::string(key);
      Fail(Key(at, item.key()), "unknown key (expected " + choices + ")");
    }
  }

  std::string String(const json& value, const std::string& at) const {
    if (!value.is_string()) Fail(at, "expected a string, got " + value.dump());
    return value.get<std::string>();
  }

  // Accepts only JSON integers within the range of int. 3000000000 is too large and 2.0 is a
  // floating-point value to the parser, so both are refused rather than narrowed or rounded.
  int Integer(const json& value, const std::string& at) const {
    bool fits = false;
    // Unsigned values are tested as unsigned first: one above the range of int64 would otherwise
    // turn negative in the conversion and might pass the check below.
    if (value.is_number_unsigned()) {
      fits = value.get<std::uint64_t>() <= INT32_MAX;
    } else if (value.is_number_integer()) {
      const auto number = value.get<std::int64_t>();
      fits = number >= INT32_MIN && number <= INT32_MAX;
    }
    if (!fits) Fail(at, "expected a whole number, got " + value.dump());
    return static_cast<int>(value.get<std::int64_t>());
  }

  float Number(const json& value, const std::string& at) const {
    if (!value.is_number()) Fail(at, "expected a number, got " + value.dump());
    return value.get<float>();
  }

  // Between `min` and `max` numbers.
  std::vector<float> Numbers(const json& value, const std::string& at, size_t min, size_t max) const {
    // The bounds are inclusive, so equal ones demand an exact length: 3, 3 takes exactly three
    // numbers. Callers index the result up to min without looking at its size again.
    if (!value.is_array() || value.size() < min || value.size() > max)
      Fail(at, "expected an array of " + std::to_string(min) + " to " + std::to_string(max) + " numbers, got " +
                   value.dump());
    std::vector<float> numbers;
    for (size_t i = 0; i < value.size(); ++i) numbers.push_back(Number(value[i], at + "/" + std::to_string(i)));
    return numbers;
  }

  // The decoders write the document's root as "/", but in a JSON pointer that means a member with
  // an empty name; the root is the empty pointer, hence the swap before the key is added.
  static std::string Key(const std::string& at, std::string_view key) {
    return JsonPath::FromPointer(at == "/" ? "" : at).Key(key).ToString();
  }

 private:
  const std::string& m_source;
};

// A bare name is a float: what the files without kinds meant by one.
ShaderProperty ShaderPropertyOf(const json& entry, const std::string& at, const JsonReader& reader) {
  // For a bare string only the name is set and the type stays at the default of ShaderProperty.
  // The object form must give both name and type.
  ShaderProperty property;
  if (entry.is_string()) {
    property.name = entry.get<std::string>();
  } else {
    if (!entry.is_object()) reader.Fail(at, "expected a name or an object with a name and a type, got " + entry.dump());
    reader.CheckObject(entry, at, {"name", "type"});
    const auto name = entry.find("name");
    if (name == entry.end()) reader.Fail(at + "/name", "missing (the name materials set the property by)");
    property.name = reader.String(*name, at + "/name");
    const auto type = entry.find("type");
    if (type == entry.end()) reader.Fail(at + "/type", "missing (color, vector, float, range or texture)");
    const std::string kind = reader.String(*type, at + "/type");
    bool known = false;
    for (const ShaderPropertyType candidate :
         {ShaderPropertyType::Color, ShaderPropertyType::Vector, ShaderPropertyType::Float, ShaderPropertyType::Range,
          ShaderPropertyType::Texture})
      if (ShaderPropertyTypeName(candidate) == kind) {
        property.type = candidate;
        known = true;
      }
    if (!known)
      reader.Fail(at + "/type", "unknown type \"" + kind + "\" (expected color, vector, float, range or texture)");
  }
  // Placed after both branches so that an empty name is refused in the bare form and in the object
  // form alike.
  if (property.name.empty()) reader.Fail(at, "a property needs a name, got an empty one");
  return property;
}

std::shared_ptr<Shader> DecodeShader(const std::vector<std::uint8_t>& bytes, const std::string& source) {
  const json document = ParseJson(bytes, source);
  const JsonReader reader(source);
  reader.CheckObject(document, "/", {"name", "properties", "renderQueue"});
  const auto name = document.find("name");
  if (name == document.end()) reader.Fail("/name", "missing (the name materials use for the shader)");
  std::vector<ShaderProperty> properties;
  if (const auto list = document.find("properties"); list != document.end()) {
    if (!list->is_array()) reader.Fail("/properties", "expected an array of properties, got " + list->dump());
    std::map<std::string, size_t, std::less<>> declared;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string at = "/properties/" + std::to_string(i);
      properties.push_back(ShaderPropertyOf((*list)[i], at, reader));
      // Maps each name to the index that declared it first. try_emplace leaves an existing entry
      // alone, so for a name at 0 and again at 2 the error is raised at /properties/2 and still
      // points back to /properties/0.
      const auto [first, added] = declared.try_emplace(properties.back().name, i);
      if (!added)
        reader.Fail(at, "the property \"" + first->first + "\" is declared twice (first at /properties/" +
                            std::to_string(first->second) + ")");
    }
  }
  int renderQueue = Shader::kDefaultRenderQueue;
  if (const auto queue = document.find("renderQueue"); queue != document.end())
    renderQueue = reader.Integer(*queue, "/renderQueue");
  return std::make_shared<Shader>(reader.String(*name, "/name"), std::move(properties), renderQueue);
}

// A mesh (".mesh"): every stream but "vertices" may be left out; one that is given has an entry per
// vertex. Bone weights are [bone, weight] x 4 a vertex; bind poses 16 numbers each, column by column.
//   { "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "uv": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2],
//     "boneWeights": [[0, 1, 0, 0, 0, 0, 0, 0], ...], "bindposes": [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]] }
std::shared_ptr<Mesh> DecodeMesh(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                 const std::string& source) {
  const json document = ParseJson(bytes, source);
  const JsonReader reader(source);
  reader.CheckObject(document, "/", {"vertices", "normals", "uv", "colors", "triangles", "boneWeights", "bindposes"});
  auto mesh = std::make_shared<Mesh>(std::string(bundle::AssetObjectName(path)));
  // Finds one stream and checks its length before anything indexes into it. SIZE_MAX as the
  // expected length means any length will do. The result points into the parsed document, so it is
  // valid only while that lives, and it is null only for an optional stream that is left out.
  auto list = [&](const char* key, size_t expected, bool required) -> const json* {
    const auto found = document.find(key);
    const std::string at = std::string("/") + key;
    if (found == document.end()) {
      if (required) reader.Fail(at, "missing (the mesh's vertex positions)");
      return nullptr;
    }
    if (!found->is_array()) reader.Fail(at, "expected an array, got " + found->dump());
    if (expected != SIZE_MAX && found->size() != expected)
      reader.Fail(
          at, "expected one entry a vertex (" + std::to_string(expected) + "), got " + std::to_string(found->size()));
    return &*found;
  };
  auto entry = [](const char* key, size_t i) { return std::string("/") + key + "/" + std::to_string(i); };
  // The dereference cannot meet a null: with required set, a missing stream throws. An empty array
  // is accepted and gives a mesh with no vertices, for which the optional streams must be empty
  // too and any triangle index is refused.
  const json& vertices = *list("vertices", SIZE_MAX, true);
  const size_t count = vertices.size();
  for (size_t i = 0; i < count; ++i) {
    const auto v = reader.Numbers(vertices[i], entry("vertices", i), 3, 3);
    mesh->vertices.push_back(Vector3(v[0], v[1], v[2]));
  }
  if (const json* normals = list("normals", count, false))
    for (size_t i = 0; i < count; ++i) {
      const auto v = reader.Numbers((*normals)[i], entry("normals", i), 3, 3);
      mesh->normals.push_back(Vector3(v[0], v[1], v[2]));
    }
  if (const json* uv = list("uv", count, false))
    for (size_t i = 0; i < count; ++i) {
      const auto v = reader.Numbers((*uv)[i], entry("uv", i), 2, 2);
      mesh->uv.push_back(Vector2(v[0], v[1]));
    }
  if (const json* colors = list("colors", count, false))
    for (size_t i = 0; i < count; ++i) {
      const auto v = reader.Numbers((*colors)[i], entry("colors", i), 3, 4);
      // Alpha may be left out and is then 1, so [1, 0, 0] becomes opaque red.
      mesh->colors.push_back(Color(v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f));
    }
  // Has to be read before the bone weights, whose bone numbers are checked against the number of
  // poses. A pose count is independent of the vertex count, so no length is expected here.
  if (const json* poses = list("bindposes", SIZE_MAX, false))
    for (size_t i = 0; i < poses->size(); ++i) {
      const auto v = reader.Numbers((*poses)[i], entry("bindposes", i), 16, 16);
      Matrix4x4 pose;
      for (int k = 0; k < 16; ++k) pose[k] = v[static_cast<size_t>(k)];
      mesh->bindposes.push_back(pose);
    }
  // Without bind poses one bone is still assumed, so weights may name bone 0 and nothing else.
  // With two poses the valid bones are 0 and 1.
  const size_t bones = std::max<size_t>(mesh->bindposes.size(), 1);
  if (const json* weights = list("boneWeights", count, false))
    for (size_t i = 0; i < count; ++i) {
      const auto v = reader.Numbers((*weights)[i], entry("boneWeights", i), 8, 8);
      BoneWeight weight;
      for (size_t k = 0; k < 4; ++k) {
        const float bone = v[k * 2];
        // Bone numbers share an array with the weights and so arrive as floats. The range tests
        // come first because converting a float that int cannot hold is undefined; the last test
        // then refuses fractions, as 1.5 becomes 1 and no longer matches.
        if (bone < 0 || bone >= static_cast<float>(bones) || bone != static_cast<float>(static_cast<int>(bone)))
          reader.Fail(entry("boneWeights", i), "bone " + json(bone).dump() + " is no bone of the " +
                                                   std::to_string(bones) + " its bind poses give");
        weight.boneIndex[k] = static_cast<int>(bone);
        // Pairs lie side by side: for k = 1 the bone is v[2] and its weight v[3]. The weights are
        // stored as given; they are neither normalised nor checked to add up to 1.
        weight.weight[k] = v[k * 2 + 1];
      }
      mesh->boneWeights.push_back(weight);
    }
  if (const json* triangles = list("triangles", SIZE_MAX, false)) {
    // With the count a multiple of three, each group of three entries is one whole triangle; 7
    // indices would leave one over. An empty list passes.
    if (triangles->size() % 3 != 0) reader.Fail("/triangles", "expected three indices a triangle");
    for (size_t i = 0; i < triangles->size(); ++i) {
      const int index = reader.Integer((*triangles)[i], entry("triangles", i));
      // The sign is tested before the cast, since a negative index would become a huge size_t and
      // the error should rest on the number as written. With 3 vertices the valid indices are 0 to
      // 2.
      if (index < 0 || static_cast<size_t>(index) >= count)
        reader.Fail(entry("triangles", i),
                    "index " + std::to_string(index) + " is no vertex of the " + std::to_string(count));
      mesh->triangles.push_back(index);
    }
  }
  // Comes after the vertices are filled in, because bounds worked out earlier would not cover
  // them.
  mesh->RecalculateBounds();
  return mesh;
}

// A cube map (".cubemap"): the headless engine keeps its face size only, { "faceSize": 256 }.
std::shared_ptr<Cubemap> DecodeCubemap(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                       const std::string& source) {
  const json document = ParseJson(bytes, source);
  const JsonReader reader(source);
  reader.CheckObject(document, "/", {"faceSize"});
  const auto size = document.find("faceSize");
  if (size == document.end()) reader.Fail("/faceSize", "missing (the size of each face in pixels)");
  const int faceSize = reader.Integer(*size, "/faceSize");
  if (faceSize < 1 || faceSize > 16384) reader.Fail("/faceSize", "expected 1 to 16384 pixels, got " + size->dump());
  return std::make_shared<Cubemap>(std::string(bundle::AssetObjectName(path)), faceSize);
}

// Reads {"asset": path} and loads the texture through the resolver. Failures are reported at the
// field in the referring material, not only in the texture, so the message shows which reference
// is broken.
std::shared_ptr<Texture2D> ResolveTexture(const json& value, const std::string& at, const JsonReader& reader,
                                          AssetResolver* resolver) {
  // An explicit null is a valid value: the caller then sets the property with a null texture
  // instead of leaving it out.
  if (value.is_null()) return nullptr;
  reader.CheckObject(value, at, {"asset"});
  const std::string assetAt = at + "/asset";
  const auto asset = value.find("asset");
  if (asset == value.end()) reader.Fail(assetAt, "missing (the texture's path)");
  const std::string texturePath = reader.String(*asset, assetAt);
  // Checked only once a texture is really named, so a material without texture references decodes
  // with no resolver at all.
  if (!resolver) reader.Fail(assetAt, "cannot load the asset \"" + texturePath + "\": there is no asset resolver here");
  std::shared_ptr<Object> resolved;
  try {
    resolved = resolver->Resolve(texturePath, bundle::kTexture2D);
  } catch (const std::exception& e) {
    // Wraps whatever the load threw, keeping its text, so a failure deep in the texture surfaces
    // as an error of this material.
    reader.Fail(assetAt, "the asset \"" + texturePath + "\" could not be loaded: " + e.what());
  }
  // A resolver may hand back an object that has been marked dead, for example one whose bundle was
  // unloaded along with its assets; that counts as not found.
  if (!resolved || !resolved->IsAlive()) reader.Fail(assetAt, "no asset \"" + texturePath + "\" of type Texture2D");
  auto texture = std::dynamic_pointer_cast<Texture2D>(resolved);
  if (!texture) reader.Fail(assetAt, "the asset \"" + texturePath + "\" is not a Texture2D");
  return texture;
}

std::shared_ptr<Material> DecodeMaterial(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                         const std::string& source, AssetResolver* resolver) {
  const json document = ParseJson(bytes, source);
  const JsonReader reader(source);
  reader.CheckObject(document, "/", {"shader", "renderQueue", "keywords", "floats", "colors", "vectors", "textures"});
  const auto shader = document.find("shader");
  if (shader == document.end()) reader.Fail("/shader", "missing (the shader's name)");
  // The shader is passed on by name only. Nothing here looks it up or compares the property blocks
  // below with the properties it declares.
  auto material =
      std::make_shared<Material>(std::string(bundle::AssetObjectName(path)), reader.String(*shader, "/shader"));
  if (const auto queue = document.find("renderQueue"); queue != document.end())
    material->SetRenderQueue(reader.Integer(*queue, "/renderQueue"));
  if (const auto keywords = document.find("keywords"); keywords != document.end()) {
    if (!keywords->is_array()) reader.Fail("/keywords", "expected an array of keywords, got " + keywords->dump());
    for (size_t i = 0; i < keywords->size(); ++i)
      material->EnableKeyword(reader.String((*keywords)[i], "/keywords/" + std::to_string(i)));
  }
  // Each property block maps names to values of one kind.
  auto each = [&](const char* block, auto&& read) {
    const auto found = document.find(block);
    if (found == document.end()) return;
    const std::string at = std::string("/") + block;
    if (!found->is_object()) reader.Fail(at, "expected an object of properties, got " + found->dump());
    for (const auto& item : found->items()) read(item.key(), item.value(), JsonReader::Key(at, item.key()));
  };
  each("floats", [&](const std::string& name, const json& value, const std::string& at) {
    material->SetFloat(name, reader.Number(value, at));
  });
  each("colors", [&](const std::string& name, const json& value, const std::string& at) {
    const std::vector<float> c = reader.Numbers(value, at, 3, 4);
    material->SetColor(name, Color(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.0f));
  });
  each("vectors", [&](const std::string& name, const json& value, const std::string& at) {
    std::vector<float> v = reader.Numbers(value, at, 2, 4);
    // Missing components become 0: [2, 3] is stored as (2, 3, 0, 0). Without the padding the line
    // below would read past the end for two or three numbers.
    v.resize(4, 0.0f);
    material->SetVector(name, Vector4(v[0], v[1], v[2], v[3]));
  });
  each("textures", [&](const std::string& name, const json& value, const std::string& at) {
    material->SetTexture(name, ResolveTexture(value, at, reader, resolver));
  });
  return material;
}

std::shared_ptr<Texture2D> DecodeTexture(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                         const std::string& source) {
  // The 1 by 1 size is a placeholder to have an object to load into. The name is set separately
  // afterwards, as this constructor takes only a size.
  auto texture = std::make_shared<Texture2D>(1, 1);
  if (!texture->LoadImage(bytes)) throw ContentError(source, "", "not a texture: " + Texture2D::LastDecodeError());
  texture->SetName(std::string(bundle::AssetObjectName(path)));
  return texture;
}

// Little-endian: the bytes 44 AC 00 00 in hex give 0xAC44, which is 44100. Each byte is widened to
// unsigned before the shift, as a plain byte would become a signed int and a shift by 24 could
// reach its sign bit. The caller must make sure that four bytes are there.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Checks the length first, so it may be asked about any offset near or past the end and simply
// answers false. The readers lean on that for short files.
bool HasTag(const std::vector<std::uint8_t>& bytes, size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

// Walks the chunks from byte 12, after the RIFF header and the WAVE tag, and stops at the first
// data chunk. On failure the channels and rate may be filled in already, so a caller has to look
// at error before using them.
AudioFileInfo ReadWav(const std::vector<std::uint8_t>& bytes) {
  AudioFileInfo info;
  if (!HasTag(bytes, 8, "WAVE")) {
    info.error = "a RIFF file that is not WAVE";
    return info;
  }
  int blockAlign = 0;
  bool haveFormat = false;
  // Eight bytes are the chunk's tag and size; fewer than that at the end hold no further chunk and
  // end the walk. Chunks other than the format and the data are stepped over by their size.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = ReadU32(bytes, at + 4);
    const size_t body = at + 8;
    if (HasTag(bytes, at, "fmt ")) {
      // Both tests are needed: the first refuses a chunk that declares too little, the second a
      // file that ends before the 16 bytes read below.
      if (size < 16 || body + 16 > bytes.size()) {
        info.error = "the WAV format chunk is cut short";
        return info;
      }
      const std::uint16_t format = ReadU16(bytes, body);
      // 1 integer PCM, 3 float PCM, 0xFFFE the extensible header around either.
      if (format != 1 && format != 3 && format != 0xFFFE) {
        info.error = "WAV sample format " + std::to_string(format) + " is not PCM";
        return info;
      }
      info.channels = ReadU16(bytes, body + 2);
      info.frequency = static_cast<int>(ReadU32(bytes, body + 4));
      blockAlign = ReadU16(bytes, body + 12);
      // A rate too large for int comes out negative and is refused here with the zeros. The frame
      // size must not be zero because the sample count is divided by it.
      haveFormat = info.channels > 0 && info.frequency > 0 && blockAlign > 0;
      if (!haveFormat) {
        info.error = "the WAV format chunk has no channels, rate or frame size";
        return info;
      }
    } else if (HasTag(bytes, at, "data")) {
      // The length in samples needs the frame size from the format chunk, so the order of the two
      // matters.
      if (!haveFormat) {
        info.error = "the WAV data chunk comes before its format chunk";
        return info;
      }
      if (body + size > bytes.size()) {
        info.error = "the WAV data chunk is cut short (" + std::to_string(bytes.size() - body) + " of " +
                     std::to_string(size) + " bytes): the file is truncated";
        return info;
      }
      // Counts frames, one sample for every channel: with 2 channels of 16 bits a frame is 4
      // bytes, so 176400 bytes are 44100 samples. An incomplete last frame is dropped by the
      // division.
      info.samples = size / static_cast<std::uint32_t>(blockAlign);
      return info;
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1u);
  }
  info.error = haveFormat ? "the WAV file has no data chunk" : "the WAV file has no format chunk";
  return info;
}

AudioFileInfo ReadOgg(const std::vector<std::uint8_t>& bytes) {
  AudioFileInfo info;
  constexpr size_t kPageHeader = 27;
  if (bytes.size() < kPageHeader) {
    info.error = "the Ogg file is shorter than one page header";
    return info;
  }
  // Byte 26 counts the entries of the segment table, one byte each, which sits between the fixed
  // header and the packet. With one segment the packet starts at byte 28.
  const size_t segments = bytes[26];
  const size_t packet = kPageHeader + segments;
  // The identification header: packet type 1, "vorbis", version, channels, rate.
  if (packet + 16 > bytes.size() || bytes[packet] != 1 || !HasTag(bytes, packet + 1, "vorbis")) {
    info.error = "an Ogg file that does not start with a Vorbis identification header";
    return info;
  }
  info.channels = bytes[packet + 11];
  info.frequency = static_cast<int>(ReadU32(bytes, packet + 12));
  if (info.channels <= 0 || info.frequency <= 0) {
    info.error = "the Vorbis header has no channels or rate";
    return info;
  }
  // Pages carry their stream's serial number. Comparing it with the first page's keeps pages of
  // other streams in the file from giving the length.
  const std::uint32_t serial = ReadU32(bytes, 14);
  // The length is the granule position (samples so far) of the stream's last page that has one.
  for (size_t at = bytes.size() - kPageHeader + 1; at-- > 0;) {
    if (!HasTag(bytes, at, "OggS") || ReadU32(bytes, at + 14) != serial) continue;
    const std::uint64_t granule =
        static_cast<std::uint64_t>(ReadU32(bytes, at + 6)) | static_cast<std::uint64_t>(ReadU32(bytes, at + 10)) << 32;
    // All bits set means that no packet ends on this page, so it has no position and the search
    // goes on to an earlier one.
    if (granule == std::numeric_limits<std::uint64_t>::max()) continue;
    info.samples = static_cast<std::int64_t>(granule);
    return info;
  }
  info.error = "the Ogg stream has no page with a sample position";
  return info;
}

std::shared_ptr<AudioClip> DecodeAudio(std::string_view path, const std::vector<std::uint8_t>& bytes,
                                       const std::string& source) {
  const AudioFileInfo info = ReadAudioFileInfo(bytes);
  if (!info.error.empty()) throw ContentError(source, "", "not an audio clip: " + info.error);
  return std::make_shared<AudioClip>(std::string(bundle::AssetObjectName(path)), info.channels, info.frequency,
                                     info.samples);
}

}  // namespace

// Tells the formats apart by their first four bytes, not by a file extension. It does not throw
// for bad content: an empty or unknown file comes back with error set.
AudioFileInfo ReadAudioFileInfo(const std::vector<std::uint8_t>& bytes) {
  if (HasTag(bytes, 0, "RIFF")) return ReadWav(bytes);
  if (HasTag(bytes, 0, "OggS")) return ReadOgg(bytes);
  AudioFileInfo info;
  info.error = "neither a WAV nor an Ogg file";
  return info;
}

// Takes the bytes by value so that a text asset can keep them without a copy; the other decoders
// only read them during the call. A type that matches none of the names ends in a ContentError, so
// a new asset type needs its own branch here.
std::shared_ptr<Object> DecodeAsset(std::string_view type, std::string_view path, std::vector<std::uint8_t> bytes,
                                    const std::string& sourceName, AssetResolver* resolver) {
  if (type == bundle::kTextAsset)
    return std::make_shared<TextAsset>(std::string(bundle::AssetObjectName(path)), std::move(bytes));
  if (type == bundle::kTemplate) return TemplateLoader(resolver).LoadTemplate(AsText(bytes), sourceName);
  if (type == bundle::kSceneTemplate) return TemplateLoader(resolver).LoadScene(AsText(bytes), sourceName);
  if (type == bundle::kShader) return DecodeShader(bytes, sourceName);
  if (type == bundle::kMaterial) return DecodeMaterial(path, bytes, sourceName, resolver);
  if (type == bundle::kTexture2D) return DecodeTexture(path, bytes, sourceName);
  if (type == bundle::kMesh) return DecodeMesh(path, bytes, sourceName);
  if (type == bundle::kCubemap) return DecodeCubemap(path, bytes, sourceName);
  if (type == bundle::kAudioClip) return DecodeAudio(path, bytes, sourceName);
  if (type == bundle::kManifest)
    return std::make_shared<AssetBundleManifest>(bundle::ManifestFromJson(ParseJson(bytes, sourceName), sourceName),
                                                 sourceName);
  throw ContentError(sourceName, "", "unknown asset type \"" + std::string(type) + "\"");
}

}  // namespace engine
