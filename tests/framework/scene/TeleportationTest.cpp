// The teleport trigger: whatever enters it moves `posion` onto `tagobj`, in the fixed step.
#include "framework/scene/Teleportation.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "support/PlayerFixture.h"

namespace {

// A trigger box at the origin carries the Teleportation component, and a hero with a sphere
// collider starts 10 units away. Each test sets the component's fields, then Enter puts the hero
// on the gate and runs one frame, in which the physics step reports the contact and the component
// acts. The fields are left null by SetUp so that a test can omit one.
class TeleportationTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::GameObject* gate = engine::GameObject::Create("Gate");
    gate->AddComponent<engine::BoxCollider>()->isTrigger = true;
    m_teleport = gate->AddComponent<Teleportation>();
    m_target = engine::GameObject::Create("Target");
    m_target->transform()->SetPosition(engine::Vector3(50, 1, -20));
    m_player = engine::GameObject::Create("Hero");
    m_player->transform()->SetPosition(engine::Vector3(10, 0, 0));
    m_player->AddComponent<engine::SphereCollider>();
  }
  // Walks the hero into the gate and runs a frame with a fixed step.
  void Enter() {
    m_player->transform()->SetPosition(engine::Vector3::zero);
    player().RunFrame(0.02f);
  }

  Teleportation* m_teleport = nullptr;
  engine::GameObject* m_target = nullptr;
  engine::GameObject* m_player = nullptr;
};

TEST_F(TeleportationTest, EnteringMovesTheObjectToTheTarget) {
  m_teleport->tagobj = m_target;
  m_teleport->posion = m_player;
  // A full frame with both fields set shows that the move comes from entering, not from the
  // component merely being active.
  player().RunFrame(0.02f);
  EXPECT_EQ(m_player->transform()->position(), engine::Vector3(10, 0, 0)) << "nothing has entered yet";
  Enter();
  EXPECT_EQ(m_player->transform()->position(), engine::Vector3(50, 1, -20));
}

TEST_F(TeleportationTest, AnUnsetFieldIsAnErrorOfTheCallAndNothingMoves) {
  m_teleport->posion = m_player;
  Enter();
  // The origin is where Enter put the hero, so staying there means that no teleport took place.
  EXPECT_EQ(m_player->transform()->position(), engine::Vector3::zero);
  EXPECT_EQ(ErrorCount("tagobj is not set"), 1u);
}

}  // namespace
