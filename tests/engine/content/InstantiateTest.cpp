// Instantiating templates: the tree is complete before anything wakes, it wakes as authored, it goes
// where it is asked to, and a failure half-way leaves nothing behind.
#include "ContentTestSupport.h"

namespace content_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class InstantiateTest : public ContentFixture {};

// Root (Recorder "root", value 1, peer -> Child's Recorder, partner -> Child)
//   Child (Recorder "child", value 2, peer -> Root's Recorder)
//     Grandchild, inactive (Recorder "grandchild")
constexpr const char* kFamily = R"({"name": "Root",
  "components": [{"type": "Recorder", "fields": {"label": "root", "value": 1,
                  "peer": {"object": "Child"}, "partner": {"object": "Child"}}}],
  "children": [{"name": "Child",
    "components": [{"type": "Recorder", "fields": {"label": "child", "value": 2, "peer": {"object": ""}}}],
    "children": [{"name": "Grandchild", "active": false,
                  "components": [{"type": "Recorder", "fields": {"label": "grandchild"}}]}]}]})";

TEST_F(InstantiateTest, FieldsAndReferencesAreSetBeforeAnyAwake) {
  GameObject* root = Make(kFamily);
  const Recorder& rootRecorder = *root->GetComponent<Recorder>();
  const Recorder& childRecorder = *root->transform()->GetChild(0)->GetComponent<Recorder>();
  // The values noted at Awake are compared, not the present ones, which would look right even if
  // the fields had been filled in after the callbacks.
  EXPECT_EQ(rootRecorder.valueAtAwake, 1);
  EXPECT_EQ(rootRecorder.partnerAtAwake, "Child");
  // The child's fields were set although its Awake runs after the root's.
  EXPECT_EQ(rootRecorder.peerValueAtAwake, 2);
  // The same check upwards, from child to root. Recorder notes -1 when peer is null, so 1 shows
  // both that the reference was resolved and that the root's value was set.
  EXPECT_EQ(childRecorder.peerValueAtAwake, 1);
}

TEST_F(InstantiateTest, ObjectsWakeAsAuthoredParentsFirstAndInactiveOnesSleep) {
  GameObject* root = Make(kFamily);
  // An object gets both Awake and OnEnable before its child gets either. The grandchild is missing
  // because it is authored inactive, although its parent is awake.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  GameObject* grandchild = root->transform()->Find("Child/Grandchild")->gameObject();
  EXPECT_FALSE(grandchild->activeSelf());
  // Cleared so that the next comparison holds only what SetActive causes: the Awake that was put
  // off until now, then OnEnable.
  Journal().clear();
  grandchild->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"grandchild.Awake", "grandchild.OnEnable"}));
}

TEST_F(InstantiateTest, AnInactiveRootOrParentKeepsTheWholeTreeAsleep) {
  GameObject* asleep = Make(R"({"name": "Asleep", "active": false, "components": [{"type": "Recorder"}]})");
  EXPECT_FALSE(asleep->activeSelf());
  // The holder is created inactive, so the tree put under it cannot wake even though its own root
  // is authored active.
  GameObject* holder = GameObject::Create("Holder", nullptr, false);
  GameObject* under = Make(kFamily, holder->transform());
  // The root keeps its own flag; only the inactive holder above it makes it inactive in the
  // hierarchy.
  EXPECT_TRUE(under->activeSelf());
  EXPECT_FALSE(under->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());
  holder->SetActive(true);
  // Waking the holder wakes the tree in the usual order. The grandchild stays asleep because of
  // its own flag.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(InstantiateTest, TheRootIsNamedCloneAndTheRestAsAuthored) {
  GameObject* root = Make(R"({"name": "Hero", "layer": 8, "tag": "Player",
      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "children": [{"name": "Body", "layer": 3}]})");
  EXPECT_EQ(root->name(), "Hero(Clone)");
  EXPECT_EQ(root->layer(), 8);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_EQ(root->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(root->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
  GameObject* body = root->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(body->name(), "Body");
  EXPECT_EQ(body->layer(), 3);
  // The tag left out becomes "Untagged"; the root's "Player" is not passed down.
  EXPECT_EQ(body->tag(), "Untagged");
  EXPECT_EQ(root->scene(), &engine::SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, UnderAParentThePoseIsLocalOrWorldAsAsked) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  // A scaled parent makes local and world poses differ in scale as well as in position.
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  const auto hero = Load(R"({"name": "Hero", "transform": {"position": [0, 1, 0], "scale": [1, 1, 1]}})");

  GameObject* local = engine::Instantiate(*hero, parent->transform());
  EXPECT_EQ(local->transform()->parent(), parent->transform());
  EXPECT_EQ(local->transform()->localPosition(), Vector3(0, 1, 0));
  // The parent's scale applies to the local offset: (10, 0, 0) + 2 * (0, 1, 0) = (10, 2, 0).
  EXPECT_EQ(local->transform()->position(), Vector3(10, 2, 0));

  GameObject* world = engine::Instantiate(*hero, parent->transform(), true);
  EXPECT_EQ(world->transform()->parent(), parent->transform());
  EXPECT_EQ(world->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(world->transform()->lossyScale(), Vector3(1, 1, 1));
  // A world scale of 1 under a parent scaled by 2 needs a local scale of 1 / 2.
  EXPECT_EQ(world->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(InstantiateTest, AFailureHalfWayDestroysWhatWasMadeWithoutCallbacks) {
  // Armed before the template is loaded, and Load still succeeds: the constructor runs only when
  // the tree is instantiated.
  Exploding::Armed() = true;
  const auto tree = Load(R"({"name": "Root", "components": [{"type": "Recorder"}],
      "children": [{"name": "A", "components": [{"type": "Recorder"}]},
                   {"name": "B", "children": [{"name": "C", "components": [{"type": "Recorder"}, {"type": "Exploding"}]}]}]})");
  const size_t roots = RootCount();
  const size_t behaviours = player().behaviourCount();
  try {
    engine::Instantiate(*tree);
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    // The path leads to B, the second child of the root, then to its child C and C's second
    // component. The runtime_error thrown by the constructor arrives wrapped in a ContentError
    // that carries its text.
    EXPECT_EQ(std::string(e.what()), "T.json: /children/1/children/0/components/1: making the Exploding failed: boom");
  }
  EXPECT_EQ(RootCount(), roots);
  EXPECT_EQ(player().behaviourCount(), behaviours);
  // Compared with zero rather than a count taken before, so this also relies on earlier tests
  // having freed their recorders.
  EXPECT_EQ(Recorder::Alive(), 0);
  EXPECT_TRUE(Journal().empty());
  // Running two frames gives callbacks that were merely put off a chance to show up in the
  // journal.
  player().RunFrames(2, 0.02f);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(InstantiateTest, ABadValueDeepInTheTreeFailsBeforeAnythingIsMade) {
  const size_t roots = RootCount();
  // The bad value sits two levels down, behind several valid components. LoadError does not
  // instantiate, so the checks below show that parsing alone creates no objects or components.
  const std::string error = LoadError(R"({"name": "Root", "components": [{"type": "Recorder"}],
      "children": [{"name": "A", "children": [{"name": "B",
        "components": [{"type": "Recorder"}, {"type": "AllTypes", "fields": {"speed": "fast"}}]}]}]})");
  EXPECT_EQ(error, R"(T.json: /children/0/children/0/components/1/fields/speed: expected a number, got "fast")");
  EXPECT_EQ(RootCount(), roots);
  EXPECT_EQ(Recorder::Alive(), 0);
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace content_test
