// Built-in resources: loaded by path without extension from the data folder's Resources/ (packed
// there by the packer), typed, asynchronously, referring to each other, and unloaded when unused.
#include "BundleTestSupport.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace content_test {
namespace {

using engine::Resources;

// Packs resources only, with no bundles, so what the tests load can come from nowhere but the
// Resources folder. The description gives no version fields; Describe fills them in.
class BundleResourcesTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    m_source.Write("res/Shaders/AlphaTexture.shader", R"({"name": "AlphaTexture"})");
    m_source.Write("res/Textures/hero.png", test::PngBytes(3, 3));
    // A resource names another by its load path, without extension. A template in a bundle uses
    // the full source path instead, such as ui/common/bg.png.
    m_source.Write("res/Parent/cg/hero.prefab", HolderTemplate("Hero", {{"texture", {{"asset", "Textures/hero"}}}}));
    // Two resources at one path, of different types.
    m_source.Write("res/Config/table.xml", "<table/>");
    m_source.Write("res/Config/table.prefab", HolderTemplate("Table", nlohmann::json::object()));
    Pack({{"resources", "res"}, {"bundles", nlohmann::json::object()}});
  }
};

TEST_F(BundleResourcesTest, AResourceLoadsByItsPathWithoutExtensionOnce) {
  const auto shader = Resources::Load<engine::Shader>("Shaders/AlphaTexture");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name(), "AlphaTexture");
  // The second load returns the same object, not a second copy, and an untyped load shares it with
  // a typed one.
  EXPECT_EQ(Resources::Load("Shaders/AlphaTexture"), shader);
  // Case counts, and so does the missing extension.
  EXPECT_EQ(Resources::Load("shaders/alphatexture"), nullptr);
  EXPECT_EQ(Resources::Load("Shaders/AlphaTexture.shader"), nullptr);
  EXPECT_EQ(Resources::Load("Shaders/Missing"), nullptr);
  // A name that matches nothing gives null without an error in the log, unlike the refused names
  // tested further down.
  EXPECT_EQ(ErrorCount(""), 0u);
}

TEST_F(BundleResourcesTest, ATypedLoadPicksAmongResourcesThatShareAPath) {
  EXPECT_NE(Resources::Load<engine::Template>("Config/table"), nullptr);
  EXPECT_NE(Resources::Load<engine::TextAsset>("Config/table"), nullptr);
  // Untyped, the first file by name wins: table.prefab before table.xml.
  EXPECT_EQ(Resources::Load("Config/table"), Resources::Load<engine::Template>("Config/table"));
  // A type that no file at the path has gives null; the load does not fall back to one of the
  // other two.
  EXPECT_EQ(Resources::Load<engine::AudioClip>("Config/table"), nullptr);
}

TEST_F(BundleResourcesTest, ResourceTemplatesNameOtherResourcesByTheirPaths) {
  const auto hero = Resources::Load<engine::Template>("Parent/cg/hero");
  ASSERT_NE(hero, nullptr);
  engine::GameObject* instance = engine::Instantiate(*hero);
  // Compares identity: the instance points to the very texture that a direct load returns.
  EXPECT_EQ(instance->GetComponent<AssetHolder>()->texture, Resources::Load<engine::Texture2D>("Textures/hero"));
}

TEST_F(BundleResourcesTest, NamesThatWouldLeaveResourcesAreRefused) {
  m_source.Write("secret.txt", "secret");
  // Names are refused for their form. The backslash and the doubled slash are refused although
  // Shaders/AlphaTexture exists.
  for (const char* name : {"../secret", "/etc/passwd", "Shaders\\AlphaTexture", "", "Shaders//AlphaTexture"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the count of 1 below belongs to this name alone.
    log().Clear();
    EXPECT_EQ(Resources::Load(name), nullptr);
    EXPECT_EQ(ErrorCount("refused the resource name"), 1u);
  }
}

TEST_F(BundleResourcesTest, AnAsynchronousLoadCompletesInALaterFrame) {
  const auto request = Resources::LoadAsync("Textures/hero");
  // Even a small resource is not ready in the call itself, so callers can still attach a callback
  // before it completes.
  EXPECT_FALSE(request->IsDone());
  player().RunFrame(0.02f);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->asset(), Resources::Load("Textures/hero"));
}

TEST_F(BundleResourcesTest, AHoldDecidesTheFrameInWhichEachAsynchronousLoadCompletes) {
  std::vector<std::string> completed;
  // Declared outside the block because the requests are still checked after the hold has ended.
  std::shared_ptr<engine::ResourceRequest> hero, texture;
  {
    engine::ResourceLoadHold hold;
    // Only one hold may exist at a time; a second one throws while the first is alive.
    EXPECT_THROW(engine::ResourceLoadHold{}, std::logic_error);
    hero = Resources::LoadAsync("Parent/cg/hero");
    texture = Resources::LoadAsync("Textures/hero");
    hero->OnCompleted([&] { completed.push_back("hero"); });
    texture->OnCompleted([&] { completed.push_back("texture"); });
    // Without the hold one frame is enough, as the test above shows, so three frames without a
    // completion prove that it holds.
    player().RunFrames(3, 0.02f);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(hold.heldCount(), 2u);

    hold.Release(texture);
    // Releasing a request twice has no further effect: the count goes from 2 to 1 and stays there,
    // so hero is still held.
    hold.Release(texture);
    EXPECT_EQ(hold.heldCount(), 1u);
    // Release only makes the request ready to finish. The callback runs in the next frame, so
    // texture completes before hero although it was requested after it.
    EXPECT_TRUE(completed.empty());
    player().RunFrame(0.02f);
    EXPECT_EQ(completed, (std::vector<std::string>{"texture"}));
    EXPECT_EQ(texture->asset(), Resources::Load("Textures/hero"));
  }
  // The hold's end lets the rest go.
  EXPECT_FALSE(hero->IsDone());
  // The end of the hold completes nothing by itself either; hero needs one more frame.
  player().RunFrame(0.02f);
  EXPECT_EQ(completed, (std::vector<std::string>{"texture", "hero"}));
  EXPECT_NE(hero->asset(), nullptr);
}

TEST_F(BundleResourcesTest, ALoadedObjectTellsItsKind) {
  struct Case {
    const char* path;
    const char* kind;
  };
  // Config/table is loaded without a type here, so it gives the template, table.prefab coming
  // before table.xml.
  const Case cases[] = {{"Shaders/AlphaTexture", "Shader"},
                        {"Textures/hero", "Texture2D"},
                        {"Parent/cg/hero", "Template"},
                        {"Config/table", "Template"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto loaded = Resources::Load(c.path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTypeName(), c.kind);
  }
  EXPECT_EQ(Resources::Load<engine::TextAsset>("Config/table")->GetTypeName(), "TextAsset");
  EXPECT_EQ(engine::Instantiate(*Resources::Load<engine::Template>("Parent/cg/hero"))->GetTypeName(), "GameObject");
}

TEST_F(BundleResourcesTest, UnusedResourcesAreUnloadedWithWhatOnlyTheyHeld) {
  // A Ref does not keep its object in use and compares equal to null once the object is unloaded.
  // The shader below is kept as the plain result of Load, which does count as use.
  const engine::Ref<engine::Template> hero(Resources::Load<engine::Template>("Parent/cg/hero"));
  const engine::Ref<engine::Texture2D> texture(Resources::Load<engine::Texture2D>("Textures/hero"));
  auto shader = Resources::Load<engine::Shader>("Shaders/AlphaTexture");
  // The template held the texture; both go in one call. The shader is still in use.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
  EXPECT_EQ(hero, nullptr);
  EXPECT_EQ(texture, nullptr);
  EXPECT_TRUE(shader->IsAlive());
  EXPECT_EQ(Resources::Load("Shaders/AlphaTexture"), shader);
  // A resource loaded again after its unload is a new one.
  EXPECT_NE(Resources::Load("Textures/hero"), nullptr);

  // Unloading by hand ignores that the shader is still in use. The pointer stays usable for
  // IsAlive(), and the next load makes a new object.
  Resources::UnloadAsset(shader);
  EXPECT_FALSE(shader->IsAlive());
  EXPECT_NE(Resources::Load("Shaders/AlphaTexture"), shader);
}

}  // namespace
}  // namespace content_test
