/*
 * Keeps text, shaders, materials and audio facts as plain data; nothing is drawn or played.
 * Shaders enter one process-wide list when constructed and leave it when destroyed, and the
 * look-up by name walks that list under the same lock. A material stores its shader's name, not
 * the shader, so the match is searched for again on each query and may be absent. Material values
 * sit in one map per kind, and reading a missing key gives a default.
 */
#include "engine/content/Assets.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/content/Texture2D.h"

namespace engine {
namespace {

// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
// The result is a copy, and a missing key is not added to the map.
template <class Map, class Value>
Value Find(const Map& map, std::string_view key, Value fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

// The live shaders by name, for Shader::Find. Decoders make shaders on workers, hence the lock.
struct ShaderList {
  // ~Shader takes this lock too, so while a look-up holds it no listed shader can finish being
  // destroyed.
  std::mutex mutex;
  // Raw pointers in order of construction. They own nothing: an owning list would keep every
  // shader alive for good.
  std::vector<Shader*> shaders;
};

// Never destroyed: shaders kept by other statics leave it during the process's exit.
ShaderList& Shaders() {
  static ShaderList* list = new ShaderList;
  return *list;
}

std::vector<ShaderProperty> Floats(std::vector<std::string> names) {
  std::vector<ShaderProperty> properties;
  properties.reserve(names.size());
  for (std::string& name : names) properties.push_back(ShaderProperty{std::move(name), ShaderPropertyType::Float});
  return properties;
}

}  // namespace

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Object(std::move(name)), m_bytes(std::move(bytes)) {}

// The view points into m_bytes, so it must not outlive the asset. Its length comes from the
// vector: zero bytes stay part of the text and no terminator follows it.
std::string_view TextAsset::text() const {
  return std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
}

std::string_view ShaderPropertyTypeName(ShaderPropertyType type) {
  switch (type) {
    case ShaderPropertyType::Color: return "color";
    case ShaderPropertyType::Vector: return "vector";
    case ShaderPropertyType::Float: return "float";
    case ShaderPropertyType::Range: return "range";
    case ShaderPropertyType::Texture: return "texture";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "unknown";
}

// Delegates to the constructor below, so the shader is listed once whichever constructor is
// called.
Shader::Shader(std::string name, std::vector<std::string> properties, int renderQueue)
    : Shader(std::move(name), Floats(std::move(properties)), renderQueue) {}

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue)
    : Object(std::move(name)), m_properties(std::move(properties)), m_renderQueue(renderQueue) {
  ShaderList& list = Shaders();
  std::lock_guard lock(list.mutex);
  // Comes after the name and properties are set, because other threads can reach the shader once
  // the lock is released.
  list.shaders.push_back(this);
}

Shader::~Shader() {
  ShaderList& list = Shaders();
  std::lock_guard lock(list.mutex);
  // The destructor's body runs before the members are destroyed, so a look-up that got the lock
  // first can still read this shader's name.
  std::erase(list.shaders, this);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  ShaderList& list = Shaders();
  std::lock_guard lock(list.mutex);
  // Newest first: of two live shaders named "Glow" the later one is returned, and the earlier one
  // again once the later is gone.
  for (auto it = list.shaders.rbegin(); it != list.shaders.rend(); ++it) {
    if ((*it)->name() != name || !(*it)->IsAlive()) continue;
    // One being released has no owner left to share: it is gone for the look-up already.
    if (std::shared_ptr<Shader> shared = (*it)->weak_from_this().lock()) return shared;
  }
  return nullptr;
}

bool Shader::HasProperty(std::string_view property) const {
  return std::any_of(m_properties.begin(), m_properties.end(),
                     [property](const ShaderProperty& declared) { return declared.name == property; });
}

// Both getters by index go through this check. With 3 properties, 0 to 2 pass, while -1 and 3
// throw; the negative test must come before the cast to an unsigned index.
const ShaderProperty& Shader::At(int index) const {
  if (index < 0 || index >= GetPropertyCount())
    throw std::out_of_range("the shader \"" + name() + "\" has no property " + std::to_string(index) + " (it has " +
                            std::to_string(GetPropertyCount()) + ")");
  return m_properties[static_cast<std::size_t>(index)];
}

const std::string& Shader::GetPropertyName(int index) const { return At(index).name; }

ShaderPropertyType Shader::GetPropertyType(int index) const { return At(index).type; }

Material::Material(std::string name, std::string shaderName)
    : Object(std::move(name)), m_shaderName(std::move(shaderName)) {}

// Each member is copied by hand, so a new field of Material must be added to this list or copies
// lose it. The maps are the copy's own, but their texture entries refer to the same textures as
// the source's.
Material::Material(std::string name, const Material& source)
    : Object(std::move(name)),
      m_shaderName(source.m_shaderName),
      m_renderQueue(source.m_renderQueue),
      m_floats(source.m_floats),
      m_colors(source.m_colors),
      m_vectors(source.m_vectors),
      m_matrices(source.m_matrices),
      m_textures(source.m_textures),
      m_textureOffsets(source.m_textureOffsets),
      m_textureScales(source.m_textureScales),
      m_keywords(source.m_keywords) {}

float Material::GetFloat(std::string_view property) const { return Find(m_floats, property, 0.0f); }

void Material::SetFloat(std::string_view property, float value) {
  m_floats.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const { return Find(m_colors, property, Color(0, 0, 0, 0)); }

void Material::SetColor(std::string_view property, Color value) {
  m_colors.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const { return Find(m_vectors, property, Vector4()); }

void Material::SetVector(std::string_view property, Vector4 value) {
  m_vectors.insert_or_assign(std::string(property), value);
}

// An entry does not keep its texture alive: lock() gives null once the texture is gone, though the
// key stays in the map.
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  const auto found = m_textures.find(property);
  return found == m_textures.end() ? nullptr : found->second.lock();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  m_textures.insert_or_assign(std::string(property), std::move(texture));
}

Matrix4x4 Material::GetMatrix(std::string_view property) const { return Find(m_matrices, property, Matrix4x4()); }

void Material::SetMatrix(std::string_view property, const Matrix4x4& value) {
  m_matrices.insert_or_assign(std::string(property), value);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  return Find(m_textureOffsets, property, Vector2(0.0f, 0.0f));
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  m_textureOffsets.insert_or_assign(std::string(property), offset);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  return Find(m_textureScales, property, Vector2(1.0f, 1.0f));
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  m_textureScales.insert_or_assign(std::string(property), scale);
}

bool Material::HasProperty(std::string_view property) const {
  // Keys are tested, not values, so a property whose texture was set to null or has since been
  // destroyed still counts.
  if (m_floats.contains(property) || m_colors.contains(property) || m_vectors.contains(property) ||
      m_matrices.contains(property) || m_textures.contains(property))
    return true;
  // Takes the list's lock and walks the shaders, so it is left until the material's own maps have
  // no match.
  const std::shared_ptr<Shader> shader = Shader::Find(m_shaderName);
  return shader && shader->HasProperty(property);
}

void Material::EnableKeyword(std::string_view keyword) { m_keywords.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
  // Found first and erased by iterator, since std::set's erase by key accepts a string_view only
  // from C++23. A keyword that is not enabled is ignored.
  if (const auto found = m_keywords.find(keyword); found != m_keywords.end()) m_keywords.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return m_keywords.contains(keyword); }

std::vector<std::string> Material::shaderKeywords() const { return {m_keywords.begin(), m_keywords.end()}; }

AudioClip::AudioClip(std::string name, int channels, int frequency, std::int64_t samples)
    : Object(std::move(name)), m_channels(channels), m_frequency(frequency), m_samples(samples) {}

float AudioClip::length() const {
  // Divides as double to keep precision for large sample counts: 66150 samples at 44100 give 1.5
  // seconds. A frequency of zero or less gives 0 instead of a division by zero.
  return m_frequency > 0 ? static_cast<float>(static_cast<double>(m_samples) / m_frequency) : 0.0f;
}

}  // namespace engine
