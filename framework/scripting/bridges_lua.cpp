/*
 * Exports the navigation, physics and image effect types and the static helper classes to Lua.
 * Plain members are bound by pointer, while lambdas adapt the calls whose C++ shape does not suit
 * a script: out parameters become extra return values and optional arguments get their defaults.
 * RegisterBridgesLua is the single entry point and runs the four groups on one environment.
 */
#include "framework/scripting/bridges_lua.h"

#include <optional>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/Lua.h"
#include "engine/lua/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrectionCurves.h"
#include "framework/scripting/LuaCallBridge.h"
#include "framework/scripting/LuaClickCheck.h"
#include "framework/scripting/LuaCustomExport.h"
#include "framework/scripting/LuaSystemInfo.h"
#include "framework/scripting/LuaTransform.h"

namespace {

using engine::Vector3;
using engine::lua::LuaEnv;

// Covers the hit record, the path and its status, the static queries and the agent. Names given as
// strings are what scripts use, so changing one breaks the scripts that read it.
void ExportNavigation(LuaEnv& env) {
  using engine::NavMeshHit;
  // The empty constructor lets a script make a blank record of its own.
  env.Class<NavMeshHit>("NavMeshHit")
      .Constructor<>()
      .Property("position", &NavMeshHit::position)
      .Property("normal", &NavMeshHit::normal)
      .Property("distance", &NavMeshHit::distance)
      .Property("mask", &NavMeshHit::mask)
      .Property("hit", &NavMeshHit::hit);

  using engine::NavMeshPath;
  env.Enum<engine::NavMeshPathStatus>("NavMeshPathStatus")
      .Value("PathComplete", engine::NavMeshPathStatus::PathComplete)
      .Value("PathPartial", engine::NavMeshPathStatus::PathPartial)
      .Value("PathInvalid", engine::NavMeshPathStatus::PathInvalid);
  // A script creates the path itself and passes it to CalculatePath to be filled. The corners
  // getter is a lambda whose deduced return type drops any reference, so the script does not hold
  // the path's own storage.
  env.Class<NavMeshPath>("NavMeshPath")
      .Constructor<>()
      .Property("corners", [](const NavMeshPath& path) { return path.corners(); })
      .Property("status", &NavMeshPath::status)
      .Method("ClearCorners", &NavMeshPath::ClearCorners);

  // The hit is the answer's second value: scripts have no out parameters.
  using engine::NavMesh;
  // Unlike WorldQueries, these queries take the area mask from the script and pass the hit on
  // untouched, so a start off the mesh still shows the engine's infinity in position.
  env.Class<NavMesh>("NavMesh")
      .Constant("AllAreas", NavMesh::AllAreas)
      .Static("Raycast",
              [](Vector3 from, Vector3 to, int areaMask) {
                NavMeshHit hit;
                // The flag tells whether the ray was stopped, so true means that the way is
                // blocked and false that it is clear.
                const bool stopped = NavMesh::Raycast(from, to, hit, areaMask);
                return std::make_tuple(stopped, hit);
              })
      .Static("FindClosestEdge",
              [](Vector3 position, int areaMask) {
                NavMeshHit hit;
                const bool found = NavMesh::FindClosestEdge(position, hit, areaMask);
                // The record is returned even when the flag is false, so a script has to test the
                // first value before it uses the second.
                return std::make_tuple(found, hit);
              })
      .Static("SamplePosition",
              [](Vector3 position, float maxDistance, int areaMask) {
                NavMeshHit hit;
                const bool found = NavMesh::SamplePosition(position, hit, maxDistance, areaMask);
                return std::make_tuple(found, hit);
              })
      .Static("CalculatePath", [](Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
        // The path is taken by reference, so the outcome is written into the script's own object,
        // and the return value is the call's answer.
        return NavMesh::CalculatePath(from, to, areaMask, path);
      });

  using engine::NavMeshAgent;
  // Assigning destination goes through SetDestination, the same call as the method, so both ways
  // of setting a target behave alike. The path getter drops any reference, as the one for corners
  // does.
  env.Class<NavMeshAgent, engine::Behaviour>("NavMeshAgent")
      .Property("speed", &NavMeshAgent::speed)
      .Property("areaMask", &NavMeshAgent::areaMask)
      .Property("destination", &NavMeshAgent::destination,
                [](NavMeshAgent& agent, Vector3 target) { agent.SetDestination(target); })
      .Property("nextPosition", &NavMeshAgent::nextPosition)
      .Property("hasPath", &NavMeshAgent::hasPath)
      .Property("path", [](const NavMeshAgent& agent) { return agent.path(); })
      .Method("SetDestination", &NavMeshAgent::SetDestination)
      .Method("ResetPath", &NavMeshAgent::ResetPath);
}

// Registers the colliders, the ray and its hit record, and then the casts that use them.
void ExportPhysics(LuaEnv& env) {
  using engine::Collider;
  // Registered before the box and the sphere, which name it as their parent and so inherit enabled
  // and isTrigger. Writing enabled runs SetEnabled instead of storing a flag directly.
  env.Class<Collider, engine::Component>("Collider")
      .Property("enabled", &Collider::enabled, &Collider::SetEnabled)
      .Property("isTrigger", &Collider::isTrigger);
  env.Class<engine::BoxCollider, Collider>("BoxCollider").Property("size", &engine::BoxCollider::size);
  env.Class<engine::SphereCollider, Collider>("SphereCollider").Property("radius", &engine::SphereCollider::radius);

  using engine::Ray;
  // The constructor takes the origin first and the direction second, both as Vector3.
  env.Class<Ray>("Ray")
      .Constructor<Vector3, Vector3>()
      .Property("origin", &Ray::origin)
      .Property("direction", &Ray::direction)
      .Method("GetPoint", &Ray::GetPoint);

  using engine::RaycastHit;
  env.Class<RaycastHit>("RaycastHit")
      .Constructor<>()
      .Property("point", &RaycastHit::point)
      .Property("normal", &RaycastHit::normal)
      .Property("distance", &RaycastHit::distance)
      .Property("collider", &RaycastHit::collider)
      .Property("transform", &RaycastHit::transform);

  using engine::Physics;
  // Distance and layer mask may be left out. Raycast(ray) searches without a distance limit on the
  // default layers, and Raycast(ray, 50) stops at 50 on the same layers.
  env.Class<Physics>("Physics")
      .Static("Raycast",
              [](const Ray& ray, std::optional<float> maxDistance, std::optional<int> layerMask) {
                RaycastHit hit;
                // value_or replaces only a missing argument: a distance of 0 or a mask of 0 given
                // by the script is passed on as 0.
                const bool found = Physics::Raycast(ray, hit, maxDistance.value_or(engine::Mathf::Infinity),
                                                    layerMask.value_or(Physics::DefaultRaycastLayers));
                return std::make_tuple(found, hit);
              })
      .Static("RaycastAll", [](const Ray& ray, std::optional<float> maxDistance, std::optional<int> layerMask) {
        // The same defaults as for Raycast, but the hits are the only return value, with no flag
        // in front.
        return Physics::RaycastAll(ray, maxDistance.value_or(engine::Mathf::Infinity),
                                   layerMask.value_or(Physics::DefaultRaycastLayers));
      });
}

void ExportImageEffects(LuaEnv& env) {
  using engine::ColorCorrectionCurves;
  // Naming Behaviour as the parent gives the effect the members exported for that class, besides
  // its own saturation, channels and Apply.
  env.Class<ColorCorrectionCurves, engine::Behaviour>("ColorCorrectionCurves")
      .Property("saturation", &ColorCorrectionCurves::saturation)
      .Property("redChannel", &ColorCorrectionCurves::redChannel)
      .Property("greenChannel", &ColorCorrectionCurves::greenChannel)
      .Property("blueChannel", &ColorCorrectionCurves::blueChannel)
      .Method("Apply", &ColorCorrectionCurves::Apply);
}

// Registers the helper classes, whose functions are nearly all static: a script calls them on the
// class name and passes the objects to work on as arguments.
void ExportBridges(LuaEnv& env) {
  using B = LuaCallBridge;
  env.Class<LuaCallBridge>("LuaCallBridge")
      .Constructor<>()
      .Static("CreateVector3", &B::CreateVector3)
      .Static("WorldToViewportPoint", &B::WorldToViewportPoint)
      .Static("ViewportToWorldPoint", &B::ViewportToWorldPoint)
      .Static("GetTransformPos", &B::GetTransformPos)
      .Static("GetTargetPos", &B::GetTargetPos)
      .Static("GetVector3Add", &B::GetVector3Add)
      .Static("GetLerpPos", &B::GetLerpPos)
      .Static("LookAt", &B::LookAt)
      .Static("SetFrontDir", &B::SetFrontDir)
      .Static("SetRotate", &B::SetRotate)
      .Static("SetRotateAround", &B::SetRotateAround)
      .Static("GetTransformUp", &B::GetTransformUp)
      .Static("GetTransformLocalPos", &B::GetTransformLocalPos)
      .Static("GetVector3Distance", &B::GetVector3Distance)
      .Static("GetVector3Angle", &B::GetVector3Angle)
      .Static("GetVector3AndPosDistance", &B::GetVector3AndPosDistance)
      .Static("GetNormalizeVector3", &B::GetNormalizeVector3)
      .Static("GetVector2Distance", &B::GetVector2Distance)
      .Static("GetVector2AndPosDistance", &B::GetVector2AndPosDistance)
      .Static("GetVector2AndPosDistance1", &B::GetVector2AndPosDistance1)
      .Static("GetNavMeshHitPos", &B::GetNavMeshHitPos)
      .Static("GetNavMeshHitNormal", &B::GetNavMeshHitNormal)
      .Static("GetAgentNextPos", &B::GetAgentNextPos)
      .Static("GetNavPathCornerByIndex", &B::GetNavPathCornerByIndex)
      .Static("SetLookDir", &B::SetLookDir)
      .Static("NavMeshRayCast", &B::NavMeshRayCast)
      .Static("GetNowTicks", &B::GetNowTicks)
      .Static("SetLookAt", &B::SetLookAt)
      .Static("SetHeadPos", &B::SetHeadPos);

  using T = LuaTransform;
  // LuaTransform has no instance data, so an object made with the constructor carries no state.
  // Each name here matches the C++ function's spelling, including the lower-case l in SetlocalPos
  // and its like.
  env.Class<LuaTransform>("LuaTransform")
      .Constructor<>()
      .Static("GetPos", &T::GetPos)
      .Static("GetLocalPos", &T::GetLocalPos)
      .Static("GetLocalScale", &T::GetLocalScale)
      .Static("GetUp", &T::GetUp)
      .Static("GetForward", &T::GetForward)
      .Static("GetDistance", &T::GetDistance)
      .Static("GetDistance2", &T::GetDistance2)
      .Static("SetPos", &T::SetPos)
      .Static("SetlocalPos", &T::SetlocalPos)
      .Static("SetLerpPos", &T::SetLerpPos)
      .Static("SetRotate", &T::SetRotate)
      .Static("LookAt", &T::LookAt)
      .Static("SetlocalTransform", &T::SetlocalTransform)
      .Static("SetlocalTransform2", &T::SetlocalTransform2)
      .Static("SetRotation", &T::SetRotation)
      .Static("SetlocalRotation", &T::SetlocalRotation)
      .Static("SetlocalScale", &T::SetlocalScale);

  env.Class<LuaClickCheck>("LuaClickCheck")
      .Constructor<>()
      .Static("HaveNoControl", &LuaClickCheck::HaveNoControl)
      .Static("Raycast", &LuaClickCheck::Raycast);

  // defaultTime is bound to the one static variable, so a script's assignment changes the starting
  // point of AddMilliseconds for every later caller, not just for that script.
  env.Class<LuaSystemInfo>("LuaSystemInfo")
      .Constructor<>()
      .StaticProperty("defaultTime", &LuaSystemInfo::defaultTime)
      .Static("IsCharging", &LuaSystemInfo::IsCharging)
      .Static("AddMilliseconds", &LuaSystemInfo::AddMilliseconds);

  // Returns x, y, z and w as four separate numbers, not as a quaternion object.
  env.Class<LuaQuaternion>("LuaQuaternion").Constructor<>().Static("Euler", &LuaQuaternion::Euler);

  env.Class<LuaCustomExport>("LuaCustomExport")
      .Constructor<>()
      .StaticProperty("tween_lua_call_cs_list", &LuaCustomExport::tween_lua_call_cs_list);

  // The engine's own null test, which every engine object also answers as obj:IsNull().
  struct EngineObjectExtention {};
  // The empty local struct exists to give this Lua class a C++ type of its own. IsNull is bound
  // through Raw, directly to the function behind the engine objects' own null test, so both forms
  // give the same answer.
  env.Class<EngineObjectExtention>("EngineObjectExtention")
      .Constructor<>()
      .Raw("IsNull", &engine::lua::detail::IsNullFunction);
}

}  // namespace

// Has to run on an environment before scripts in it use these names.
void RegisterBridgesLua(LuaEnv& env) {
  ExportNavigation(env);
  ExportPhysics(env);
  ExportImageEffects(env);
  ExportBridges(env);
}
