/*
 * Registers the test component types and gives each content test a fresh start around a running
 * Player. SetUp runs the base fixture first, then registers the types and resets the journal and
 * the armed flag, which are statics that outlive a single test. Load parses text through the
 * fixture's resolver; LoadError and Make build on it, one returning the message of an expected
 * ContentError, the other instantiating the template and reporting a ContentError as a test
 * failure.
 */
#include "ContentTestSupport.h"

namespace content_test {

void RegisterTestComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Recorder>()
      .Field("label", &Recorder::label)
      .Field("value", &Recorder::value)
      .Field("partner", &Recorder::partner)
      .Field("peer", &Recorder::peer);
  ComponentRegistry::Register<AllTypes>()
      .Field("flag", &AllTypes::flag)
      .Field("count", &AllTypes::count)
      .Field("small", &AllTypes::small)
      .Field("big", &AllTypes::big)
      .Field("speed", &AllTypes::speed)
      .Field("precise", &AllTypes::precise)
      .Field("label", &AllTypes::label)
      .Field("v2", &AllTypes::v2)
      .Field("v3", &AllTypes::v3)
      .Field("v4", &AllTypes::v4)
      .Field("turn", &AllTypes::turn)
      .Field("tint", &AllTypes::tint)
      .Field("curve", &AllTypes::curve)
      .Field("mode", &AllTypes::mode, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
      .Field("modes", &AllTypes::modes, {{"Walk", Mode::Walk}, {"Run", Mode::Run}})
      .Field("weights", &AllTypes::weights)
      .Field("path", &AllTypes::path)
      .Field("names", &AllTypes::names)
      .Field("switches", &AllTypes::switches)
      .Field("target", &AllTypes::target)
      .Field("recorder", &AllTypes::recorder)
      .Field("anchor", &AllTypes::anchor)
      .Field("anyBehaviour", &AllTypes::anyBehaviour)
      .Field("targets", &AllTypes::targets)
      .Field("icon", &AllTypes::icon)
      .Field("icons", &AllTypes::icons)
      .Field("prefab", &AllTypes::prefab);
  // No Field calls here: Secretive's fields are private, so its own Reflect registers them, and
  // Exploding has none.
  ComponentRegistry::Register<Secretive>();
  ComponentRegistry::Register<Exploding>();
}

void ContentFixture::SetUp() {
  test::PlayerFixture::SetUp();
  RegisterTestComponents();
  Journal().clear();
  Exploding::Armed() = false;
}

void ContentFixture::TearDown() {
  // GoogleTest runs TearDown even after a fatal assertion, so a test that armed the flag cannot
  // leave it set.
  Exploding::Armed() = false;
  test::PlayerFixture::TearDown();
}

std::shared_ptr<engine::Template> ContentFixture::Load(std::string_view text) const {
  return engine::TemplateLoader(&m_resolver).LoadTemplate(text, "T.json");
}

std::string ContentFixture::LoadError(std::string_view text) const {
  try {
    Load(text);
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  // Reached only when Load succeeded. Exceptions of other types are not caught and reach the test
  // itself.
  ADD_FAILURE() << "no ContentError for " << text;
  return {};
}

engine::GameObject* ContentFixture::Make(std::string_view text, engine::Transform* parent, bool worldSpace) {
  try {
    return engine::Instantiate(*Load(text), parent, worldSpace);
  } catch (const engine::ContentError& e) {
    ADD_FAILURE() << e.what();
    return nullptr;
  }
}

}  // namespace content_test
