// Instantiating a live object: its registered fields are written out and read back into the copy,
// with references inside the copied tree moved onto the copy.
#include <cmath>

#include "ContentTestSupport.h"

namespace content_test {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Each test first builds a live tree with Make or GameObject::Create and then hands that live
// object, not a template, to Instantiate. ContentFixture supplies the registered component types
// and an empty journal for each test.
class CloneTest : public ContentFixture {};

TEST_F(CloneTest, CopiesNamesFlagsPosesAndRegisteredFields) {
  GameObject* original = Make(R"({"name": "Hero", "layer": 4, "tag": "Player",
      "components": [{"type": "AllTypes", "fields": {"speed": 2.5, "label": "x", "tint": "#FF0000",
          "mode": "Run", "modes": ["Run"], "path": [[1, 2, 3]], "curve": {"keys": [[0, 1, 0, "Infinity"]]}}}],
      "children": [{"name": "Body", "active": false, "transform": {"position": [0, 2, 0]}}]})");
  AllTypes& live = *original->GetComponent<AllTypes>();
  // The template leaves out count, whose default is 7, so the 99 checked below can only come from
  // the live object and not from the template the original was made from.
  live.count = 99;  // changed at run time: the copy takes the live value
  live.switches = {true, false};

  GameObject* copy = engine::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  // Make already instantiated the template, which named the object "Hero(Clone)". Cloning that
  // live object appends the suffix again, while the child checked below keeps its plain name
  // "Body".
  EXPECT_EQ(copy->name(), "Hero(Clone)(Clone)");
  EXPECT_EQ(copy->layer(), 4);
  EXPECT_EQ(copy->tag(), "Player");
  const AllTypes& fields = *copy->GetComponent<AllTypes>();
  EXPECT_EQ(fields.count, 99);
  EXPECT_FLOAT_EQ(fields.speed, 2.5f);
  EXPECT_EQ(fields.label, "x");
  EXPECT_EQ(fields.tint, engine::Color::red);
  EXPECT_EQ(fields.mode, Mode::Run);
  EXPECT_EQ(fields.modes, std::vector<Mode>{Mode::Run});
  EXPECT_EQ(fields.path, std::vector<Vector3>{Vector3(1, 2, 3)});
  EXPECT_EQ(fields.switches, (std::vector<bool>{true, false}));
  ASSERT_EQ(fields.curve.Length(), 1);
  // JSON has no number for infinity, so the template spells it as a string. An infinite tangent
  // must survive being written out and read back as well.
  EXPECT_TRUE(std::isinf(fields.curve[0].outTangent));
  GameObject* body = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(body->name(), "Body");
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(body->transform()->localPosition(), Vector3(0, 2, 0));
}

TEST_F(CloneTest, ReferencesInsideMoveToTheCopyAndReferencesOutsideStay) {
  GameObject* outsider = GameObject::Create("Outsider");
  Recorder* outsideRecorder = outsider->AddComponent<Recorder>();
  auto texture = std::make_shared<TestTexture>("icon");
  GameObject* original = Make(R"({"name": "Hero", "components": [{"type": "AllTypes"}],
      "children": [{"name": "Body", "components": [{"type": "Recorder", "fields": {"value": 5}}]}]})");
  GameObject* body = original->transform()->GetChild(0)->gameObject();
  AllTypes& live = *original->GetComponent<AllTypes>();
  live.target = body;
  // These fields name the same child through different reference types: the object, one of its
  // components and its transform. Each must land on the matching part of the copied child.
  live.recorder = body->GetComponent<Recorder>();
  live.anchor = body->transform();
  live.anyBehaviour = outsideRecorder;
  // One list mixes the root itself, an object outside the tree and null, because each element is
  // moved on its own: {original, outsider, nullptr} must become {copy, outsider, nullptr}.
  live.targets = {original, outsider, nullptr};
  live.icon = texture;
  body->GetComponent<Recorder>()->partner = outsider;
  // A component that refers to itself: the copy's peer must be the copied Recorder, not the one it
  // was copied from.
  body->GetComponent<Recorder>()->peer = body->GetComponent<Recorder>();

  GameObject* copy = engine::Instantiate(*original);
  GameObject* copiedBody = copy->transform()->GetChild(0)->gameObject();
  const AllTypes& fields = *copy->GetComponent<AllTypes>();
  EXPECT_EQ(fields.target.Get(), copiedBody);
  EXPECT_EQ(fields.recorder.Get(), copiedBody->GetComponent<Recorder>());
  EXPECT_EQ(fields.anchor.Get(), copiedBody->transform());
  EXPECT_EQ(fields.anyBehaviour.Get(), outsideRecorder);
  EXPECT_EQ(fields.targets, (std::vector<engine::Ref<GameObject>>{copy, outsider, nullptr}));
  // Compares pointers: an asset is shared between original and copy, not duplicated.
  EXPECT_EQ(fields.icon, texture);
  const Recorder& copiedRecorder = *copiedBody->GetComponent<Recorder>();
  EXPECT_EQ(copiedRecorder.value, 5);
  EXPECT_EQ(copiedRecorder.partner.Get(), outsider);
  EXPECT_EQ(copiedRecorder.peer.Get(), &copiedRecorder);
  // Awake of the copy saw its fields already.
  EXPECT_EQ(copiedRecorder.valueAtAwake, 5);
  EXPECT_EQ(copiedRecorder.partnerAtAwake, "Outsider");
}

TEST_F(CloneTest, WithoutAParentTheCopyTakesTheWorldPoseUnderOneTheLocal) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  GameObject* original = GameObject::Create("Child", parent->transform());
  original->transform()->SetLocalPosition(Vector3(0, 1, 0));

  GameObject* loose = engine::Instantiate(*original);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  // The parent's (10, 0, 0) plus the local (0, 1, 0). Without a parent the copy stays where the
  // original is seen in the world.
  EXPECT_EQ(loose->transform()->position(), Vector3(10, 1, 0));

  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition(Vector3(0, 0, 5));
  GameObject* placed = engine::Instantiate(*original, other->transform());
  EXPECT_EQ(placed->transform()->parent(), other->transform());
  // The local position is carried over unchanged, so the copy moves in the world. Keeping the
  // world position (10, 1, 0) under a parent at (0, 0, 5) would have given (10, 1, -5) here.
  EXPECT_EQ(placed->transform()->localPosition(), Vector3(0, 1, 0));
}

TEST_F(CloneTest, AnInactiveOriginalGivesASleepingCopy) {
  GameObject* original = Make(R"({"name": "Asleep", "active": false, "components": [{"type": "Recorder"}]})");
  GameObject* copy = engine::Instantiate(*original);
  EXPECT_FALSE(copy->activeSelf());
  // SetUp cleared the journal, so this covers both objects: neither the original nor the copy ran
  // a callback.
  EXPECT_TRUE(Journal().empty());
}

TEST_F(CloneTest, AnUnregisteredComponentTypeCannotBeClonedAndNothingIsMade) {
  GameObject* original =
      Make(R"({"name": "Hero", "children": [{"name": "Body", "components": [{"type": "Recorder"}]}]})");
  original->transform()->GetChild(0)->gameObject()->AddComponent<Unregistered>();
  // Taken after Make, which itself added a root and journaled Body's Awake and OnEnable. From here
  // on, a change in either would come from the failed clone.
  const size_t roots = RootCount();
  Journal().clear();
  try {
    engine::Instantiate(*original);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "clone of 'Hero(Clone)': /children/0/components/1: the component type \"Unregistered\" is not "
              "registered with ComponentRegistry, so 'Body' cannot be cloned");
  }
  EXPECT_EQ(RootCount(), roots);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(CloneTest, AnEnumValueWithoutANameFailsNamingTheField) {
  GameObject* original = Make(R"({"name": "Hero", "components": [{"type": "AllTypes"}]})");
  // Swim has the value 2 and is a valid Mode, but RegisterTestComponents gives names only to Walk
  // and Run. Fields are written out by name, so this value cannot be written.
  original->GetComponent<AllTypes>()->mode = Mode::Swim;
  const size_t roots = RootCount();
  try {
    engine::Instantiate(*original);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("/components/0/fields/mode: the value 2 has no registered name"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(RootCount(), roots);
}

}  // namespace
}  // namespace content_test
