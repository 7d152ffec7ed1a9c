// Small behaviours that feed material properties, texture animation, sorting and mesh data from the
// object they sit on: the particle time to a shader (SetTimeToShader), a liquid level (DragonBall),
// texture scrolls (UVmove_tile on the object's own material, test_uv on the shared one), flip-books
// (AnimationUV1, AnimationUV), a sorting order (ChangeOrderInLayer), a camera depth texture
// (EnableCameraDepthInForward), averaged normals as vertex colours (SoftNormalsToVertexColor), and the
// editor's reading of material properties by index (ShaderPropertyInterface), which a device lacks.
// Scrolls and flip-books read scaled game time. Main thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Mesh.h"
#include "engine/content/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

class SetTimeToShader final : public engine::Behaviour {
  ENGINE_COMPONENT(SetTimeToShader)

 public:
  engine::Ref<engine::ParticleSystemRenderer> ps_renderer;
  engine::Ref<engine::ParticleSystem> ps;
  // Its renderer's own instance, destroyed with this component.
  std::shared_ptr<engine::Material> ps_mat;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

class DragonBall final : public engine::Behaviour {
  ENGINE_COMPONENT(DragonBall)

 public:
  engine::Ref<engine::GameObject> water1;
  engine::Ref<engine::GameObject> water2;
  engine::Ref<engine::GameObject> water3;

  // `percent` from 0 to 1: the liquid's height on the first two, the third's width and height.
  void SetBallWaterPercent(float percent);
};

class UVmove_tile final : public engine::Behaviour {
  ENGINE_COMPONENT(UVmove_tile)

 public:
  std::shared_ptr<engine::Material> _Material;
  float m_SpeedU = 0.0f;
  float m_SpeedV = 0.0f;
  bool Tile = true;

 protected:
  void Start() override;
  void Update() override;
};

class test_uv final : public engine::Behaviour {
  ENGINE_COMPONENT(test_uv)

 public:
  float xspeed = 0.0f;
  float yspeed = 0.0f;
  engine::Vector2 v2;
  std::shared_ptr<engine::Material> material;

 protected:
  void Start() override;
  void Update() override;
};

// A texture of uvAnimationTileX columns by uvAnimationTileY rows shown a cell at a time, left to right
// and top row first, on the renderer's own material. Without `loop` it stops on the last cell: when
// the count reaches it, or when a frame's step carries the count into a later round (the count
// integer-divided by the number of cells, followed while stopped too, so that a restart plays on to
// the end of its round).
class FlipBookAnimation : public engine::Behaviour {
 public:
  std::int32_t uvAnimationTileX = 24;
  std::int32_t uvAnimationTileY = 1;
  float framesPerSecond = 10.0f;
  bool loop = false;
  bool play = true;
  std::int32_t index = 0;
  float offsettime = 0.0f;
  bool Hidewhenstopplaying = false;

 protected:
  void Start() override;
  // Tile counts below 1 are an error naming the object; the step is skipped.
  void Update() override;

 private:
  std::int64_t m_round = 0;
};

class AnimationUV1 final : public FlipBookAnimation {
  ENGINE_COMPONENT(AnimationUV1)
};

class AnimationUV final : public FlipBookAnimation {
  ENGINE_COMPONENT(AnimationUV)
};

class AnimationCurveTutor final : public engine::Behaviour {
  ENGINE_COMPONENT(AnimationCurveTutor)

 public:
  engine::AnimationCurve anim;
};

class ChangeOrderInLayer final : public engine::Behaviour {
  ENGINE_COMPONENT(ChangeOrderInLayer)

 public:
  std::int32_t order = 0;

 protected:
  void Start() override;
};

class EnableCameraDepthInForward final : public engine::Behaviour {
  ENGINE_COMPONENT(EnableCameraDepthInForward)

 public:
  // A camera rendering no depth texture starts rendering one; one that renders any keeps its mode.
  void Set();

 protected:
  void Start() override;
};

class SoftNormalsToVertexColor final : public engine::Behaviour {
  ENGINE_COMPONENT(SoftNormalsToVertexColor)

 public:
  enum class Method : std::int32_t { Simple = 0, AngularDeviation = 1 };
  static engine::EnumNameTable<Method> MethodNames();

  Method method = Method::Simple;
  bool generateOnAwake = false;
  // An editor action: no effect in the running client.
  bool generateNow = false;

  void TryGenerate();
  // A mesh without one normal for each vertex is refused (std::invalid_argument naming the mesh).
  void Generate(engine::Mesh& m) const;

  // The colours for these streams: vertices at one position (squared distance below 1e-10 from a
  // group's first vertex, the earliest such group) share the normalised sum of their normals; normals
  // that cancel give (0, 0, 0, 1). Grouped through a grid of cells, so that each vertex looks only at
  // the groups near it.
  static std::vector<engine::Color> SoftColors(std::span<const engine::Vector3> vertices,
                                               std::span<const engine::Vector3> normals, Method method);

 protected:
  void Awake() override;
};

// Reads and writes a material's properties by index through the editor's shader utility, whose
// static methods `methods` holds by name; each is handed the material's loaded shader (null when
// none of its name is loaded) and the index. A device has no such utility: `methods` stays empty and
// every operation fails with an error naming the method it lacks.
class ShaderPropertyInterface {
 public:
  using Value = std::variant<std::monostate, engine::Color, engine::Vector4, float, std::shared_ptr<engine::Texture>>;
  using StaticMethod = std::function<std::any(std::span<const std::any>)>;

  static std::map<std::string, StaticMethod>& methods();

  // std::runtime_error without the method, or for a result of another type; T std::any takes the
  // result as it comes.
  template <class T>
  static T Call(const std::string& name, std::span<const std::any> parameters) {
    std::any result = Find(name)(parameters);
    if constexpr (std::is_same_v<T, std::any>) {
      return result;
    } else {
      if (T* value = std::any_cast<T>(&result)) return std::move(*value);
      throw std::runtime_error(WrongResult(name, typeid(T), result));
    }
  }

  static int GetPropertyCount(const engine::Material& material);
  // 0 colour, 1 vector, 2 and 3 float, 4 texture.
  static int GetPropertyType(const engine::Material& material, int index);
  static std::string GetPropertyName(const engine::Material& material, int index);
  static Value GetProperty(const engine::Material& material, int index);
  static void SetProperty(engine::Material& material, int index, const Value& value);
  static std::vector<std::shared_ptr<engine::Texture>> GetTextures(const engine::Material& material);
  // What the methods are handed for the material.
  static std::shared_ptr<engine::Shader> ShaderOf(const engine::Material& material);

 private:
  static const StaticMethod& Find(const std::string& name);
  static std::string WrongResult(const std::string& name, const std::type_info& expected, const std::any& result);
};
