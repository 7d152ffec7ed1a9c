/*
 * Binds rendering behaviours, materials and shaders to Lua, and opens the shader utility's method
 * table to scripts. Most bindings are plain member pointers; the table is the involved part. A Lua
 * proxy forwards each access to host callbacks, which work on the one map behind
 * ShaderPropertyInterface::methods(). Values cross between std::any and Lua through ToScript and
 * FromScript. A script's function is stored in that map as a ScriptMethod, so host code calls it
 * like any other entry. The Lua chunk has to run before a script function can be installed,
 * because it supplies the apply helper that such a function is called with.
 */
#include "framework/presentation/rendering_lua.h"

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Texture.h"
#include "engine/core/Behaviour.h"
#include "engine/lua/Lua.h"
#include "framework/presentation/MaterialHelpers.h"
#include "framework/presentation/MirrorReflection.h"
#include "framework/presentation/SceneBuffer.h"
#include "framework/presentation/TransformAnimators.h"

namespace {

using engine::Behaviour;
using engine::lua::LuaEnv;

void ExportSceneBuffer(LuaEnv& env) {
  env.Class<MirrorReflection, Behaviour>("MirrorReflection")
      .Property("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
      .Property("m_TextureSize", &MirrorReflection::m_TextureSize)
      .Property("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
      .Property("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
  // Both properties belong to the class, not to one component, so a script reads and writes them
  // without an instance.
  env.Class<SetRes, Behaviour>("SetRes")
      .StaticProperty("pixelScale", &SetRes::pixelScale)
      .StaticProperty("SceneBuffer", &SetRes::SceneBuffer);
  env.Class<SetChild, Behaviour>("SetChild");
  env.Class<SetSceneBuffer, Behaviour>("SetSceneBuffer");
  env.Class<GetRes, Behaviour>("GetRes").Property("resSet", &GetRes::resSet);
  // What tools and the demo read of a mirror, its cameras being hidden from GameObject.Find: the camera
  // it renders through for a camera (nil before that camera first looked at it) and its texture.
  env.Class<MirrorReflection, Behaviour>("MirrorReflection")
      .Method("ReflectionCameraFor", &MirrorReflection::ReflectionCameraFor)
      .Property("reflectionTexture", &MirrorReflection::reflectionTexture);
}

// The behaviours here are bound through member pointers alone, with no conversion or check in
// between, so any limit on a value has to come from the behaviour itself.
void ExportAnimators(LuaEnv& env) {
  env.Class<RandomRotation, Behaviour>("RandomRotation")
      .Property("rotSpeed", &RandomRotation::rotSpeed)
      .Property("driftSpeed", &RandomRotation::driftSpeed)
      .Property("randomSpinSpeed", &RandomRotation::randomSpinSpeed)
      .Property("randomDir", &RandomRotation::randomDir);
  // Registered with its base and no members of its own.
  env.Class<rote, Behaviour>("rote");
  env.Class<AutoRotary, Behaviour>("AutoRotary").Property("vector", &AutoRotary::vector);
  env.Class<Rotator, Behaviour>("Rotator")
      .Property("Rate", &Rotator::Rate)
      .Property("rotateVertically", &Rotator::rotateVertically)
      .Property("rotateinEditor", &Rotator::rotateinEditor);
  // The value names come from the list kept beside the enum, so a new axis is added there and
  // needs no edit here. The dotted Lua name mirrors the C++ nesting.
  env.Enum<RotationConstraint::ConstraintAxis>("RotationConstraint.ConstraintAxis")
      .Values(RotationConstraint::ConstraintAxisNames());
  env.Class<RotationConstraint, Behaviour>("RotationConstraint")
      .Property("axis", &RotationConstraint::axis)
      .Property("min", &RotationConstraint::min)
      .Property("max", &RotationConstraint::max)
      .Property("thisTransform", &RotationConstraint::thisTransform)
      .Property("rotateAround", &RotationConstraint::rotateAround)
      .Property("minQuaternion", &RotationConstraint::minQuaternion)
      .Property("maxQuaternion", &RotationConstraint::maxQuaternion)
      .Property("range", &RotationConstraint::range);
  env.Class<DelayedDestroyController, Behaviour>("DelayedDestroyController")
      .Property("destroyDelay", &DelayedDestroyController::destroyDelay);
}

// Shared binding for the flip-book behaviours, which need no common base: T must have these eight
// members under exactly these names, and a type that lacks one fails to compile. The Lua name is
// passed separately because it cannot be derived from T.
template <class T>
void ExportFlipBook(LuaEnv& env, const char* name) {
  env.Class<T, Behaviour>(name)
      .Property("uvAnimationTileX", &T::uvAnimationTileX)
      .Property("uvAnimationTileY", &T::uvAnimationTileY)
      .Property("framesPerSecond", &T::framesPerSecond)
      .Property("loop", &T::loop)
      .Property("play", &T::play)
      .Property("index", &T::index)
      .Property("offsettime", &T::offsettime)
      .Property("Hidewhenstopplaying", &T::Hidewhenstopplaying);
}

// A device has no shader utility: each operation raises the error of the method it lacks.
void ExportMaterialHelpers(LuaEnv& env) {
  env.Class<DragonBall, Behaviour>("DragonBall")
      .Method("SetBallWaterPercent", &DragonBall::SetBallWaterPercent)
      .Property("water1", &DragonBall::water1)
      .Property("water2", &DragonBall::water2)
      .Property("water3", &DragonBall::water3);
  env.Class<UVmove_tile, Behaviour>("UVmove_tile")
      .Property("m_SpeedU", &UVmove_tile::m_SpeedU)
      .Property("m_SpeedV", &UVmove_tile::m_SpeedV)
      .Property("Tile", &UVmove_tile::Tile);
  env.Class<test_uv, Behaviour>("test_uv")
      .Property("xspeed", &test_uv::xspeed)
      .Property("yspeed", &test_uv::yspeed)
      .Property("v2", &test_uv::v2);
  ExportFlipBook<AnimationUV1>(env, "AnimationUV1");
  ExportFlipBook<AnimationUV>(env, "AnimationUV");
  env.Class<AnimationCurveTutor, Behaviour>("AnimationCurveTutor").Property("anim", &AnimationCurveTutor::anim);
  env.Class<ChangeOrderInLayer, Behaviour>("ChangeOrderInLayer").Property("order", &ChangeOrderInLayer::order);
  env.Class<EnableCameraDepthInForward, Behaviour>("EnableCameraDepthInForward")
      .Method("Set", &EnableCameraDepthInForward::Set);
  // As with the constraint axes, the names are taken from the list kept beside the enum, so the
  // two sides cannot drift apart here.
  env.Enum<SoftNormalsToVertexColor::Method>("SoftNormalsToVertexColor.Method")
      .Values(SoftNormalsToVertexColor::MethodNames());
  env.Class<SoftNormalsToVertexColor, Behaviour>("SoftNormalsToVertexColor")
      .Property("method", &SoftNormalsToVertexColor::method)
      .Property("generateOnAwake", &SoftNormalsToVertexColor::generateOnAwake)
      .Property("generateNow", &SoftNormalsToVertexColor::generateNow)
      .Method("TryGenerate", &SoftNormalsToVertexColor::TryGenerate);
  env.Class<SetTimeToShader, Behaviour>("SetTimeToShader")
      .Property("ps_renderer", &SetTimeToShader::ps_renderer)
      .Property("ps", &SetTimeToShader::ps)
      .Property("ps_mat", &SetTimeToShader::ps_mat);
  env.Class<UVmove_tile, Behaviour>("UVmove_tile").Property("_Material", &UVmove_tile::_Material);
  env.Class<test_uv, Behaviour>("test_uv").Property("material", &test_uv::material);
}

// ---- Materials, shaders and the shader utility's table ----

using engine::Material;
using engine::Shader;
using engine::lua::Value;

// What a host method's parameter or result is on the Lua side.
using ScriptArg = std::variant<bool, int, float, std::string, std::shared_ptr<Shader>, std::shared_ptr<Material>,
                               std::shared_ptr<engine::Texture>, Value>;
using ScriptArgs = std::vector<std::optional<ScriptArg>>;
using Apply = engine::lua::Function<Value(Value, int, ScriptArgs)>;

// Turns a host value into its Lua form by trying one type after another. The pointer form of
// any_cast matches the exact stored type and gives null otherwise, so nothing is converted on the
// way: a long or a const char* matches no case and ends in the throw.
std::optional<ScriptArg> ToScript(const std::any& value) {
  // An empty std::any becomes nil and still takes up its place in the argument list, so the
  // parameters after it do not shift.
  if (!value.has_value()) return std::nullopt;
  if (const auto* v = std::any_cast<bool>(&value)) return *v;
  if (const auto* v = std::any_cast<int>(&value)) return *v;
  if (const auto* v = std::any_cast<float>(&value)) return *v;
  // ScriptArg has no double, so a double is narrowed to float and loses precision beyond about
  // seven digits.
  if (const auto* v = std::any_cast<double>(&value)) return static_cast<float>(*v);
  if (const auto* v = std::any_cast<std::string>(&value)) return *v;
  if (const auto* v = std::any_cast<std::shared_ptr<Shader>>(&value)) return *v;
  if (const auto* v = std::any_cast<std::shared_ptr<Material>>(&value)) return *v;
  if (const auto* v = std::any_cast<std::shared_ptr<engine::Texture>>(&value)) return *v;
  // A Lua value that FromScript could not translate comes back out here unchanged, which lets
  // tables and functions pass through host code.
  if (const auto* v = std::any_cast<Value>(&value)) return *v;
  // An unknown type raises an error instead of turning into nil, which a script could not tell
  // from an absent value. The type name in the message is whatever the compiler's type_info
  // reports.
  throw std::runtime_error(std::string("ShaderPropertyInterface: a value of type ") + value.type().name() +
                           " has no Lua form");
}

// Whole numbers come back as int (the utility's counts, types and indices), others as float.
std::any FromScript(const Value& value) {
  switch (value.Type()) {
    case engine::lua::ValueType::Nil: return std::any();
    case engine::lua::ValueType::Boolean: return value.As<bool>();
    case engine::lua::ValueType::String: return value.As<std::string>();
    case engine::lua::ValueType::Number: {
      const double number = value.As<double>();
      // 3.0 becomes int 3, 2.5 stays float 2.5, and 3000000000 is whole but above INT32_MAX, so it
      // becomes a float too. The range test has to come before the cast, since converting an
      // out-of-range double to int is undefined. NaN fails the first comparison and infinity the
      // range test, so both go on as floats. A receiver cannot tell whether a script wrote 2 or
      // 2.0.
      if (std::trunc(number) == number && number >= INT32_MIN && number <= INT32_MAX) return static_cast<int>(number);
      return static_cast<float>(number);
    }
    default: break;
  }
  // What is left is mostly userdata, so each handle type is asked for in turn. The shared_ptr is
  // kept in the result, and the host shares ownership for as long as it holds the value.
  if (value.Is<std::shared_ptr<Shader>>()) return value.As<std::shared_ptr<Shader>>();
  if (value.Is<std::shared_ptr<Material>>()) return value.As<std::shared_ptr<Material>>();
  if (value.Is<std::shared_ptr<engine::Texture>>()) return value.As<std::shared_ptr<engine::Texture>>();
  // Tables, functions and other objects travel as the Lua value itself, the last case that
  // ToScript recognises.
  return value;
}

// A script's function in the table: the host's parameters go in as Lua values and its first result
// comes back as the host's. It reads back as the function the script put in.
struct ScriptMethod {
  // The key it was installed under, kept for the error message below.
  std::string name;
  // The script's original function, which the proxy hands back on reading, so that methods.X == f
  // holds after methods.X = f.
  Value function;
  // The chunk's Lua helper, copied into each method so that the call needs nothing from the
  // registration code.
  Apply apply;

  std::any operator()(std::span<const std::any> parameters) const {
    // The map is static and can outlive the Lua environment whose function it holds, so this test
    // must come before anything touches the function.
    if (!function.IsAlive())
      throw std::runtime_error("ShaderPropertyInterface: the method \"" + name +
                               "\" is a function of a Lua environment that has ended");
    ScriptArgs arguments;
    for (const std::any& parameter : parameters) arguments.push_back(ToScript(parameter));
    // The count goes along because Lua's length operator is unreliable on a table with nils. For a
    // material, an empty value and 3 the count is 3, and the helper unpacks positions 1 to 3 as
    // material, nil, 3.
    return FromScript(apply(function, static_cast<int>(arguments.size()), arguments));
  }
};

// The Lua side of `methods`: a table that stays empty, so that every read, write and walk of it goes
// to the host's table. `apply` calls with nil parameters kept in their places; `replace` copies what a
// script assigns (the table itself too) before the host swaps it in.
constexpr std::string_view kMethodsTable = R"(
return function(get, set, names, call, reset)
  local function apply(f, n, args) return f(table.unpack(args, 1, n)) end
  -- A host method reads as one function for each name, which the host knows again when it is put back.
  local wrappers, hosted = {}, setmetatable({}, {__mode = "k"})
  local function read(_, name)
    local method, script = get(name)
    if script or method == nil then return method end
    local wrapper = wrappers[name]
    if wrapper == nil then
      wrapper = function(...) return call(name, select("#", ...), {...}) end
      wrappers[name], hosted[wrapper] = wrapper, name
    end
    return wrapper
  end
  local proxy = setmetatable({}, {
    __index = read,
    __newindex = function(_, name, method) set(name, method, hosted[method]) end,
    __pairs = function()
      local list, i = names(), 0
      return function()
        i = i + 1
        if list[i] ~= nil then return list[i], read(nil, list[i]) end
      end
    end,
    __tostring = function() return "ShaderPropertyInterface.methods" end,
  })
  local function replace(methods)
    local scripts, hosts = {}, {}
    if methods ~= nil then
      for name, method in pairs(methods) do
        if hosted[method] then hosts[name] = hosted[method] else scripts[name] = method end
      end
    end
    reset(scripts, hosts)
  end
  return proxy, apply, replace
end
)";

// The shorthands are thin names over the general accessors: mainTexture and GetTexture("_MainTex")
// read the same slot, and color is the property "_Color". The material's shader is kept as a name,
// not as a pointer, and is looked up again on each read.
void ExportShaders(LuaEnv& env) {
  env.Class<Shader, engine::Object>("Shader")
      .Static("Find", [](std::string_view name) { return Shader::Find(name); })
      .Property("renderQueue", &Shader::renderQueue)
      .Method("HasProperty", &Shader::HasProperty)
      .Method("GetPropertyCount", &Shader::GetPropertyCount)
      .Method("GetPropertyName", &Shader::GetPropertyName)
      // The utility's numbers: 0 colour, 1 vector, 2 float, 3 range, 4 texture.
      .Method("GetPropertyType",
              [](const Shader& self, int index) { return static_cast<int>(self.GetPropertyType(index)); });

  // The engine's shorthands for the usual property names; `shader` is nil while no shader of the
  // material's shader name is loaded.
  env.Class<Material, engine::Object>("Material")
      .Property(
          "shader", [](const Material& self) { return Shader::Find(self.shaderName()); },
          [](Material& self, const std::shared_ptr<Shader>& shader) {
            // Must come before the next line, which dereferences the pointer to get its name.
            if (!shader) throw std::invalid_argument("Material.shader: a material needs a shader, got nil");
            self.SetShaderName(shader->name());
          })
      .Property(
          "color", [](const Material& self) { return self.GetColor("_Color"); },
          [](Material& self, engine::Color color) { self.SetColor("_Color", color); })
      .Property(
          "mainTexture", [](const Material& self) { return self.GetTexture("_MainTex"); },
          [](Material& self, std::shared_ptr<engine::Texture> texture) {
            self.SetTexture("_MainTex", std::move(texture));
          })
      .Property(
          "mainTextureOffset", [](const Material& self) { return self.GetTextureOffset("_MainTex"); },
          [](Material& self, engine::Vector2 offset) { self.SetTextureOffset("_MainTex", offset); })
      .Property(
          "mainTextureScale", [](const Material& self) { return self.GetTextureScale("_MainTex"); },
          [](Material& self, engine::Vector2 scale) { self.SetTextureScale("_MainTex", scale); })
      .Method("GetTexture", &Material::GetTexture)
      .Method("SetTexture", &Material::SetTexture)
      .Method("GetTextureOffset", &Material::GetTextureOffset)
      .Method("SetTextureOffset", &Material::SetTextureOffset)
      .Method("GetTextureScale", &Material::GetTextureScale)
      .Method("SetTextureScale", &Material::SetTextureScale);
}

// The material a script hands the utility's operations; nil is refused by name.
Material& MaterialArg(const std::shared_ptr<Material>& material) {
  // The returned reference is owned by the caller's shared_ptr, so it is good for the length of
  // the call and must not be stored.
  if (!material) throw std::invalid_argument("ShaderPropertyInterface: expected a material, got nil");
  return *material;
}

// Wires up the methods table in a fixed order: build the five host callbacks, run the chunk that
// turns them into a proxy with two helpers, fill in the apply cell, then register the class. The
// map belongs to ShaderPropertyInterface and is shared by each environment registered this way,
// while the proxy and its helpers are made anew on each call.
void ExportShaderPropertyInterface(LuaEnv& env) {
  using SPI = ShaderPropertyInterface;
  // The host's table from Lua: a script's function as itself (and true), a host one as true (and false).
  std::function<std::tuple<std::optional<ScriptArg>, bool>(std::string)> get = [](std::string name) {
    using Found = std::tuple<std::optional<ScriptArg>, bool>;
    const auto found = SPI::methods().find(name);
    // An entry holding an empty function counts as absent, here and in the list of names, so
    // reading and walking the table agree.
    if (found == SPI::methods().end() || !found->second) return Found(std::nullopt, false);
    // The target lookup gives null for any callable that is not a ScriptMethod, which is how
    // script entries and host entries are told apart throughout.
    if (const auto* script = found->second.target<ScriptMethod>()) return Found(ScriptArg(script->function), true);
    // The true is a mere marker: the chunk sees a non-nil value without the script flag and
    // returns its cached wrapper for that name.
    return Found(ScriptArg(true), false);
  };
  // Takes a snapshot of the names in the map's sorted order. A walk in Lua runs over this list, so
  // a script may add or erase methods during it; a name erased before its turn still shows up,
  // with nil as its method.
  std::function<std::vector<std::string>()> names = [] {
    std::vector<std::string> list;
    for (const auto& [name, method] : SPI::methods())
      if (method) list.push_back(name);
    return list;
  };
  std::function<std::optional<ScriptArg>(std::string, int, engine::lua::Table)> call =
      [](std::string name, int count, engine::lua::Table arguments) {
        std::vector<std::any> parameters;
        // Lua positions start at 1, and count is the number of arguments the script passed,
        // trailing nils included. A call f(m, nil, nil) therefore gives three parameters, the last
        // two empty.
        for (int i = 1; i <= count; ++i) parameters.push_back(FromScript(arguments.Get<Value>(i)));
        return ToScript(SPI::Call<std::any>(name, parameters));
      };
  // The chunk's apply, given back only once the chunk has run.
  auto apply = std::make_shared<Apply>();
  // Holds the shared cell, not its contents, because the helper does not exist yet when this
  // lambda is made. The cell is read at each install, which happens through the proxy or the
  // replace helper, and scripts get neither before it is filled.
  auto install = [apply](std::map<std::string, SPI::StaticMethod>& table, const std::string& name,
                         const Value& method) {
    // The test is on the Lua type itself, so a table made callable by a __call metamethod is
    // refused as well.
    if (method.Type() != engine::lua::ValueType::Function)
      throw std::invalid_argument("ShaderPropertyInterface.methods: \"" + name + "\" must be a function");
    table[name] = ScriptMethod{name, method, *apply};
  };
  // A host method put back in, under its own name or another: the host's own, not a call of itself.
  auto hostMethod = [](const std::map<std::string, SPI::StaticMethod>& table, const std::string& name) {
    // The name is the one the wrapper was read under. After methods.B = methods.A the lookup is
    // for "A", and B receives a copy of that function. The method must still sit under its own
    // name: once A has been erased or holds a script's function, assigning a saved wrapper of it
    // raises the error.
    const auto found = table.find(name);
    if (found == table.end() || !found->second || found->second.target<ScriptMethod>())
      throw std::invalid_argument("ShaderPropertyInterface.methods: the host method \"" + name + "\" is gone");
    return found->second;
  };
  std::function<void(std::string, Value, std::optional<std::string>)> set =
      [install, hostMethod](std::string name, Value method, std::optional<std::string> host) {
        // The host name is set when the chunk recognises the assigned function as one of its own
        // wrappers. The right side of the assignment is evaluated first, so a throw from
        // hostMethod leaves no empty entry behind under the new name.
        if (host)
          SPI::methods()[name] = hostMethod(SPI::methods(), *host);
        else if (method.IsNil())
          SPI::methods().erase(name);
        else
          install(SPI::methods(), name, method);
      };
  // Checked whole before it replaces the old.
  std::function<void(std::map<std::string, Value>, std::map<std::string, std::string>)> reset =
      [install, hostMethod](std::map<std::string, Value> scripts, std::map<std::string, std::string> hosts) {
        // Built aside so that an error on any entry leaves the live map as it was.
        std::map<std::string, SPI::StaticMethod> table;
        for (const auto& [name, method] : scripts) install(table, name, method);
        // Host methods are looked up in the live map, which is still whole at this point.
        // Assigning { A = methods.B, B = methods.A } therefore swaps the two, since both are
        // copied from the old state.
        for (const auto& [name, host] : hosts) table[name] = hostMethod(SPI::methods(), host);
        SPI::methods() = std::move(table);
      };
  using Factory = engine::lua::Function<std::tuple<Value, Apply, engine::lua::Function<void(Value)>>(
      decltype(get), decltype(set), decltype(names), decltype(call), decltype(reset))>;
  // The chunk returns a single function, hence front(). The leading "=" makes Lua show the chunk
  // name as written in its error messages.
  const Factory factory = env.DoString(kMethodsTable, "=ShaderPropertyInterface.methods").front().As<Factory>();
  // The results come in the order of the chunk's last return: proxy, apply, replace.
  const auto made = factory(get, set, names, call, reset);
  // Captured by the getter of the methods property, so each read in this environment gives the
  // same table.
  const Value proxy = std::get<0>(made);
  *apply = std::get<1>(made);
  const auto replace = std::get<2>(made);

  using PropertyValue = std::variant<engine::Color, engine::Vector4, float, std::shared_ptr<engine::Texture>>;
  // Each operation passes its material through MaterialArg, so nil is refused before the utility
  // is called.
  env.Class<SPI>("ShaderPropertyInterface")
      // Read, it is the live table; assigned, a table replaces every method (nil empties it).
      .StaticProperty(
          "methods", [proxy] { return proxy; }, [replace](Value methods) { replace(methods); })
      .Static("GetPropertyCount",
              [](const std::shared_ptr<Material>& material) { return SPI::GetPropertyCount(MaterialArg(material)); })
      .Static("GetPropertyType", [](const std::shared_ptr<Material>& material,
                                    int index) { return SPI::GetPropertyType(MaterialArg(material), index); })
      .Static("GetPropertyName", [](const std::shared_ptr<Material>& material,
                                    int index) { return SPI::GetPropertyName(MaterialArg(material), index); })
      .Static("GetProperty",
              [](const std::shared_ptr<Material>& material, int index) -> std::optional<PropertyValue> {
                // SPI::Value is the utility's own variant, not the Lua Value used elsewhere here.
                SPI::Value value = SPI::GetProperty(MaterialArg(material), index);
                return std::visit(
                    [](auto&& held) -> std::optional<PropertyValue> {
                      // The choice has to be made at compile time: PropertyValue has no monostate
                      // alternative, so the other branch would not compile for it. A property
                      // without a value thus reads as nil.
                      if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
                        return std::nullopt;
                      else
                        return PropertyValue(std::move(held));
                    },
                    std::move(value));
              })
      .Static("SetProperty",
              [](const std::shared_ptr<Material>& material, int index, std::optional<PropertyValue> value) {
                // With nil from the script this stays as default-constructed and is passed on like
                // that, so the utility decides what an absent value means. Otherwise the visit
                // copies whichever alternative the script supplied.
                SPI::Value held;
                if (value) std::visit([&held](auto&& v) { held = std::move(v); }, std::move(*value));
                SPI::SetProperty(MaterialArg(material), index, held);
              })
      .Static("GetTextures",
              [](const std::shared_ptr<Material>& material) { return SPI::GetTextures(MaterialArg(material)); });
}

}  // namespace

// Takes the environment by reference and passes the same one to each group.
void RegisterRenderingLua(LuaEnv& env) {
  ExportSceneBuffer(env);
  ExportAnimators(env);
  ExportMaterialHelpers(env);
  ExportShaders(env);
  ExportShaderPropertyInterface(env);
}
