// The low-resolution scene buffer: the scene drawn into a texture a half, a third or a quarter of the
// screen's size (by the screen's height) and shown enlarged with point filtering. SetRes makes the
// shared texture and aims its own camera and the interface camera (the camera of the object tagged
// "InterfaceCamera") at it; SetChild and SetSceneBuffer aim further cameras at it; GetRes sizes its
// quad, a child of the main camera, to cover that camera's view just beyond its near plane and shows
// the texture there. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/AssetPtr.h"
#include "engine/core/Behaviour.h"
#include "engine/render/RenderTexture.h"

class SetRes final : public engine::Behaviour {
  ENGINE_COMPONENT(SetRes)

 public:
  // 1 and absent until a SetRes starts; scripts may replace both. The buffer reads null (nil) once
  // destroyed.
  static std::int32_t pixelScale;
  static engine::AssetPtr<engine::RenderTexture> SceneBuffer;

  // The reduction for a screen this many pixels high.
  static std::int32_t ScaleForHeight(int screenHeight);
  // Back to 1 and no buffer: for a new world.
  static void ResetStatics();

 protected:
  // Without a camera of its own, or without an interface camera, the rest of the step fails with an
  // error; the buffer is made and stored first.
  void Start() override;
  void Update() override;

 private:
  void AimCameras();
};

class SetChild final : public engine::Behaviour {
  ENGINE_COMPONENT(SetChild)

 protected:
  void OnEnable() override;
  void Update() override;
};

class SetSceneBuffer final : public engine::Behaviour {
  ENGINE_COMPONENT(SetSceneBuffer)

 protected:
  void Update() override;
};

class GetRes final : public engine::Behaviour {
  ENGINE_COMPONENT(GetRes)

 public:
  bool resSet = false;

 protected:
  void Start() override;
  // Until the quad is placed; without a main camera that fails every frame.
  void Update() override;
};
