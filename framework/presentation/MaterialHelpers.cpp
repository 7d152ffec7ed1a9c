/*
 * Scene components that push values into materials and renderers, plus access to shader properties
 * by index. Components take companions such as the renderer from their own object, and Required
 * turns a missing one into an exception naming the component and the object. The scrolls and the
 * flip-book compute their texture offset from the game clock instead of adding steps, so uneven
 * frames cause no drift. The soft-normal part groups vertices by position and stores each group's
 * averaged normal as vertex colour. The property calls find their methods by name in one shared
 * table.
 */
#include "framework/presentation/MaterialHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vector2;
using engine::Vector3;

template <class T>
T& Required(const engine::Behaviour& behaviour, T* companion, const char* what) {
  if (!companion)
    throw std::runtime_error(std::string(behaviour.GetTypeName()) + ": the object \"" + behaviour.gameObject()->name() +
                             "\" has no " + what);
  return *companion;
}

// Looks the renderer up anew at each call, so one added or replaced later is picked up.
engine::Renderer& RendererOf(const engine::Behaviour& behaviour) {
  return Required(behaviour, behaviour.gameObject()->GetComponent<engine::Renderer>(), "renderer");
}

constexpr std::array<std::pair<std::string_view, SoftNormalsToVertexColor::Method>, 2> kMethodNames = {
    {{"Simple", SoftNormalsToVertexColor::Method::Simple},
     {"AngularDeviation", SoftNormalsToVertexColor::Method::AngularDeviation}}};

// Positions closer than this (squared) are one position.
constexpr float kSamePosition = 1e-10f;
// Matches lie within this distance (a little over the root of kSamePosition) on every axis; cells ten
// times as wide, so that most vertices look into their own cell alone.
constexpr double kReach = 1.001e-5;
// A coordinate of 0.000105 reaches from about 0.000095 to 0.000115 and so touches cells 0 and 1;
// one of 0.00015 touches cell 1 alone. At worst a vertex looks into two cells per axis, eight in
// all.
constexpr double kCell = 1e-4;
constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};

struct CellHash {
  std::size_t operator()(const CellKey& key) const {
    // The casts to unsigned make negative cells and large products wrap, where signed
    // multiplication could overflow.
    std::uint64_t h = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(key.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(key.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

// Far coordinates share the outermost cells: still compared exactly, only more at a time.
std::int64_t CellOf(double coordinate) {
  // Floor keeps all cells equally wide: -0.00005 falls in cell -1, whereas truncation would put it
  // in cell 0 along with 0.00005. The clamp also keeps the cast within 64 bits.
  return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / kCell), -4.0e18, 4.0e18));
}

}  // namespace

// ---- SetTimeToShader ----

void SetTimeToShader::Start() {
  ps_renderer = gameObject()->GetComponent<engine::ParticleSystemRenderer>();
  ps = gameObject()->GetComponent<engine::ParticleSystem>();
  // The renderer is demanded here, but a missing particle system shows up only at the first
  // Update.
  ps_mat = Required(*this, ps_renderer.Get(), "particle system renderer").material();
}

void SetTimeToShader::Update() {
  if (!ps_renderer) return;
  const engine::ParticleSystem& system = Required(*this, ps.Get(), "particle system");
  // While the system is stopped nothing is written, so the shader keeps the last time it was
  // given.
  if (!system.isStopped() && ps_mat) ps_mat->SetFloat("_particleTime", system.time());
}

void SetTimeToShader::OnDestroy() {
  if (ps_mat) engine::Object::DestroyImmediate(ps_mat.get());
}

// ---- DragonBall ----

void DragonBall::SetBallWaterPercent(float percent) {
  // Maps 0 to 1 onto -6 to 6, so 0.25 gives -3. The value is a fraction, not a number up to 100,
  // and is not clamped.
  const float height = percent * 12.0f - 6.0f;
  for (const engine::Ref<engine::GameObject>& water : {water1, water2}) {
    engine::GameObject& object = Required(*this, water.Get(), "water object");
    engine::Renderer* renderer = object.GetComponent<engine::Renderer>();
    if (!renderer) throw std::runtime_error("DragonBall: the water object \"" + object.name() + "\" has no renderer");
    for (const auto& material : renderer->materials())
      if (material) material->SetFloat("_Liq_Height", height);
  }
  engine::Transform& level = *Required(*this, water3.Get(), "third water object").transform();
  Vector3 scale = level.localScale();
  // Widest at half full and zero at both ends: 0.25 and 0.75 both give 1.25, and 0.5 gives 2.5.
  scale.x = (percent < 0.5f ? percent : 1.0f - percent) * 2.0f * 2.5f;
  level.SetLocalScale(scale);
  Vector3 position = level.localPosition();
  // Rises from -0.35 to 0.35, with 0.25 giving -0.175; x and z keep their values.
  position.y = percent * 0.7f - 0.35f;
  level.SetLocalPosition(position);
}

// ---- Scrolls ----

void UVmove_tile::Start() {
  // A material assigned beforehand is kept, and then the renderer is not needed here.
  if (!_Material) _Material = RendererOf(*this).material();
}

void UVmove_tile::Update() {
  if (!gameObject()->GetComponent<engine::Renderer>()) return;
  if (!_Material) throw std::runtime_error("UVmove_tile: the object \"" + gameObject()->name() + "\" has no material");
  // Written on each update, so a change of Tile takes effect while the effect runs.
  if (const auto texture = _Material->GetTexture("_MainTex"))
    texture->wrapMode = Tile ? engine::TextureWrapMode::Repeat : engine::TextureWrapMode::Clamp;
  const float time = engine::Time::time();
  // The offset depends on the clock and the speeds alone, so objects with equal speeds stay in
  // step whenever they were started.
  _Material->SetTextureOffset("_MainTex", Vector2(time * m_SpeedU, time * m_SpeedV));
}

void test_uv::Start() {
  v2 = Vector2(0.0f, 0.0f);
  material = RendererOf(*this).sharedMaterial();
}

void test_uv::Update() {
  const float time = engine::Time::time();
  v2 = Vector2(time * xspeed, time * yspeed);
  if (!material) throw std::runtime_error("test_uv: the object \"" + gameObject()->name() + "\" has no material");
  material->SetTextureOffset("_MainTex", v2);
}

// ---- Flip-books ----

void FlipBookAnimation::Start() { offsettime = engine::Time::time(); }

// Picks the cell from the time since Start and shows it by setting the texture's offset and scale.
// The counting goes on while play is false; only the drawing part is skipped.
void FlipBookAnimation::Update() {
  if (uvAnimationTileX < 1 || uvAnimationTileY < 1)
    throw std::runtime_error(std::string(GetTypeName()) + " on \"" + gameObject()->name() + "\": tile counts " +
                             std::to_string(uvAnimationTileX) + " x " + std::to_string(uvAnimationTileY) +
                             " are below 1");
  // Widened before multiplying, since the product of two 32-bit counts may not fit in 32 bits.
  const std::int64_t cells = static_cast<std::int64_t>(uvAnimationTileX) * uvAnimationTileY;
  const double counted = std::trunc((static_cast<double>(engine::Time::time()) - offsettime) * framesPerSecond);
  // Within this range a double still holds every whole number exactly, and the sums below cannot
  // overflow.
  const std::int64_t count = static_cast<std::int64_t>(std::clamp(counted, -9.0e15, 9.0e15));
  // Division rounded down, for negative counts too: with 16 cells, -1 and -16 give round -1, and
  // -17 gives -2.
  const std::int64_t round = count >= 0 ? count / cells : -((-count + cells - 1) / cells);
  const bool roundPassed = round > m_round;
  // Kept up to date even while not playing, so rounds that went by during a pause do not count as
  // an ending when play resumes.
  m_round = round;
  // While not playing, index holds the running count; while playing it is replaced below by the
  // cell.
  index = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX));
  if (!play) return;

  // Brings negative remainders into range: with 16 cells, count -1 gives cell 15.
  std::int64_t cell = ((count % cells) + cells) % cells;
  // The round check catches a slow frame that jumps over the last cell: from count 14 to 17 of 16
  // the cell would be 1, yet the animation has ended and must rest on cell 15.
  const bool stops = !loop && (cell >= cells - 1 || roundPassed);
  if (stops) cell = cells - 1;
  index = static_cast<std::int32_t>(cell);
  const Vector2 size(1.0f / static_cast<float>(uvAnimationTileX), 1.0f / static_cast<float>(uvAnimationTileY));
  // Cells run left to right from the top row, while the offset counts from the bottom. On a 4 x 4
  // sheet cell 0 gives (0, 0.75) and cell 5 gives (0.25, 0.5).
  const Vector2 offset(size.x * static_cast<float>(cell % uvAnimationTileX),
                       1.0f - size.y - size.y * static_cast<float>(cell / uvAnimationTileX));
  engine::Renderer& renderer = RendererOf(*this);
  const auto material = renderer.material();
  if (!material)
    throw std::runtime_error(std::string(GetTypeName()) + ": the object \"" + gameObject()->name() +
                             "\" has no material");
  material->SetTextureOffset("_MainTex", offset);
  material->SetTextureScale("_MainTex", size);
  if (stops) {
    play = false;
    if (Hidewhenstopplaying) renderer.SetEnabled(false);
  }
}

// ---- Sorting and depth ----

void ChangeOrderInLayer::Start() {
  Required(*this, gameObject()->GetComponent<engine::MeshRenderer>(), "mesh renderer").SetSortingOrder(order);
}

void EnableCameraDepthInForward::Start() { Set(); }

void EnableCameraDepthInForward::Set() {
  engine::Camera& camera = Required(*this, gameObject()->GetComponent<engine::Camera>(), "camera");
  // Only None is replaced, so a depth mode already chosen for the camera is kept.
  if (camera.depthTextureMode == engine::DepthTextureMode::None)
    camera.depthTextureMode = engine::DepthTextureMode::Depth;
}

// ---- Soft normals ----

engine::EnumNameTable<SoftNormalsToVertexColor::Method> SoftNormalsToVertexColor::MethodNames() { return kMethodNames; }

void SoftNormalsToVertexColor::Awake() {
  if (generateOnAwake) TryGenerate();
}

// Missing parts are logged and end the attempt, but a mesh whose normals do not match its vertices
// makes Generate throw, and then the success message is not logged.
void SoftNormalsToVertexColor::TryGenerate() {
  const engine::MeshFilter* filter = gameObject()->GetComponent<engine::MeshFilter>();
  if (!filter) {
    engine::Debug::LogError("MeshFilter missing on the vertex color generator");
    return;
  }
  if (!filter->sharedMesh) {
    engine::Debug::LogError("Assign a mesh to the MeshFilter before generating vertex colors");
    return;
  }
  Generate(*filter->sharedMesh);
  engine::Debug::Log("Vertex colors generated");
}

// Writes into the mesh it is given, replacing its colours. TryGenerate hands it the filter's
// sharedMesh, not a copy.
void SoftNormalsToVertexColor::Generate(engine::Mesh& m) const {
  if (m.normals.size() != m.vertices.size())
    throw std::invalid_argument("SoftNormalsToVertexColor: the mesh \"" + m.name() + "\" has " +
                                std::to_string(m.normals.size()) + " normals for " + std::to_string(m.vertices.size()) +
                                " vertices");
  m.colors = SoftColors(m.vertices, m.normals, method);
}

// Works in three passes: assign vertices to position groups, average the normals of each group,
// then give every vertex its group's result. Vertices split only to carry different normals thus
// get the same colour. Unequal inputs are cut to the shorter length, and so is the result.
std::vector<engine::Color> SoftNormalsToVertexColor::SoftColors(std::span<const Vector3> vertices,
                                                                std::span<const Vector3> normals, Method method) {
  const std::size_t count = std::min(vertices.size(), normals.size());
  // Each vertex's group, and each group's first vertex, in the order the groups began; each cell names
  // the last group begun in it, and each group the one begun in its cell before it.
  std::vector<std::size_t> groupOf(count);
  std::vector<std::size_t> firsts;
  std::vector<std::size_t> previousInCell;
  std::unordered_map<CellKey, std::size_t, CellHash> cells;
  cells.reserve(count);
  for (std::size_t v = 0; v < count; ++v) {
    const Vector3 p = vertices[v];
    // A position with NaN or infinity has no usable cell; it forms a group of its own and is never
    // entered in the map.
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    std::size_t found = kNoGroup;
    if (finite) {
      const std::int64_t x0 = CellOf(p.x - kReach), x1 = CellOf(p.x + kReach);
      const std::int64_t y0 = CellOf(p.y - kReach), y1 = CellOf(p.y + kReach);
      const std::int64_t z0 = CellOf(p.z - kReach), z1 = CellOf(p.z + kReach);
      for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t y = y0; y <= y1; ++y)
          for (std::int64_t z = z0; z <= z1; ++z) {
            const auto cell = cells.find(CellKey{x, y, z});
            if (cell == cells.end()) continue;
            // Follows the cell's chain and keeps the lowest matching group; kNoGroup is the
            // largest value, so any match beats it. Comparison is with the group's first vertex
            // only: at x = 0, 0.000008 and 0.000016 the second joins the first, while the third
            // starts a new group.
            for (std::size_t group = cell->second; group != kNoGroup; group = previousInCell[group])
              if (group < found && (vertices[firsts[group]] - p).SqrMagnitude() < kSamePosition) found = group;
          }
    }
    if (found == kNoGroup) {
      found = firsts.size();
      firsts.push_back(v);
      previousInCell.push_back(kNoGroup);
      if (finite) {
        const auto [cell, made] = cells.try_emplace(CellKey{CellOf(p.x), CellOf(p.y), CellOf(p.z)}, found);
        // The cell already names a group, so the new one becomes the head of the chain and links
        // to the former head.
        if (!made) {
          previousInCell[found] = cell->second;
          cell->second = found;
        }
      }
    }
    groupOf[v] = found;
  }

  std::vector<Vector3> sums(firsts.size(), Vector3::zero);
  std::vector<int> sizes(firsts.size(), 0);
  for (std::size_t v = 0; v < count; ++v) {
    sums[groupOf[v]] += normals[v];
    ++sizes[groupOf[v]];
  }
  std::vector<Vector3> averages(firsts.size());
  for (std::size_t g = 0; g < firsts.size(); ++g) {
    const float length = sums[g].Magnitude();
    // Normals that cancel out, or a sum that is not finite, give zero instead of a division by
    // almost nothing; those vertices end up with colour (0, 0, 0, 1).
    averages[g] = length > 1e-12f && std::isfinite(length) ? sums[g] / length : Vector3::zero;
  }
  if (method == Method::AngularDeviation) {
    std::vector<float> dots(firsts.size(), 0.0f);
    // Sums the cosines between each normal and its group's average, which presumes unit-length
    // normals.
    for (std::size_t v = 0; v < count; ++v) dots[groupOf[v]] += Vector3::Dot(normals[v], averages[groupOf[v]]);
    for (std::size_t g = 0; g < firsts.size(); ++g) {
      if (averages[g] == Vector3::zero) continue;
      // Rounding can push the mean slightly past 1, where acos would answer NaN.
      const float mean = std::clamp(dots[g] / static_cast<float>(sizes[g]), -1.0f, 1.0f);
      const float deviation = std::acos(mean) * 57.29578f;
      // The sine of 90 degrees minus the deviation is the deviation's cosine, so the average is
      // scaled by 0.5 / cosine. Equal normals give length 0.5; two at right angles deviate by 45
      // degrees and give about 0.707. With Simple the length stays 1.
      const float divisor = std::sin((180.0f - deviation - 90.0f) * 0.017453292f);
      if (divisor != 0.0f && std::isfinite(divisor)) averages[g] = averages[g] * (0.5f / divisor);
    }
  }
  std::vector<engine::Color> colors(count);
  for (std::size_t v = 0; v < count; ++v) {
    const Vector3 a = averages[groupOf[v]];
    // Components are stored as they are, negative ones included, without being moved into the 0 to
    // 1 range.
    colors[v] = engine::Color(a.x, a.y, a.z, 1.0f);
  }
  return colors;
}

// ---- Material properties by index ----

std::map<std::string, ShaderPropertyInterface::StaticMethod>& ShaderPropertyInterface::methods() {
  // Built at the first call, so code that runs during static initialisation can already use the
  // table.
  static std::map<std::string, StaticMethod> table;
  return table;
}

const ShaderPropertyInterface::StaticMethod& ShaderPropertyInterface::Find(const std::string& name) {
  const auto found = methods().find(name);
  // An entry holding an empty function counts as missing, since calling it would throw a less
  // telling error.
  if (found == methods().end() || !found->second)
    throw std::runtime_error("ShaderPropertyInterface: no shader utility method \"" + name +
                             "\" (the editor's shader utility is not loaded)");
  return found->second;
}

std::shared_ptr<engine::Shader> ShaderPropertyInterface::ShaderOf(const engine::Material& material) {
  // Looked up by name at each call, so a material whose shader has changed is described by the new
  // one.
  return engine::Shader::Find(material.shaderName());
}

namespace {

std::string ResultTypeName(const std::type_info& type) {
  // An empty std::any reports the type void, so a method that answered nothing is named as such.
  if (type == typeid(void)) return "nothing";
  if (type == typeid(int)) return "an integer";
  if (type == typeid(float) || type == typeid(double)) return "a number";
  if (type == typeid(bool)) return "a boolean";
  if (type == typeid(std::string)) return "a string";
  return std::string("a ") + type.name();
}

}  // namespace

std::string ShaderPropertyInterface::WrongResult(const std::string& name, const std::type_info& expected,
                                                 const std::any& result) {
  return "ShaderPropertyInterface: the method \"" + name + "\" answered " + ResultTypeName(result.type()) + " where " +
         ResultTypeName(expected) + " was expected";
}

int ShaderPropertyInterface::GetPropertyCount(const engine::Material& material) {
  // std::any keeps the exact type, so a method receives a shared_ptr to the shader first and, in
  // the indexed calls, an int after it.
  const std::any parameters[] = {ShaderOf(material)};
  return Call<int>("GetPropertyCount", parameters);
}

int ShaderPropertyInterface::GetPropertyType(const engine::Material& material, int index) {
  const std::any parameters[] = {ShaderOf(material), index};
  return Call<int>("GetPropertyType", parameters);
}

std::string ShaderPropertyInterface::GetPropertyName(const engine::Material& material, int index) {
  const std::any parameters[] = {ShaderOf(material), index};
  return Call<std::string>("GetPropertyName", parameters);
}

ShaderPropertyInterface::Value ShaderPropertyInterface::GetProperty(const engine::Material& material, int index) {
  const int type = GetPropertyType(material, index);
  const std::string name = GetPropertyName(material, index);
  // Types 2 and 3 are both read as floats; an unlisted type gives monostate, which SetProperty
  // ignores.
  switch (type) {
    case 0: return material.GetColor(name);
    case 1: return material.GetVector(name);
    case 2:
    case 3: return material.GetFloat(name);
    case 4: return material.GetTexture(name);
    default: return std::monostate{};
  }
}

// Writes only if the value holds the very alternative the property's type calls for; any other
// pairing leaves the material unchanged without an error. A value from GetProperty fits the same
// property again.
void ShaderPropertyInterface::SetProperty(engine::Material& material, int index, const Value& value) {
  const int type = GetPropertyType(material, index);
  const std::string name = GetPropertyName(material, index);
  if (type == 0 && std::holds_alternative<engine::Color>(value))
    material.SetColor(name, std::get<engine::Color>(value));
  if (type == 1 && std::holds_alternative<engine::Vector4>(value))
    material.SetVector(name, std::get<engine::Vector4>(value));
  if ((type == 2 || type == 3) && std::holds_alternative<float>(value)) material.SetFloat(name, std::get<float>(value));
  if (type == 4 && std::holds_alternative<std::shared_ptr<engine::Texture>>(value))
    material.SetTexture(name, std::get<std::shared_ptr<engine::Texture>>(value));
}

// Keeps property order and does not filter, so a property without a texture can leave a null entry
// and a texture used twice appears twice.
std::vector<std::shared_ptr<engine::Texture>> ShaderPropertyInterface::GetTextures(const engine::Material& material) {
  std::vector<std::shared_ptr<engine::Texture>> textures;
  const int count = GetPropertyCount(material);
  for (int index = 0; index < count; ++index)
    if (GetPropertyType(material, index) == 4)
      textures.push_back(material.GetTexture(GetPropertyName(material, index)));
  return textures;
}
