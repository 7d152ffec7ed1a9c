// The content of the debug tools' benchmarks: a red quad of alpha 0.5 over the left half of a 1280×720
// frame, seen by an orthographic camera, in a Player of the benchmark's own data folder.
#pragma once

#include <memory>

#include "engine/content/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderTexture.h"
#include "support/TempDataFolder.h"

namespace bench {

class CaptureScene {
 public:
  static constexpr float kSize = 5.0f;

  CaptureScene() : m_player(engine::PlayerOptions{m_folder.path(), {{"screen", {{"width", 1280}, {"height", 720}}}}}) {
    m_camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    m_camera->transform()->SetPosition(engine::Vector3(0, 0, -10));
    m_camera->orthographic = true;
    m_camera->orthographicSize = kSize;
    m_camera->clearFlags = engine::CameraClearFlags::SolidColor;
    const float halfWidth = kSize * 1280.0f / 720.0f;
    auto* quad = engine::GameObject::Create("Quad")->AddComponent<engine::QuadRenderer>();
    quad->transform()->SetPosition(engine::Vector3(-halfWidth / 2, 0, 0));
    quad->size = engine::Vector2(halfWidth, 2 * kSize);
    quad->color = engine::Color(1, 0, 0, 0.5f);
  }

  engine::Camera& camera() { return *m_camera; }

  // The frame over `background`, read back as the exporter reads a capture.
  std::shared_ptr<engine::Texture2D> Capture(engine::Color background) {
    auto target = std::make_shared<engine::RenderTexture>(1280, 720, 24);
    m_camera->backgroundColor = background;
    m_camera->SetTargetTexture(target);
    m_camera->Render();
    engine::RenderTexture::SetActive(target);
    auto texture = std::make_shared<engine::Texture2D>(1280, 720);
    texture->ReadPixels(engine::Rect(0, 0, 1280, 720), 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    m_camera->SetTargetTexture(nullptr);
    return texture;
  }

 private:
  TempDataFolder m_folder{"bench-capture"};
  engine::Player m_player;
  engine::Camera* m_camera = nullptr;
};

}  // namespace bench
