// Small scenes of panels and widgets for the toolkit's tests.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetPanel.h"
#include "support/PlayerFixture.h"

namespace widgets_test {

class WidgetFixture : public test::PlayerFixture {
 protected:
  engine::WidgetPanel* MakePanel(const std::string& name, int depth,
                                 engine::WidgetPanel::RenderQueue mode = engine::WidgetPanel::RenderQueue::Automatic,
                                 int start = 3000, engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* panel = object->AddComponent<engine::WidgetPanel>();
    panel->SetDepth(depth);
    panel->SetRenderQueue(mode);
    panel->SetStartingRenderQueue(start);
    return panel;
  }

  // A widget under `panel` in a batch of its own: each call gets a material of its own unless one is given.
  engine::Widget* AddWidget(engine::WidgetPanel* panel, int depth = 0,
                            std::shared_ptr<engine::Material> material = nullptr) {
    engine::GameObject* object = engine::GameObject::Create("widget", panel->transform());
    auto* widget = object->AddComponent<engine::Widget>();
    widget->SetDepth(depth);
    widget->SetMaterial(material ? std::move(material)
                                 : std::make_shared<engine::Material>("m" + std::to_string(++m_materials), "UI"));
    return widget;
  }

  void Pass() { player().RunFrame(0.02f); }

 private:
  int m_materials = 0;
};

}  // namespace widgets_test
