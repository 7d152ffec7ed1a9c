// A tracked camera and the behaviours that follow it. CameraLocationTracker finds the camera object
// tagged `RuntimeCamTag` and publishes, each time a camera has rendered, its position, transform, field
// of view and aspect in statics that the others read:
//   AspectRatioFix     moves its object sideways with the tracked aspect, for 2 s after a scene load
//   MatchOrientation   puts its object at the tracked position
//   MirrorMainCamera   gives its object the tracked rotation
//   FaceCamera         turns its object towards the tracked view and stretches it with the view angle
// Without a tracked camera the position stays zero and the followers that need its transform leave their
// objects alone. The statics belong to the running world and start afresh with the next one. Main
// thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class CameraLocationTracker final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraLocationTracker)

 public:
  std::string RuntimeCamTag = "RenderCamera";
  bool DebugReport = false;

  static inline engine::Vector3 cameraLoc;
  static inline engine::Ref<engine::Transform> cameraTransform;
  // Every render-step call of every tracker, playing or not.
  static inline int frameCount = 0;
  static inline float Aspect = 0.0f;
  static inline float FOV = 0.0f;
  static inline engine::Ref<engine::GameObject> CameraToTrack;

  // Back to the values a new world starts with.
  static void ResetStatics();

 protected:
  void Start() override;
  void OnRenderObject() override;

 private:
  // The tracked object by its tag, with its camera's field of view and aspect.
  void FindTracked();
};

class AspectRatioFix final : public engine::Behaviour {
  ENGINE_COMPONENT(AspectRatioFix)

 public:
  // The aspect the object's place was authored for; 0 leaves the object where it is.
  float initialAspect = 1.5f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Place();

  engine::Vector3 StartLocation;
  float XPos = 0.0f;
};

class MatchOrientation final : public engine::Behaviour {
  ENGINE_COMPONENT(MatchOrientation)

 public:
  bool TrackInEditor = false;
  engine::Ref<engine::GameObject> ReferenceObj;
  engine::Vector3 oldPos;
  engine::Vector3 pos;

 protected:
  void OnRenderObject() override;
};

class MirrorMainCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(MirrorMainCamera)

 public:
  static inline std::shared_ptr<engine::Texture2D> Lighting;

 protected:
  void OnRenderObject() override;
};

class FaceCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(FaceCamera)

 public:
  bool DebugReport = false;

 protected:
  void OnRenderObject() override;

 private:
  engine::Vector3 cameraDir;
};
