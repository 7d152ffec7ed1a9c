// Transforms: the hierarchy and its ownership, world and local poses, and the turning helpers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Space;
using engine::Transform;
using engine::Vector3;

// Poses pass through float rotations and matrices, so exact equality would fail on rounding alone.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
  // A NaN distance compares false here and so counts as a mismatch.
  if (Vector3::Distance(actual, expected) <= kTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
  // Measures the angle between the two rotations instead of comparing their four components.
  if (Quaternion::Angle(actual, expected) <= 0.05f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

// The tests hold bare pointers and delete nothing at the end: the scene owns root objects and a
// parent owns its children.
class TransformTest : public CoreTest {
 protected:
  // A parent that is moved, turned and scaled unevenly, to make every conversion do real work.
  Transform* MakeParent() {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition(Vector3(1, 2, 3));
    parent->SetRotation(Quaternion::Euler(30, 45, 10));
    // The same factor on each axis keeps a turned child free of shear, so its lossyScale can be
    // stated exactly as (2, 2, 2).
    parent->SetLocalScale(Vector3(2, 2, 2));
    return parent;
  }
};

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  for (bool worldPositionStays : {true, false}) {
    SCOPED_TRACE(worldPositionStays ? "world stays" : "local stays");
    // Starts each round with an empty scene; objects left from the first round would spoil the
    // root counts below.
    RestartPlayer();
    Transform* parent = MakeParent();
    Transform* child = GameObject::Create("Child")->transform();
    // Set while the child is still a root, where local and world pose are the same. The same
    // numbers can then be expected as the world pose in one round and as the local pose in the
    // other.
    child->SetPosition(Vector3(5, 0, 0));
    child->SetRotation(Quaternion::Euler(0, 90, 0));
    child->SetParent(parent, worldPositionStays);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 1u);  // ownership moved
    if (worldPositionStays) {
      EXPECT_TRUE(Near(child->position(), Vector3(5, 0, 0)));
      EXPECT_TRUE(Near(child->rotation(), Quaternion::Euler(0, 90, 0)));
      // The parent scales by 2, so keeping the world scale at 1 means the child's local scale has
      // become 0.5.
      EXPECT_TRUE(Near(child->lossyScale(), Vector3::one));
    } else {
      EXPECT_TRUE(Near(child->localPosition(), Vector3(5, 0, 0)));
      EXPECT_TRUE(Near(child->localRotation(), Quaternion::Euler(0, 90, 0)));
      // The kept (5, 0, 0) is now read in the parent's space, so the child moves in the world.
      EXPECT_TRUE(Near(child->position(), parent->TransformPoint(Vector3(5, 0, 0))));
    }
    // Back to a root: the scene counts Parent and Child again, hence 2.
    child->SetParent(nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 2u);
  }
}

TEST_F(TransformTest, WorldAndLocalRoundTripUnderATurnedScaledParent) {
  Transform* parent = MakeParent();
  Transform* child = GameObject::Create("Child", parent)->transform();
  child->SetLocalPosition(Vector3(0.5f, -1, 2));
  child->SetLocalRotation(Quaternion::Euler(10, 20, 30));
  // SetPosition at the end of a round moves the child, so the next point is converted from another
  // pose: first from the local start position, then from world zero, then from (1, 2, 3).
  for (Vector3 point : {Vector3::zero, Vector3(1, 2, 3), Vector3(-4, 0.5f, 7)}) {
    SCOPED_TRACE(point.ToString());
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(point)), point));
    EXPECT_TRUE(Near(child->InverseTransformVector(child->TransformVector(point)), point));
    EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(point)), point));
    child->SetPosition(point);
    EXPECT_TRUE(Near(child->position(), point));
    // SetPosition had to work out a local position; sending that through the parent must lead back
    // to the same world point.
    EXPECT_TRUE(Near(parent->TransformPoint(child->localPosition()), point));
  }
  const Quaternion world = Quaternion::Euler(70, 10, 200);
  child->SetRotation(world);
  EXPECT_TRUE(Near(child->rotation(), world));
  // The matrix and TransformPoint are two routes to the same world point and must agree.
  EXPECT_TRUE(
      Near(child->localToWorldMatrix().MultiplyPoint3x4(Vector3(1, 1, 1)), child->TransformPoint(Vector3::one)));
  // A transform's own world position is the origin of its local space.
  EXPECT_TRUE(Near(child->worldToLocalMatrix().MultiplyPoint3x4(child->position()), Vector3::zero));
  EXPECT_TRUE(Near(child->lossyScale(), Vector3(2, 2, 2)));
}

TEST_F(TransformTest, LookAtTurnsForwardOntoTheTargetAndIgnoresAZeroDirection) {
  Transform* looker = GameObject::Create("Looker")->transform();
  Transform* target = GameObject::Create("Target")->transform();
  looker->SetPosition(Vector3(1, 0, 0));
  target->SetPosition(Vector3(1, 0, 5));
  // Turned away first, so that LookAt has a real turn to make. The target lies (0, 0, 5) from the
  // looker, which is straight forward.
  looker->SetRotation(Quaternion::Euler(0, 90, 0));
  looker->LookAt(*target);
  EXPECT_TRUE(Near(looker->forward(), Vector3::forward));
  const Quaternion before = Quaternion::Euler(10, 20, 30);
  looker->SetRotation(before);
  // This is the looker's own position, so the direction has no length and the rotation must stay
  // as it was.
  looker->LookAt(Vector3(1, 0, 0));
  EXPECT_TRUE(Near(looker->rotation(), before));
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsAboutTheAxis) {
  Transform* t = GameObject::Create("T")->transform();
  t->SetPosition(Vector3(2, 0, 0));
  // The offset from the pivot is (2, 0, 0) - (1, 0, 0) = (1, 0, 0). The turn makes it (0, 0, -1),
  // and adding the pivot back gives (1, 0, -1).
  t->RotateAround(Vector3(1, 0, 0), Vector3::up, 90);
  // A positive turn about up takes right to back in this left-handed world.
  EXPECT_TRUE(Near(t->position(), Vector3(1, 0, -1)));
  EXPECT_TRUE(Near(t->forward(), Vector3::right));
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
  Transform* t = GameObject::Create("T")->transform();
  t->SetRotation(Quaternion::Euler(0, 0, 90));
  t->Rotate(Vector3(0, 90, 0), Space::Self);  // about the tilted local up
  // A turn in its own space multiplies on the right, a turn in world space on the left. The two
  // products differ for these angles, so mixing up the spaces would fail.
  EXPECT_TRUE(Near(t->rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0)));
  t->SetRotation(Quaternion::Euler(0, 0, 90));
  t->Rotate(Vector3(0, 90, 0), Space::World);
  EXPECT_TRUE(Near(t->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90)));
  // The angles are read back from the rotation in the range from 0 to 360, so -90 returns as 270.
  // At this pitch yaw and roll turn about the same line, and both are expected to come back as 0.
  t->SetLocalEulerAngles(Vector3(-90, 0, 0));
  EXPECT_TRUE(Near(t->localEulerAngles(), Vector3(270, 0, 0)));
}

TEST_F(TransformTest, FindFollowsRelativePathsIncludingInactiveChildren) {
  Transform* root = GameObject::Create("Root")->transform();
  // Created inactive, so the lookups below pass through an inactive object to reach b.
  Transform* a = GameObject::Create("a", root, false)->transform();
  Transform* b = GameObject::Create("b", a)->transform();
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->Find("a"), a);
  EXPECT_EQ(a->Find("b"), b);
  // b is a grandchild: a path names one level per part, and Find does not search deeper by itself.
  EXPECT_EQ(root->Find("b"), nullptr);
  // A path that matches only in part gives null, not the last object it reached.
  EXPECT_EQ(root->Find("a/missing"), nullptr);
  EXPECT_EQ(root->Find(""), root);
}

TEST_F(TransformTest, ParentingIntoOwnSubtreeIsAnErrorAndChangesNothing) {
  Transform* root = GameObject::Create("Root")->transform();
  Transform* child = GameObject::Create("Child", root)->transform();
  // Either call would close a loop in which an object owns itself through its children. Both are
  // refused with the same error, hence the count of 2.
  root->SetParent(child);
  root->SetParent(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(ErrorCount("cannot become its parent"), 2u);
  EXPECT_TRUE(child->IsChildOf(root));
  // A transform counts as a child of itself.
  EXPECT_TRUE(child->IsChildOf(child));
  EXPECT_FALSE(root->IsChildOf(child));
  EXPECT_EQ(child->root(), root);
}

TEST_F(TransformTest, SiblingOrderAndDetachingChildren) {
  Transform* root = GameObject::Create("Root")->transform();
  for (const char* name : {"a", "b", "c"}) GameObject::Create(name, root);
  // From a, b, c this gives c, a, b; sending a to the end then gives c, b, a.
  root->Find("c")->SetSiblingIndex(0);
  root->Find("a")->SetAsLastSibling();
  std::vector<std::string> order;
  for (int i = 0; i < root->childCount(); ++i) order.push_back(root->GetChild(i)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(root->Find("b")->GetSiblingIndex(), 1);
  // The children sit at the root's origin and move up with it. Detaching must keep that world
  // position rather than the local zero.
  root->SetPosition(Vector3(0, 10, 0));
  root->DetachChildren();
  EXPECT_EQ(root->childCount(), 0);
  auto* c = GameObject::Find("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->transform()->parent(), nullptr);
  EXPECT_TRUE(Near(c->transform()->position(), Vector3(0, 10, 0)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderThroughManyRemovals) {
  // Enough removals to close the holes they leave more than once, by destruction and by reparenting,
  // with reads by position and moves in between.
  Transform* root = GameObject::Create("Root")->transform();
  // Takes the children that leave by reparenting, so that its count can be checked at the end.
  Transform* other = GameObject::Create("Other")->transform();
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    GameObject::Create(std::to_string(i), root);
    expected.push_back(std::to_string(i));
  }
  // Reads the children by position and checks that each one reports the same position back.
  const auto children = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < root->childCount(); ++i) {
      names.push_back(root->GetChild(i)->name());
      EXPECT_EQ(root->GetChild(i)->GetSiblingIndex(), i);
    }
    return names;
  };
  for (int i = 0; i < 200; ++i) {
    // Multiples of 3 are destroyed, 67 of them. The numbers 4, 10, 16 up to 196 move to other, 33
    // of them, which leaves 100 children under root.
    if (i % 3 == 0) {
      engine::Object::DestroyImmediate(root->Find(std::to_string(i))->gameObject());
    } else if (i % 3 == 1 && i % 2 == 0) {
      root->Find(std::to_string(i))->SetParent(other);
    } else {
      continue;
    }
    // The name is certain to be found, since each number is added once and removed at most once;
    // erasing the end iterator would be undefined.
    expected.erase(std::find(expected.begin(), expected.end(), std::to_string(i)));
    // A look halfway, once 50 of the 200 have gone, so that reads by position are followed by more
    // removals.
    if (i == 99) {
      EXPECT_EQ(children(), expected);
    }
  }
  EXPECT_EQ(children(), expected);
  // The last child, 199, goes to the front. The rotate below does the same to the expected list,
  // which keeps the others in order.
  root->Find(expected.back())->SetSiblingIndex(0);
  std::rotate(expected.begin(), expected.end() - 1, expected.end());
  GameObject::Create("last", root);
  expected.push_back("last");
  EXPECT_EQ(children(), expected);
  EXPECT_EQ(other->childCount(), 33);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesTheSubtree) {
  auto* sleeper = GameObject::Create("Sleeper", nullptr, false);
  Probe* probe = GameObject::Create("P")->AddComponent<Probe>();
  probe->transform()->SetParent(sleeper->transform());
  EXPECT_FALSE(probe->isActiveAndEnabled());
  probe->transform()->SetParent(nullptr);
  EXPECT_TRUE(probe->isActiveAndEnabled());
  // Awake and OnEnable come from adding the component. Going under the inactive parent adds
  // OnDisable, and leaving it adds OnEnable but no second Awake.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.OnDisable", "P.OnEnable"}));
}

}  // namespace
}  // namespace test

namespace test {
namespace {

struct TreeChange {
  const char* name;
  // May destroy child, but must leave root and other alive, because their versions are read
  // afterwards.
  std::function<void(GameObject& root, GameObject& child, GameObject& other)> act;
  bool rootChanges;
  bool otherChanges;
};

// A tree's version moves with every change of what a walk of it would find, up to its root, and with
// nothing else.
TEST_F(TransformTest, TheTreeVersionMovesWithEveryChangeBelowAndWithNothingElse) {
  // Deactivating a child leaves root's version alone because a walk still finds the same objects.
  // Moving root changes nothing below root itself, but other gains a whole subtree, so only
  // other's version moves.
  const std::vector<TreeChange> cases = {
      {"a component added deep down", [](GameObject&, GameObject& child, GameObject&) { child.AddComponent<Host>(); },
       true, false},
      {"a component removed",
       [](GameObject&, GameObject& child, GameObject&) {
         engine::Object::DestroyImmediate(child.AddComponent<Host>());
       },
       true, false},
      {"a child made",
       [](GameObject&, GameObject& child, GameObject&) { GameObject::Create("new", child.transform()); }, true, false},
      {"a child destroyed",
       [](GameObject&, GameObject& child, GameObject&) { engine::Object::DestroyImmediate(&child); }, true, false},
      {"a child moved to another tree",
       [](GameObject&, GameObject& child, GameObject& other) { child.transform()->SetParent(other.transform()); }, true,
       true},
      {"siblings reordered",
       [](GameObject& root, GameObject&, GameObject&) { root.transform()->GetChild(1)->SetSiblingIndex(0); }, true,
       false},
      {"a child deactivated", [](GameObject&, GameObject& child, GameObject&) { child.SetActive(false); }, false,
       false},
      {"the root moved under another",
       [](GameObject& root, GameObject&, GameObject& other) { root.transform()->SetParent(other.transform()); }, false,
       true},
  };
  for (const TreeChange& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject::Create("sibling", root->transform());
    GameObject* child = GameObject::Create("child", middle->transform());
    GameObject* other = GameObject::Create("other");
    // Read once both trees are built, since creating the children moves the version too.
    const std::uint64_t rootBefore = root->treeVersion(), otherBefore = other->treeVersion();
    c.act(*root, *child, *other);
    // Asks only whether the version moved, not by how much, as one act may make more than one
    // change.
    EXPECT_EQ(root->treeVersion() != rootBefore, c.rootChanges);
    EXPECT_EQ(other->treeVersion() != otherBefore, c.otherChanges);
    // Root goes first because one case has put it under other; destroying other first would take
    // root along and leave this pointer dangling.
    engine::Object::DestroyImmediate(root);
    engine::Object::DestroyImmediate(other);
  }
}

}  // namespace
}  // namespace test
