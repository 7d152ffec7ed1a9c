/*
 * Builds the smallest UI scene, with the root object made first because the camera object is
 * created under the root's transform.
 */
#include "support/UIScene.h"

#include "engine/render/Camera.h"
#include "engine/widgets/WidgetCamera.h"
#include "engine/widgets/WidgetRoot.h"

namespace test {

engine::GameObject* MakeUIScene() {
  engine::GameObject* root = engine::GameObject::Create("UI Root");
  root->AddComponent<engine::WidgetRoot>();
  engine::GameObject* camera = engine::GameObject::Create("Camera", root->transform());
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<engine::WidgetCamera>();
  return root;
}

}  // namespace test
