// The small assets that content carries as data: text, shaders, materials and audio clips. Textures
// are in Texture.h and Texture2D.h (render textures in engine/render), templates and scenes in
// Template.h. Assets are shared (std::shared_ptr) and named after their file without its last
// extension. Made on any thread by the decoder; once handed out, main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetPtr.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

// A text file's bytes exactly as packed: Lua modules, XML, JSON, protocol descriptions. No decoding
// of any kind is applied; text() is the same bytes seen as a string.
class TextAsset final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "TextAsset";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  TextAsset(std::string name, std::vector<std::uint8_t> bytes);

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  std::string_view text() const;

 private:
  std::vector<std::uint8_t> m_bytes;
};

// What a shader property holds, numbered as the editor's shader utility reports a property's type.
enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
};

// The kinds as content files spell them: "color", "vector", "float", "range", "texture".
std::string_view ShaderPropertyTypeName(ShaderPropertyType type);

// A shader as the headless engine knows one: its name (what materials and look-ups name it by), the
// properties it declares, in order and each with its kind, and its default render queue. Authored as
// JSON (".shader"); a property is a name with its kind, or a bare name, which older files carry and
// which is a float:
//   { "name": "AlphaTexture", "renderQueue": 3000,
//     "properties": [{ "name": "_MainTex", "type": "texture" }, { "name": "_Color", "type": "color" }, "_Alpha"] }
// Every live shader can be looked up by name (Find), as materials name theirs.
class Shader final : public Object, public std::enable_shared_from_this<Shader> {
 public:
  static constexpr std::string_view AssetTypeName = "Shader";
  std::string_view GetTypeName() const override { return AssetTypeName; }
  static constexpr int kDefaultRenderQueue = 2000;

  // Floats, each of them.
  Shader(std::string name, std::vector<std::string> properties, int renderQueue);
  Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue);
  ~Shader() override;

  // The most recently made live shader of that name; null when none is loaded. Safe from any thread.
  static std::shared_ptr<Shader> Find(std::string_view name);

  bool HasProperty(std::string_view property) const;
  int renderQueue() const { return m_renderQueue; }

  int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
  // std::out_of_range naming the shader for an index outside [0, count).
  const std::string& GetPropertyName(int index) const;
  ShaderPropertyType GetPropertyType(int index) const;

 private:
  const ShaderProperty& At(int index) const;

  std::vector<ShaderProperty> m_properties;
  int m_renderQueue;
};

// A material: the name of its shader and its property values, kept as data. Authored as JSON (".mat"):
//   { "shader": "AlphaTexture", "renderQueue": -1, "keywords": ["SHADOW_ON"],
//     "floats": { "_Alpha": 1 }, "colors": { "_Color": [1, 1, 1, 1] }, "vectors": { "_Tile": [1, 1, 0, 0] },
//     "textures": { "_MainTex": { "asset": "ui/atlas/main.png" } } }
// A texture names its asset by path, so a material depends on the bundle that holds it.
class Material final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "Material";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  Material(std::string name, std::string shaderName);
  // A copy of every value of `source` under another name: what a renderer's own material instance is.
  Material(std::string name, const Material& source);

  const std::string& shaderName() const { return m_shaderName; }
  void SetShaderName(std::string shaderName) { m_shaderName = std::move(shaderName); }
  // -1: the shader's own queue.
  int renderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int renderQueue) { m_renderQueue = renderQueue; }

  // Unset properties read as 0, transparent black, the zero vector and no texture.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, Color value);
  Vector4 GetVector(std::string_view property) const;
  void SetVector(std::string_view property, Vector4 value);
  // Unset: the zero matrix.
  Matrix4x4 GetMatrix(std::string_view property) const;
  void SetMatrix(std::string_view property, const Matrix4x4& value);
  // Any texture: a file's, a cube map, one a camera draws into.
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  // Where a texture property samples: unset, offset (0, 0) and scale (1, 1).
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureScale(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);
  // True when any kind of value is set under the name, or when the loaded shader of the material's
  // shader name declares it.
  bool HasProperty(std::string_view property) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Sorted.
  std::vector<std::string> shaderKeywords() const;

 private:
  std::string m_shaderName;
  int m_renderQueue = -1;
  std::map<std::string, float, std::less<>> m_floats;
  std::map<std::string, Color, std::less<>> m_colors;
  std::map<std::string, Vector4, std::less<>> m_vectors;
  std::map<std::string, Matrix4x4, std::less<>> m_matrices;
  // A destroyed texture reads as none.
  std::map<std::string, AssetPtr<Texture>, std::less<>> m_textures;
  std::map<std::string, Vector2, std::less<>> m_textureOffsets;
  std::map<std::string, Vector2, std::less<>> m_textureScales;
  std::set<std::string, std::less<>> m_keywords;
};

// Whether a clip's sample data is there to play. A clip read from a file is loaded with it; one whose
// data is still on its way (streamed, or decoded in the background on a device) is not.
enum class AudioDataLoadState { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

// An audio clip's facts, read from its file's header (PCM WAV or Ogg Vorbis); nothing is played.
class AudioClip final : public Object {
 public:
  static constexpr std::string_view AssetTypeName = "AudioClip";
  std::string_view GetTypeName() const override { return AssetTypeName; }

  AudioClip(std::string name, int channels, int frequency, std::int64_t samples);

  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  // Sample frames per channel.
  std::int64_t samples() const { return m_samples; }
  // Seconds.
  float length() const;

  AudioDataLoadState loadState() const { return m_loadState; }
  // For the loaders that bring a clip's data later (and for tests).
  void SetLoadState(AudioDataLoadState state) { m_loadState = state; }

 private:
  int m_channels;
  int m_frequency;
  std::int64_t m_samples;
  AudioDataLoadState m_loadState = AudioDataLoadState::Loaded;
};

}  // namespace engine
