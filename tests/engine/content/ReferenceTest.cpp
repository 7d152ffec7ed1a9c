// References between objects and components of one tree, and references to assets by path.
#include "ContentTestSupport.h"

namespace content_test {
namespace {

using engine::GameObject;
using engine::Transform;

// Hero
//   Body (Recorder value 1)
//     Head (Recorder value 2, AllTypes)
//   Body (Recorder value 3)      a second "Body": paths find the first
std::string HeroWith(std::string_view fields) {
  // The argument must be a whole JSON object, braces included, since it is pasted in as the value
  // of "fields" on the root's first component. That is why errors for these texts start at
  // /components/0/fields. The different Recorder values, 1, 2 and 3, let a test tell which object
  // a reference reached.
  return std::string(R"({"name": "Hero",
    "components": [{"type": "AllTypes", "fields": )") +
         std::string(fields) + R"(}],
    "children": [
      {"name": "Body", "components": [{"type": "Recorder", "fields": {"value": 1}}],
       "children": [{"name": "Head", "components": [{"type": "Recorder", "fields": {"value": 2}}, {"type": "AllTypes"}]}]},
      {"name": "Body", "components": [{"type": "Recorder", "fields": {"value": 3}}]}]})";
}

// Templates are loaded from text and their reference fields compared with the objects of the
// instantiated tree, or with the resolver's assets. Object paths are relative to the tree's root.
class ReferenceTest : public ContentFixture {};

TEST_F(ReferenceTest, PathsNameObjectsOfTheTree) {
  // An empty path means the root itself, "Body/Head" goes down by names, and null is a valid entry
  // that keeps its place in the list as a null reference.
  GameObject* hero = Make(HeroWith(R"({"target": {"object": "Body/Head"},
      "targets": [{"object": ""}, {"object": "Body"}, null]})"));
  const AllTypes& fields = *hero->GetComponent<AllTypes>();
  Transform* body = hero->transform()->GetChild(0);
  EXPECT_EQ(fields.target.Get(), body->GetChild(0)->gameObject());
  ASSERT_EQ(fields.targets.size(), 3u);
  EXPECT_EQ(fields.targets[0].Get(), hero);
  // Both children are called Body, and the reference must be to the child at index 0.
  EXPECT_EQ(fields.targets[1].Get(), body->gameObject());
  EXPECT_EQ(fields.targets[2], nullptr);
}

TEST_F(ReferenceTest, ComponentReferencesFindByTypeNameOrByFieldType) {
  GameObject* hero = Make(HeroWith(R"({
      "recorder": {"object": "Body/Head", "component": "Recorder"},
      "anchor": {"object": "Body", "component": "Transform"},
      "anyBehaviour": {"object": "Body/Head", "component": "AllTypes"}})"));
  const AllTypes& fields = *hero->GetComponent<AllTypes>();
  GameObject* head = hero->transform()->GetChild(0)->GetChild(0)->gameObject();
  ASSERT_NE(fields.recorder, nullptr);
  // Value 2 belongs to the Head's Recorder; 1 or 3 would mean that the path stopped at a Body.
  EXPECT_EQ(fields.recorder->value, 2);
  EXPECT_EQ(fields.anchor.Get(), hero->transform()->GetChild(0));
  EXPECT_EQ(fields.anyBehaviour.Get(), head->GetComponent<AllTypes>());

  // Without "component", the first component there that fits the field.
  GameObject* again = Make(HeroWith(R"({"recorder": {"object": "Body"}, "anchor": {"object": ""},
      "anyBehaviour": {"object": "Body/Head"}})"));
  const AllTypes& found = *again->GetComponent<AllTypes>();
  EXPECT_EQ(found.recorder->value, 1);
  EXPECT_EQ(found.anchor.Get(), again->transform());
  // Head carries a Recorder and then an AllTypes, and both fit this field, so the order in the
  // file decides. Swapping them in the text would change the result, while naming the component,
  // as above, does not depend on order.
  EXPECT_EQ(found.anyBehaviour.Get(), again->transform()->GetChild(0)->GetChild(0)->GetComponent<Recorder>());
}

// A refers to B, which comes later in the file, so references can be filled in only once the
// objects they name exist. One template is instantiated twice to show that the references are
// worked out for each instance: the second A must point at the second B, not at the first.
TEST_F(ReferenceTest, ReferencesMayPointForwardAndEachInstanceGetsItsOwn) {
  const auto hero = Load(R"({"name": "Hero", "children": [
      {"name": "A", "components": [{"type": "Recorder", "fields": {"peer": {"object": "B"}, "partner": {"object": "B"}}}]},
      {"name": "B", "components": [{"type": "Recorder", "fields": {"value": 9}}]}]})");
  GameObject* first = engine::Instantiate(*hero);
  GameObject* second = engine::Instantiate(*hero);
  const Recorder& a1 = *first->transform()->GetChild(0)->GetComponent<Recorder>();
  const Recorder& a2 = *second->transform()->GetChild(0)->GetComponent<Recorder>();
  EXPECT_EQ(a1.peer.Get(), first->transform()->GetChild(1)->GetComponent<Recorder>());
  EXPECT_EQ(a2.peer.Get(), second->transform()->GetChild(1)->GetComponent<Recorder>());
  EXPECT_EQ(a2.partner.Get(), second->transform()->GetChild(1)->gameObject());
}

// The "fields" object to try and a part of the error it must give, used for object references and
// for assets.
struct BadReference {
  const char* fields;
  const char* message;
};

// The path in the error goes to the narrowest place at fault: to "object" when the path finds
// nothing, to "component" when the named component is absent or of the wrong type, and to the
// field itself when no component was named and none fits. Slashes at either end are not trimmed,
// so "Body/" and "/Body" find nothing. A field that holds an object takes no "component" key.
TEST_F(ReferenceTest, ReferencesThatNameNothingAreErrors) {
  const BadReference cases[] = {
      {R"({"target": {"object": "Body/Hed"}})",
       R"(/components/0/fields/target/object: no object "Body/Hed" in the tree of 'Hero')"},
      {R"({"target": {"object": "Body/"}})", R"(/components/0/fields/target/object: no object "Body/")"},
      {R"({"target": {"object": "/Body"}})", R"(/components/0/fields/target/object: no object "/Body")"},
      {R"({"target": {"path": "Body"}})", R"(/components/0/fields/target/path: unknown key "path")"},
      {R"({"target": {}})", "/components/0/fields/target/object: missing"},
      {R"({"target": "Body"})", R"(/components/0/fields/target: expected a reference {"object": "path"} or null)"},
      {R"({"target": {"object": "Body", "component": "Recorder"}})",
       R"(/components/0/fields/target/component: unknown key "component")"},
      {R"({"recorder": {"object": "Body", "component": "Camera"}})",
       R"(/components/0/fields/recorder/component: 'Body' has no component "Camera")"},
      {R"({"recorder": {"object": "Body/Head", "component": "AllTypes"}})",
       "/components/0/fields/recorder/component: the AllTypes of 'Body/Head' is not a Recorder"},
      {R"({"recorder": {"object": ""}})",
       "/components/0/fields/recorder: the root 'Hero' has no component that is a Recorder"},
      {R"({"targets": [{"object": "Body"}, {"object": "Legs"}]})",
       R"(/components/0/fields/targets/1/object: no object "Legs")"},
  };
  for (const BadReference& item : cases) {
    SCOPED_TRACE(item.fields);
    const std::string error = LoadError(HeroWith(item.fields));
    // The search text includes the source name directly before the path, so the path is still
    // checked from its beginning.
    EXPECT_NE(error.find(std::string("T.json: ") + item.message), std::string::npos) << error;
  }
}

TEST_F(ReferenceTest, AssetsResolveThroughTheResolverWithTheFieldsType) {
  auto texture = std::make_shared<TestTexture>("hero");
  // The resolver answers from this map by path and notes each request as the path and the type
  // asked for.
  m_resolver.assets["ui/icons/hero.png"] = texture;
  const auto hero = Load(R"({"name": "Hero", "components": [{"type": "AllTypes", "fields": {
      "icon": {"asset": "ui/icons/hero.png"}, "icons": [{"asset": "ui/icons/hero.png"}, null]}}]})");
  // Resolved once while parsing, shared by every instance.
  EXPECT_EQ(m_resolver.requests,
            (std::vector<std::string>{"ui/icons/hero.png as Texture2D", "ui/icons/hero.png as Texture2D"}));
  const AllTypes& first = *engine::Instantiate(*hero)->GetComponent<AllTypes>();
  const AllTypes& second = *engine::Instantiate(*hero)->GetComponent<AllTypes>();
  EXPECT_EQ(first.icon, texture);
  EXPECT_EQ(second.icon, texture);
  ASSERT_EQ(first.icons.size(), 2u);
  EXPECT_EQ(first.icons[0], texture);
  EXPECT_EQ(first.icons[1], nullptr);
  // Still two after both instances were made, so instantiating takes the assets from the template
  // and does not go back to the resolver.
  EXPECT_EQ(m_resolver.requests.size(), 2u);
}

TEST_F(ReferenceTest, ATemplateFieldHoldsAnotherTemplate) {
  // A loaded template is itself an asset, so it can be put in the resolver like a texture and then
  // found by a field of another template.
  m_resolver.assets["prefabs/arrow.json"] = Load(R"({"name": "Arrow"})");
  const AllTypes& fields =
      *Make(
           R"({"name": "T", "components": [{"type": "AllTypes", "fields": {"prefab": {"asset": "prefabs/arrow.json"}}}]})")
           ->GetComponent<AllTypes>();
  ASSERT_NE(fields.prefab, nullptr);
  // Instantiate adds "(Clone)" to the root's name, which shows that the field holds a usable
  // template and not just its name.
  EXPECT_EQ(engine::Instantiate(*fields.prefab)->name(), "Arrow(Clone)");
  EXPECT_EQ(m_resolver.requests.back(), "prefabs/arrow.json as Template");
}

TEST_F(ReferenceTest, AssetsThatCannotBeHadAreErrorsNamingThePath) {
  m_resolver.assets["sfx/hit.ogg"] = std::make_shared<TestClip>("hit");
  auto dead = std::make_shared<TestTexture>("dead");
  m_resolver.assets["ui/dead.png"] = dead;
  // Must come after the texture is in the map: the shared pointers keep the memory, but the object
  // counts as destroyed. The loader then has to report it just like an asset that was never there.
  engine::Object::DestroyImmediate(dead.get());
  const BadReference cases[] = {
      {R"({"icon": {"asset": "ui/missing.png"}})", R"(fields/icon/asset: no asset "ui/missing.png" of type Texture2D)"},
      {R"({"icon": {"asset": "sfx/hit.ogg"}})", R"(fields/icon/asset: the asset "sfx/hit.ogg" is not a Texture2D)"},
      {R"({"icon": {"asset": "ui/dead.png"}})", R"(fields/icon/asset: no asset "ui/dead.png" of type Texture2D)"},
      {R"({"icon": {"asset": "throws"}})",
       R"(fields/icon/asset: the asset "throws" could not be loaded: the bundle is corrupt)"},
      {R"({"icon": "ui/x.png"})", R"(fields/icon: expected an asset {"asset": "path"} or null, got "ui/x.png")"},
      {R"({"icons": [{"asset": "ui/missing.png"}]})", R"(fields/icons/0/asset: no asset "ui/missing.png")"},
  };
  // A wrong type, a missing asset and a resolver that throws give different messages. For the one
  // that throws, the loader adds the field's path and the asset's name to the reason, so the cause
  // is not lost.
  for (const BadReference& item : cases) {
    SCOPED_TRACE(item.fields);
    const std::string error =
        LoadError(std::string(R"({"name": "T", "components": [{"type": "AllTypes", "fields": )") + item.fields + "}]}");
    EXPECT_NE(error.find(item.message), std::string::npos) << error;
  }
}

TEST_F(ReferenceTest, WithoutAResolverAnAssetFieldIsAnErrorNamingThePath) {
  try {
    engine::TemplateLoader().LoadTemplate(
        R"({"name": "T", "components": [{"type": "AllTypes", "fields": {"icon": {"asset": "ui/a.png"}}}]})", "T.json");
    ADD_FAILURE() << "no error";
  } catch (const engine::ContentError& e) {
    // Compared as a whole, so both the source name and the exact wording count here. A loader made
    // without a resolver can still load templates that name no asset, as other tests do.
    EXPECT_EQ(
        std::string(e.what()),
        R"(T.json: /components/0/fields/icon/asset: cannot load the asset "ui/a.png": there is no asset resolver here)");
  }
}

}  // namespace
}  // namespace content_test
