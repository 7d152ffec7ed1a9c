// [CreaterBase] [WWWCreater] named-resource requests: a head of the path table becomes an instance
// under a root, from the built-in resources or from a bundle fetched by URL, with the answers and log
// lines of every way it can fail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PathStackSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/resources/CreateHelper.h"
#include "framework/resources/CreaterBase.h"

namespace pathstack_test {
namespace {

using GameCommon::CreaterBase;

// One answer as the callback received it; on a failure the instance is null.
struct Told {
  bool success;
  engine::Ref<engine::GameObject> go;
};

// Gives the tests a path table, a root and a list of answers. Load starts a request for a head of
// the table, and its answers gather in m_told in the order they come, while the frames are run by
// the test.
class NamedResourceTest : public PathStackTest {
 protected:
  void SetUp() override {
    PathStackTest::SetUp();
    // Each row holds a head, its path and a kind: "1" leads to the built-in resources, "2" and "3"
    // to a bundle fetched by URL. The rows "missing" and "gone" name content that does not exist,
    // for the failure cases.
    WriteTable({{"crystal", "Units/Crystal", "1"},
                {"note", "Units/Note", "1"},
                {"missing", "Units/Missing", "1"},
                {"main", "units_main.bundle", "3"},
                {"hero", "units_named.bundle", "3"},
                {"zed", "units_many.bundle", "2"},
                {"bare", "units_none.bundle", "3"},
                {"gone", "gone.bundle", "3"}});
    ASSERT_TRUE(ResourceSystem::Init(nullptr));
    m_root = engine::GameObject::Create("Root");
    // Away from the origin, so that a zero local pose differs from a zero world pose: an instance
    // left at the world origin would have the local position (-5, 0, 0) and be caught.
    m_root->transform()->SetPosition(engine::Vector3(5, 0, 0));
  }

  // Only units/main names a main asset. In units/named an asset bears the name of the head "hero";
  // units/many has two templates with a texture between them and nothing called "zed"; units/none
  // has no template at all. Together they reach each way of picking an asset, and the failure to
  // pick one.
  void PackBundles() {
    test::ContentSource source;
    source.Write("units/main/main.prefab", Template("Main"));
    source.Write("units/main/skin.png", test::PngBytes(2, 2));
    source.Write("units/named/hero.prefab", Template("Hero"));
    source.Write("units/named/skin.png", test::PngBytes(2, 2));
    source.Write("units/many/a.prefab", Template("A"));
    source.Write("units/many/b.png", test::PngBytes(2, 2));
    source.Write("units/many/c.prefab", Template("C"));
    source.Write("units/none/skin.png", test::PngBytes(2, 2));
    PackIntoPersistent(source,
                       {{"bundles",
                         {{"units/main", {{"files", {"units/main/*"}}, {"mainAsset", "units/main/main.prefab"}}},
                          {"units/named", {{"files", {"units/named/*"}}}},
                          {"units/many", {{"files", {"units/many/*"}}}},
                          {"units/none", {{"files", {"units/none/*"}}}}}}});
  }

  std::shared_ptr<CreaterBase> Load(const std::string& head) {
    return CreateHelper::LoadCreateBase(head, m_root, [this](bool success, engine::GameObject* go) {
      m_told.push_back(Told{success, go});
    });
  }

  // The ASSERT leaves only this helper, not the calling test; it is there to keep the lines below
  // from using a null instance.
  void ExpectUnderRoot(const Told& told, const char* name) {
    EXPECT_TRUE(told.success);
    ASSERT_TRUE(told.go);
    EXPECT_EQ(told.go->name(), std::string(name) + "(Clone)");
    EXPECT_EQ(told.go->transform()->parent(), m_root->transform());
    EXPECT_EQ(told.go->transform()->localPosition(), engine::Vector3::zero);
    EXPECT_EQ(told.go->transform()->localRotation(), engine::Quaternion::identity);
  }

  engine::GameObject* m_root = nullptr;
  std::vector<Told> m_told;
};

TEST_F(NamedResourceTest, ABuiltInTemplateBecomesAnInstanceUnderTheRootAtAZeroPose) {
  const auto request = Load("crystal");
  ASSERT_NE(request->GetResourceCreater(), nullptr);
  EXPECT_EQ(request->GetWWWCreater(), nullptr);
  Frames(3);
  ASSERT_EQ(m_told.size(), 1u);
  ExpectUnderRoot(m_told[0], "Crystal");
  EXPECT_EQ(request->GetMesh(), m_told[0].go.Get());
  // A plain request counts no instance.
  EXPECT_EQ(request->GetResourceCreater()->GetLoaderCount(), 0);
  EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(NamedResourceTest, TwoRequestsOfOneHeadShareOneLoadAndEachGetsItsOwnInstance) {
  const auto first = Load("crystal");
  const auto second = Load("crystal");
  EXPECT_EQ(first->GetResourceCreater(), second->GetResourceCreater());
  Frames(3);
  ASSERT_EQ(m_told.size(), 2u);
  ExpectUnderRoot(m_told[0], "Crystal");
  ExpectUnderRoot(m_told[1], "Crystal");
  EXPECT_NE(m_told[0].go, m_told[1].go);
}

TEST_F(NamedResourceTest, AMissingHeadEndsTheRequestWithItsPathLogLineAlone) {
  const auto request = Load("nothing");
  EXPECT_EQ(request->GetResourceCreater(), nullptr);
  EXPECT_EQ(request->GetWWWCreater(), nullptr);
  // Twice the three frames in which a built-in request is answered, so a late callback would be
  // seen.
  Frames(6);
  EXPECT_TRUE(m_told.empty());
  EXPECT_EQ(ErrorCount("PathLog log :   Can't found Path :nothing"), 1u);
  // An empty fragment matches every error line, so this counts them all and shows that the path
  // line stands alone.
  EXPECT_EQ(ErrorCount(""), 1u);
  EXPECT_EQ(Creaters().CreaterCount(), 0u);
}

TEST_F(NamedResourceTest, ARootGoneOrARequestNoLongerUsedGetsNoInstanceAndNoCallback) {
  const auto unused = Load("crystal");
  // Called before any frame has run, so the request is given up while its answer is still to come.
  unused->NoUsed();
  const auto orphan = Load("crystal");
  // The root goes while the requests are pending. Nobody calls NoUsed on the second one, yet it no
  // longer counts as in use at the end.
  engine::Object::DestroyImmediate(m_root);
  Frames(3);
  EXPECT_TRUE(m_told.empty());
  EXPECT_EQ(unused->GetMesh(), nullptr);
  EXPECT_EQ(orphan->GetMesh(), nullptr);
  EXPECT_FALSE(orphan->IsUsing());
}

TEST_F(NamedResourceTest, EveryFailureTellsFalseWithItsLogLines) {
  PackBundles();
  struct Case {
    const char* head;
    std::vector<std::string> errors;  // fragments, each of one error line
    size_t lines;                     // error lines in all
  };
  const std::string gone = "file:///" + (dataPath() / "Persistent").string() + "/gone.bundle";
  // Fragments and lines need not be equal in number: "gone" lists three fragments for two lines,
  // as the error info and the path share one. In "bare" the space after the single "o" keeps that
  // fragment from also matching the "oo" line.
  const Case cases[] = {
      {"missing", {"ResourseLog log :   error , LoadError resourece name = missing"}, 1},
      // A built-in asset that is no template gives no instance, and no line of its own.
      {"note", {}, 0},
      {"gone",
       {"ResourseLog log :   error , LoadError WWW name = goneerror info : ", "  path :" + gone,
        "ResourseLog log :   wwwloader Update error"},
       2},
      {"bare",
       {"ResourseLog log :   o ", "ResourseLog log :   oo Texture2D",
        "ResourseLog log :   www url file:///" + (dataPath() / "Persistent").string() +
            "/units_none.bundle not have resource name bare m_o is ",
        "ResourseLog log :    www GetGameObject fail ,name = bare"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    log().Clear();
    m_told.clear();
    // The returned request is not kept, and the answer still comes, so a caller need not hold on
    // to it.
    Load(c.head);
    ASSERT_TRUE(RunUntil([this] { return !m_told.empty(); }));
    EXPECT_FALSE(m_told[0].success);
    EXPECT_FALSE(m_told[0].go);
    for (const std::string& error : c.errors) EXPECT_EQ(ErrorCount(error), 1u) << error;
    // The total catches extra lines that the fragments would miss; for "note" it is the only check
    // on the log.
    EXPECT_EQ(ErrorCount(""), c.lines);
  }
}

TEST_F(NamedResourceTest, AFetchedBundleGivesItsMainTemplateElseTheNamedOneElseItsLastTemplate) {
  PackBundles();
  struct Case {
    const char* head;
    const char* instance;
    std::vector<std::string> lines;
  };
  // "main" takes the main asset and logs nothing. "hero" has none, so the asset named like the
  // head is taken. "zed" has neither, so the assets are gone through by type: of a, b and c the
  // last template is c, and the instance is called "C(Clone)".
  const Case cases[] = {
      {"main", "Main", {}},
      {"hero", "Hero", {"ResourseLog log :   o Template"}},
      {"zed", "C", {"ResourseLog log :   o ", "ResourseLog log :   oo Template", "ResourseLog log :   oo Texture2D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    log().Clear();
    m_told.clear();
    const auto request = Load(c.head);
    ASSERT_NE(request->GetWWWCreater(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return !m_told.empty(); }));
    ExpectUnderRoot(m_told[0], c.instance);
    // At least one, not exactly one, since a fragment can match several lines: units/many holds
    // two templates.
    for (const std::string& line : c.lines) EXPECT_GE(ErrorCount(line), 1u) << line;
    // The pick is kept: a second request logs nothing new.
    log().Clear();
    Load(c.head);
    // m_told is not cleared between the two requests, so the second answer is the entry at index
    // 1.
    ASSERT_TRUE(RunUntil([this] { return m_told.size() == 2; }));
    ExpectUnderRoot(m_told[1], c.instance);
    EXPECT_EQ(ErrorCount(""), 0u);
  }
}

}  // namespace
}  // namespace pathstack_test
