#include "framework/scripting/engine_lua.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/lua/Json.h"
#include "engine/lua/Lua.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/system/DateTime.h"
#include "engine/web/UrlFetch.h"
#include "engine/web/WebRequest.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::lua::ClassBuilder;
using engine::lua::LuaEnv;
using engine::lua::Value;

using RotationOrVector = std::variant<Quaternion, Vector3>;

// The members every vector type shares. Besides the engine's method names the scripts read the
// lower-case properties (`v.magnitude`, `v.normalized`) they were written with.
template <class V>
void VectorCommon(ClassBuilder<V>& cls) {
  cls.Property("magnitude", [](const V& v) { return v.Magnitude(); })
      .Property("sqrMagnitude", [](const V& v) { return v.SqrMagnitude(); })
      .Property("normalized", [](const V& v) { return v.Normalized(); })
      .Method("Magnitude", [](const V& v) { return v.Magnitude(); })
      .Method("SqrMagnitude", [](const V& v) { return v.SqrMagnitude(); })
      .Method("Normalized", [](const V& v) { return v.Normalized(); })
      .Method("Normalize", [](V& v) { v.Normalize(); })
      .Method("ToString", [](const V& v) { return v.ToString(); })
      .Static("Dot", [](V a, V b) { return V::Dot(a, b); })
      .Static("Distance", [](V a, V b) { return V::Distance(a, b); })
      .Static("Lerp", [](V a, V b, float t) { return V::Lerp(a, b, t); })
      .Static("LerpUnclamped", [](V a, V b, float t) { return V::LerpUnclamped(a, b, t); })
      .Static("MoveTowards", [](V a, V b, float maxDelta) { return V::MoveTowards(a, b, maxDelta); })
      .Static("Scale", [](V a, V b) { return V::Scale(a, b); })
      .Static("Min", [](V a, V b) { return V::Min(a, b); })
      .Static("Max", [](V a, V b) { return V::Max(a, b); })
      .Static("Normalize", [](V v) { return v.Normalized(); })
      .Meta("__add", [](V a, V b) { return a + b; })
      .Meta("__sub", [](V a, V b) { return a - b; })
      .Meta("__unm", [](V v) { return -v; })
      .Meta("__div", [](V v, float s) { return v / s; })
      // Lua asks the left operand first and the right one when the left has no __mul, so one
      // function sees both `v * 2` and `2 * v`.
      .Meta("__mul",
            [](const Value& a, const Value& b) {
              return a.Is<float>() ? b.As<V>() * a.As<float>() : a.As<V>() * b.As<float>();
            })
      .Meta("__eq", [](V a, V b) { return a == b; })
      .Meta("__tostring", [](const V& v) { return v.ToString(); });
}

void ExportVectors(LuaEnv& env) {
  auto vector2 = env.Class<Vector2>("Vector2");
  vector2.Constructor<>()
      .Constructor<float, float>()
      .Property("x", &Vector2::x)
      .Property("y", &Vector2::y)
      .Method("Set", [](Vector2& v, float x, float y) { v.Set(x, y); })
      .StaticProperty("zero", &Vector2::zero)
      .StaticProperty("one", &Vector2::one)
      .StaticProperty("up", &Vector2::up)
      .StaticProperty("down", &Vector2::down)
      .StaticProperty("left", &Vector2::left)
      .StaticProperty("right", &Vector2::right)
      .Static("Angle", &Vector2::Angle)
      .Static("SignedAngle", &Vector2::SignedAngle)
      .Static("Reflect", &Vector2::Reflect)
      .Static("ClampMagnitude", &Vector2::ClampMagnitude);
  VectorCommon(vector2);

  auto vector3 = env.Class<Vector3>("Vector3");
  vector3.Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float>()
      .Property("x", &Vector3::x)
      .Property("y", &Vector3::y)
      .Property("z", &Vector3::z)
      .Method("Set", [](Vector3& v, float x, float y, float z) { v.Set(x, y, z); })
      .StaticProperty("zero", &Vector3::zero)
      .StaticProperty("one", &Vector3::one)
      .StaticProperty("up", &Vector3::up)
      .StaticProperty("down", &Vector3::down)
      .StaticProperty("left", &Vector3::left)
      .StaticProperty("right", &Vector3::right)
      .StaticProperty("forward", &Vector3::forward)
      .StaticProperty("back", &Vector3::back)
      .Static("Cross", [](Vector3 a, Vector3 b) { return Vector3::Cross(a, b); })
      .Static("Slerp", &Vector3::Slerp)
      .Static("SlerpUnclamped", &Vector3::SlerpUnclamped)
      .Static("RotateTowards", &Vector3::RotateTowards)
      .Static("Angle", &Vector3::Angle)
      .Static("SignedAngle", &Vector3::SignedAngle)
      .Static("Project", &Vector3::Project)
      .Static("ProjectOnPlane", &Vector3::ProjectOnPlane)
      .Static("Reflect", &Vector3::Reflect)
      .Static("ClampMagnitude", &Vector3::ClampMagnitude)
      // The velocity is the script's own vector, changed in place as the engine's call does.
      .Static("SmoothDamp", &Vector3::SmoothDamp);
  VectorCommon(vector3);

  auto vector4 = env.Class<Vector4>("Vector4");
  vector4.Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Property("x", &Vector4::x)
      .Property("y", &Vector4::y)
      .Property("z", &Vector4::z)
      .Property("w", &Vector4::w)
      .Method("Set", [](Vector4& v, float x, float y, float z, float w) { v.Set(x, y, z, w); })
      .StaticProperty("zero", &Vector4::zero)
      .StaticProperty("one", &Vector4::one);
  VectorCommon(vector4);
}

void ExportQuaternion(LuaEnv& env) {
  env.Class<Quaternion>("Quaternion")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Property("x", &Quaternion::x)
      .Property("y", &Quaternion::y)
      .Property("z", &Quaternion::z)
      .Property("w", &Quaternion::w)
      .Property("eulerAngles", &Quaternion::EulerAngles, &Quaternion::SetEulerAngles)
      .Property("normalized", &Quaternion::Normalized)
      .Method("Normalize", [](Quaternion& q) { q.Normalize(); })
      .Static("Normalize", [](Quaternion q) { return q.Normalized(); })
      .Method("Set", &Quaternion::Set)
      .Method("ToString", &Quaternion::ToString)
      .Method("ToAngleAxis",
              [](const Quaternion& q) {
                float angle = 0.0f;
                Vector3 axis;
                q.ToAngleAxis(angle, axis);
                return std::make_tuple(angle, axis);
              })
      .Method("SetLookRotation",
              [](Quaternion& q, Vector3 forward, std::optional<Vector3> up) {
                q.SetLookRotation(forward, up.value_or(Vector3::up));
              })
      .Method("SetFromToRotation", &Quaternion::SetFromToRotation)
      .StaticProperty("identity", &Quaternion::identity)
      .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
      .Static("Euler", [](Vector3 degrees) { return Quaternion::Euler(degrees); })
      .Static("AngleAxis", &Quaternion::AngleAxis)
      .Static("LookRotation",
              [](Vector3 forward, std::optional<Vector3> up) {
                return Quaternion::LookRotation(forward, up.value_or(Vector3::up));
              })
      .Static("FromToRotation", &Quaternion::FromToRotation)
      .Static("Inverse", &Quaternion::Inverse)
      .Static("Dot", [](Quaternion a, Quaternion b) { return Quaternion::Dot(a, b); })
      .Static("Angle", &Quaternion::Angle)
      .Static("Lerp", &Quaternion::Lerp)
      .Static("LerpUnclamped", &Quaternion::LerpUnclamped)
      .Static("Slerp", &Quaternion::Slerp)
      .Static("SlerpUnclamped", &Quaternion::SlerpUnclamped)
      .Static("RotateTowards", &Quaternion::RotateTowards)
      // A rotation times a rotation is a rotation; times a vector it turns the vector.
      .Meta("__mul",
            [](const Quaternion& a, const RotationOrVector& b) -> RotationOrVector {
              if (const auto* rotation = std::get_if<Quaternion>(&b)) return a * *rotation;
              return a * std::get<Vector3>(b);
            })
      .Meta("__eq", [](Quaternion a, Quaternion b) { return a == b; })
      .Meta("__tostring", &Quaternion::ToString);
}

void ExportColor(LuaEnv& env) {
  env.Class<Color>("Color")
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Property("r", &Color::r)
      .Property("g", &Color::g)
      .Property("b", &Color::b)
      .Property("a", &Color::a)
      .Property("grayscale", [](const Color& c) { return c.Grayscale(); })
      .Property("maxColorComponent", [](const Color& c) { return c.MaxColorComponent(); })
      .Method("ToString", &Color::ToString)
      .StaticProperty("white", &Color::white)
      .StaticProperty("black", &Color::black)
      .StaticProperty("red", &Color::red)
      .StaticProperty("green", &Color::green)
      .StaticProperty("blue", &Color::blue)
      .StaticProperty("yellow", &Color::yellow)
      .StaticProperty("cyan", &Color::cyan)
      .StaticProperty("magenta", &Color::magenta)
      .StaticProperty("gray", &Color::gray)
      .StaticProperty("grey", &Color::grey)
      .StaticProperty("clear", &Color::clear)
      .Static("Lerp", [](Color a, Color b, float t) { return Color::Lerp(a, b, t); })
      .Static("LerpUnclamped", [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); })
      .Meta("__add", [](Color a, Color b) { return a + b; })
      .Meta("__sub", [](Color a, Color b) { return a - b; })
      .Meta("__mul",
            [](const Value& a, const Value& b) {
              if (a.Is<float>()) return b.As<Color>() * a.As<float>();
              if (b.Is<float>()) return a.As<Color>() * b.As<float>();
              return a.As<Color>() * b.As<Color>();
            })
      .Meta("__div", [](Color c, float s) { return c / s; })
      .Meta("__eq", [](Color a, Color b) { return a == b; })
      .Meta("__tostring", &Color::ToString);
}

// The area bounds of the maps and the cameras' viewports.
void ExportRect(LuaEnv& env) {
  env.Class<engine::Rect>("Rect")
      .Constructor<>()
      .Constructor<float, float, float, float>()
      .Property("x", &engine::Rect::x)
      .Property("y", &engine::Rect::y)
      .Property("width", &engine::Rect::width)
      .Property("height", &engine::Rect::height)
      .Property("xMax", &engine::Rect::XMax)
      .Property("yMax", &engine::Rect::YMax)
      .Method("Contains", [](const engine::Rect& rect, const engine::Vector2& point) { return rect.Contains(point); })
      .Meta("__tostring", [](const engine::Rect& rect) { return rect.ToString(); });
}

// Curves the scripts hand to the cameras and tweens (`AnimationCurve({ Keyframe(0, 0), Keyframe(1, 1) })`).
void ExportCurves(LuaEnv& env) {
  using engine::AnimationCurve;
  using engine::Keyframe;
  env.Class<Keyframe>("Keyframe")
      .Constructor<>()
      .Constructor<float, float>()
      .Constructor<float, float, float, float>()
      .Property("time", &Keyframe::time)
      .Property("value", &Keyframe::value)
      .Property("inTangent", &Keyframe::inTangent)
      .Property("outTangent", &Keyframe::outTangent);
  env.Class<AnimationCurve>("AnimationCurve")
      .Constructor<>()
      .Constructor<std::vector<Keyframe>>()
      .Property("length", &AnimationCurve::Length)
      .Property(
          "keys", [](const AnimationCurve& self) { return self.Keys(); },
          [](AnimationCurve& self, std::vector<Keyframe> keys) { self.SetKeys(std::move(keys)); })
      .Method("Evaluate", &AnimationCurve::Evaluate)
      .Method("AddKey", [](AnimationCurve& self, const Keyframe& key) { return self.AddKey(key); })
      .Method("AddKey", [](AnimationCurve& self, float time, float value) { return self.AddKey(time, value); })
      .Method("MoveKey", &AnimationCurve::MoveKey)
      .Method("RemoveKey", &AnimationCurve::RemoveKey)
      .Static("Linear", &AnimationCurve::Linear)
      .Static("Constant", &AnimationCurve::Constant)
      .Static("EaseInOut", &AnimationCurve::EaseInOut);
}

void ExportSceneObjects(LuaEnv& env) {
  using engine::Behaviour;
  using engine::Component;
  using engine::GameObject;
  using engine::Object;
  using engine::Space;
  using engine::Transform;

  // The binder already exports the base as "engine.Object"; the scripts also know it as `Object`,
  // where the engine's destroy calls live.
  env.Class<Object>("Object")
      .Static("Destroy", [](Object* object) { Object::Destroy(object); })
      .Static("DestroyImmediate", [](Object* object) { Object::DestroyImmediate(object); })
      .Static("DontDestroyOnLoad", [](GameObject* gameObject) { Object::DontDestroyOnLoad(gameObject); });

  env.Class<Component, Object>("Component")
      .Property("gameObject", &Component::gameObject)
      .Property("transform", &Component::transform)
      .Property("tag", &Component::tag)
      .Method("CompareTag", &Component::CompareTag);

  // A routine is a Routine value a host function answered, or a Lua function: a script routine
  // (engine/lua/Routines.h).
  env.Class<Behaviour, Component>("Behaviour")
      .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
      .Method("StartCoroutine", &engine::lua::StartCoroutine)
      .Method("StopCoroutine", &engine::lua::StopCoroutine)
      .Method("StopAllCoroutines", &Behaviour::StopAllCoroutines);

  env.Enum<Space>("Space").Value("World", Space::World).Value("Self", Space::Self);

  env.Class<Transform, Component>("Transform")
      .Property("parent", &Transform::parent, [](Transform& self, Transform* parent) { self.SetParent(parent); })
      .Property("root", &Transform::root)
      .Property("childCount", &Transform::childCount)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("lossyScale", &Transform::lossyScale)
      .Property("forward", &Transform::forward, &Transform::SetForward)
      .Property("right", &Transform::right, &Transform::SetRight)
      .Property("up", &Transform::up, &Transform::SetUp)
      .Method("SetParent",
              [](Transform& self, Transform* parent, std::optional<bool> worldPositionStays) {
                self.SetParent(parent, worldPositionStays.value_or(true));
              })
      .Method("GetChild", &Transform::GetChild)
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
      .Method("Find", &Transform::Find)
      .Method("DetachChildren", &Transform::DetachChildren)
      .Method("IsChildOf", [](const Transform& self, const Transform* parent) { return self.IsChildOf(parent); })
      .Method("SetLocalPositionAndRotation", &Transform::SetLocalPositionAndRotation)
      .Method("SetPositionAndRotation", &Transform::SetPositionAndRotation)
      .Method("TransformPoint", &Transform::TransformPoint)
      .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
      .Method("TransformDirection", &Transform::TransformDirection)
      .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
      .Method("TransformVector", &Transform::TransformVector)
      .Method("InverseTransformVector", &Transform::InverseTransformVector)
      .Method("Translate",
              [](Transform& self, Vector3 translation, std::optional<Space> relativeTo) {
                self.Translate(translation, relativeTo.value_or(Space::Self));
              })
      // Lua cannot tell a Space from a number, so the axis-and-angle turn is the three-argument one:
      // two arguments are always the Euler angles and their space.
      .Method("Rotate",
              [](Transform& self, Vector3 eulerDegrees, std::optional<Space> relativeTo) {
                self.Rotate(eulerDegrees, relativeTo.value_or(Space::Self));
              })
      .Method("Rotate", [](Transform& self, Vector3 axis, float angleDegrees,
                           Space relativeTo) { self.Rotate(axis, angleDegrees, relativeTo); })
      .Method("RotateAround", &Transform::RotateAround)
      .Method("LookAt", [](Transform& self, const Transform& target,
                           std::optional<Vector3> worldUp) { self.LookAt(target, worldUp.value_or(Vector3::up)); })
      .Method("LookAt", [](Transform& self, Vector3 worldPoint, std::optional<Vector3> worldUp) {
        self.LookAt(worldPoint, worldUp.value_or(Vector3::up));
      });

  env.Class<GameObject, Object>("GameObject")
      .Static("Create", [](std::optional<std::string> name,
                           Transform* parent) { return GameObject::Create(name.value_or("New Game Object"), parent); })
      .Static("Find", [](std::string_view nameOrPath) { return GameObject::Find(nameOrPath); })
      .Static("FindWithTag", [](std::string_view tag) { return GameObject::FindWithTag(tag); })
      .Static("FindGameObjectsWithTag", [](std::string_view tag) { return GameObject::FindGameObjectsWithTag(tag); })
      .Static("Destroy", [](Object* object) { Object::Destroy(object); })
      .Static("DestroyImmediate", [](Object* object) { Object::DestroyImmediate(object); })
      .Static("DontDestroyOnLoad", [](GameObject* gameObject) { Object::DontDestroyOnLoad(gameObject); })
      .Property("transform", &GameObject::transform)
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Property("tag", &GameObject::tag, [](GameObject& self, std::string tag) { self.SetTag(std::move(tag)); })
      .Method("SetActive", &GameObject::SetActive)
      .Method("CompareTag", &GameObject::CompareTag)
      .Method("AddComponent", [](GameObject& self, std::string_view typeName) { return self.AddComponent(typeName); })
      .Method("GetComponent",
              [](const GameObject& self, std::string_view typeName) { return self.GetComponent(typeName); });
}

void ExportTimeAndApplication(LuaEnv& env) {
  using engine::Application;
  using engine::NetworkReachability;
  using engine::RuntimePlatform;
  using engine::Time;

  env.Class<Time>("Time")
      .StaticProperty("time", &Time::time)
      .StaticProperty("deltaTime", &Time::deltaTime)
      .StaticProperty("timeSinceLevelLoad", &Time::timeSinceLevelLoad)
      .StaticProperty("unscaledTime", &Time::unscaledTime)
      .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
      .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
      .StaticProperty("fixedTime", &Time::fixedTime)
      .StaticProperty("frameCount", &Time::frameCount)
      .StaticProperty("captureFramerate", &Time::captureFramerate, &Time::SetCaptureFramerate)
      .StaticProperty("maximumDeltaTime", &Time::maximumDeltaTime, &Time::SetMaximumDeltaTime)
      .StaticProperty("inFixedTimeStep", &Time::inFixedTimeStep);

  env.Enum<RuntimePlatform>("RuntimePlatform").Values(engine::RuntimePlatformNames());
  env.Enum<NetworkReachability>("NetworkReachability").Values(engine::NetworkReachabilityNames());

  env.Class<Application>("Application")
      .StaticProperty("dataPath", [] { return Application::dataPath().string(); })
      .StaticProperty("streamingAssetsPath", [] { return Application::streamingAssetsPath().string(); })
      .StaticProperty("persistentDataPath", [] { return Application::persistentDataPath().string(); })
      .StaticProperty("temporaryCachePath", [] { return Application::temporaryCachePath().string(); })
      .StaticProperty("platform", &Application::platform)
      .StaticProperty("isEditor", &Application::isEditor)
      .StaticProperty("isMobilePlatform", &Application::isMobilePlatform)
      .StaticProperty("version", &Application::version)
      .StaticProperty("identifier", &Application::identifier)
      .StaticProperty("targetFrameRate", &Application::TargetFrameRate, &Application::SetTargetFrameRate)
      .StaticProperty("runInBackground", &Application::runInBackground, &Application::SetRunInBackground)
      .StaticProperty("internetReachability", &Application::internetReachability)
      .StaticProperty("isPlaying", &Application::isPlaying)
      .Static("GetSetting", [](std::string_view key) { return Application::Setting(key); })
      .Static("Quit", &Application::Quit);
}

// The clock values and pending operations the framework's calls hand back.
void ExportDateTimeAndOperations(LuaEnv& env) {
  using engine::AsyncOperation;
  using engine::DateTime;
  env.Class<DateTime>("DateTime")
      .Property("Ticks", &DateTime::Ticks)
      .Property("Year", &DateTime::Year)
      .Property("Month", &DateTime::Month)
      .Property("Day", &DateTime::Day)
      .Property("Hour", &DateTime::Hour)
      .Property("Minute", &DateTime::Minute)
      .Property("Second", &DateTime::Second)
      .Property("Millisecond", &DateTime::Millisecond)
      .Method("AddTicks", &DateTime::AddTicks)
      .Method("ToLocalTime", &DateTime::ToLocalTime)
      .Method("ToUniversalTime", &DateTime::ToUniversalTime)
      .Method("ToString", &DateTime::ToString)
      .StaticProperty("Now", &DateTime::Now)
      .StaticProperty("UtcNow", &DateTime::UtcNow)
      .Static("Parse", &DateTime::Parse)
      .Meta("__eq", [](const DateTime& a, const DateTime& b) { return a == b; })
      .Meta("__lt", [](const DateTime& a, const DateTime& b) { return a < b; })
      .Meta("__le", [](const DateTime& a, const DateTime& b) { return a <= b; })
      .Meta("__tostring", &DateTime::ToString);
  env.Class<AsyncOperation>("AsyncOperation")
      .Property("isDone", &AsyncOperation::IsDone)
      .Property("progress", &AsyncOperation::Progress);
}

// What the scripts' routines are made of and wait for, under the engine's own names: a script routine
// yields one of the waits (`coroutine.yield(WaitForSeconds(0.5))`), a Routine or the Coroutine that
// StartCoroutine answered.
void ExportRoutines(LuaEnv& env) {
  using engine::WaitForSeconds;
  using engine::WaitForSecondsRealtime;
  env.Class<engine::lua::RoutineValue>("Routine");
  env.Class<engine::lua::RoutineHandle>("Coroutine");
  env.Class<engine::NextFrame>("NextFrame").Constructor<>();
  env.Class<WaitForSeconds>("WaitForSeconds").Constructor<float>().Property("seconds", &WaitForSeconds::seconds);
  env.Class<WaitForSecondsRealtime>("WaitForSecondsRealtime")
      .Constructor<float>()
      .Property("seconds", &WaitForSecondsRealtime::seconds);
  env.Class<engine::WaitForEndOfFrame>("WaitForEndOfFrame").Constructor<>();
  env.Class<engine::WaitForFixedUpdate>("WaitForFixedUpdate").Constructor<>();
}

// The engine's transfers as the download and GET helpers hand them to the scripts: what a script reads
// off a transfer it watches. Making and sending them is the helpers' work.
void ExportTransfers(LuaEnv& env) {
  using engine::UrlFetch;
  using engine::WebRequest;
  env.Class<WebRequest>("WebRequest")
      .Property("url", &WebRequest::url)
      .Property("isDone", &WebRequest::IsDone)
      .Property("error", &WebRequest::error)
      .Property("responseCode", &WebRequest::responseCode)
      .Property("downloadProgress", &WebRequest::downloadProgress)
      .Property("downloadedBytes", &WebRequest::downloadedBytes)
      .Method("GetResponseHeader", &WebRequest::GetResponseHeader);
  env.Class<UrlFetch, engine::AsyncOperation>("UrlFetch")
      .Property("url", &UrlFetch::url)
      .Property("bytes", &UrlFetch::bytes)
      .Property("text", &UrlFetch::text)
      .Property("error", &UrlFetch::error)
      .Property("responseCode", &UrlFetch::responseCode)
      .Property("bytesDownloaded", &UrlFetch::bytesDownloaded)
      .Method("GetResponseHeader", &UrlFetch::GetResponseHeader)
      .Method("Abort", &UrlFetch::Abort);
}

}  // namespace

void RegisterEngineLua(LuaEnv& env) {
  ExportVectors(env);
  ExportQuaternion(env);
  ExportColor(env);
  ExportRect(env);
  ExportCurves(env);
  ExportSceneObjects(env);
  ExportTimeAndApplication(env);
  ExportDateTimeAndOperations(env);
  ExportRoutines(env);
  ExportTransfers(env);
}
