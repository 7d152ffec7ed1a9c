/*
 * Makes one shared low-resolution render texture, aims cameras at it and shows it on a quad fitted
 * to the main camera's view. SetRes creates the texture in Start; the other components read it
 * from the static, so they retry in Update in case they run before it exists. Missing cameras,
 * renderers or materials are reported by throwing.
 */
#include "framework/presentation/SceneBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

engine::Camera& OwnCamera(const engine::Behaviour& behaviour) {
  engine::Camera* camera = behaviour.gameObject()->GetComponent<engine::Camera>();
  if (!camera)
    throw std::runtime_error(std::string(behaviour.GetTypeName()) + ": the object \"" + behaviour.gameObject()->name() +
                             "\" has no camera");
  return *camera;
}

engine::Material& SharedMaterial(const engine::Behaviour& behaviour) {
  engine::Renderer* renderer = behaviour.gameObject()->GetComponent<engine::Renderer>();
  if (!renderer || !renderer->sharedMaterial())
    throw std::runtime_error(std::string(behaviour.GetTypeName()) + ": the object \"" + behaviour.gameObject()->name() +
                             "\" has no renderer with a material");
  return *renderer->sharedMaterial();
}

// Fills in a missing target and leaves a camera that already draws into some texture alone.
void AimAtBuffer(engine::Camera& camera) {
  if (!camera.targetTexture()) camera.SetTargetTexture(SetRes::SceneBuffer);
}

}  // namespace

std::int32_t SetRes::pixelScale = 1;
engine::AssetPtr<engine::RenderTexture> SetRes::SceneBuffer;

// The tests are strict and run from the tallest down: 1400 gives 3 and 1000 gives 2. A 1920 by
// 1080 screen gets 3, hence a buffer of 640 by 360.
std::int32_t SetRes::ScaleForHeight(int screenHeight) {
  if (screenHeight > 1400) return 4;
  if (screenHeight > 1000) return 3;
  return 2;
}

void SetRes::ResetStatics() {
  pixelScale = 1;
  SceneBuffer.reset();
}

void SetRes::Start() {
  pixelScale = ScaleForHeight(engine::Screen::height());
  // A screen smaller than the reduction still gets a buffer of one pixel rather than none.
  const int width = std::max(1, engine::Screen::width() / pixelScale);
  const int height = std::max(1, engine::Screen::height() / pixelScale);
  auto buffer = std::make_shared<engine::RenderTexture>(width, height, 24);
  buffer->filterMode = engine::FilterMode::Point;
  buffer->useMipMap = false;
  buffer->autoGenerateMips = false;
  buffer->antiAliasing = 1;
  buffer->SetName("SceneBuffer");
  // Stored before the cameras are aimed, because AimCameras reads the static.
  SceneBuffer = std::move(buffer);
  AimCameras();
}

// The own camera's target stands for both: once it reads null, both cameras are aimed again.
void SetRes::Update() {
  if (!OwnCamera(*this).targetTexture()) AimCameras();
}

void SetRes::AimCameras() {
  OwnCamera(*this).SetTargetTexture(SceneBuffer);
  engine::GameObject* interface = engine::GameObject::FindWithTag("InterfaceCamera");
  if (!interface) throw std::runtime_error("SetRes: no object is tagged InterfaceCamera");
  engine::Camera* camera = interface->GetComponent<engine::Camera>();
  if (!camera) throw std::runtime_error("SetRes: the object tagged InterfaceCamera has no camera");
  camera->SetTargetTexture(SceneBuffer);
}

void SetChild::OnEnable() { OwnCamera(*this).SetTargetTexture(SetRes::SceneBuffer); }

// OnEnable may run while the buffer is still null; this catches up once it exists.
void SetChild::Update() { AimAtBuffer(OwnCamera(*this)); }

void SetSceneBuffer::Update() { AimAtBuffer(OwnCamera(*this)); }

void GetRes::Start() { SharedMaterial(*this).SetTexture("_MainTex", SetRes::SceneBuffer); }

void GetRes::Update() {
  if (resSet) return;
  engine::Material& material = SharedMaterial(*this);
  if (!material.GetTexture("_MainTex")) material.SetTexture("_MainTex", SetRes::SceneBuffer);
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::runtime_error("GetRes: there is no main camera");
  // A quad exactly on the near plane could be clipped, so it sits 0.01 beyond it.
  const float distance = camera->nearClipPlane + 0.01f;
  transform()->SetLocalPosition(engine::Vector3(0.0f, 0.0f, distance));
  // The view's height at that distance, with the angle turned from degrees to radians. A near
  // plane of 0.3 and a 60 degree view give 2 * 0.31 * tan(30°), about 0.358.
  const float height = 2.0f * distance * std::tan(camera->fieldOfView * 0.017453292f * 0.5f);
  const float width = height * camera->aspect();
  transform()->SetLocalScale(engine::Vector3(width, height, 0.0f));
  resSet = true;
}
