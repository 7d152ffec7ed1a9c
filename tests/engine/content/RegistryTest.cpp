// Registering component types: the factory reaches AddComponent by name, registering again is
// harmless, and a name cannot change type.
#include "ContentTestSupport.h"

namespace content_test {
namespace {

using engine::ComponentRegistry;

namespace first {
// Registers component types and checks what can then be found or added by name. Two classes share
// one name on purpose, so a second registration can be tried with the same type and with another.
// Tests that need the shared name register it themselves and so do not depend on the order they
// run in.
class Twin : public engine::Component {
  ENGINE_COMPONENT_NAMED(Twin, "content_test.Twin")

 public:
  int a = 0;
};
}  // namespace first

namespace second {
class Twin : public engine::Component {
  ENGINE_COMPONENT_NAMED(Twin, "content_test.Twin")
};
}  // namespace second

// Its name is taken through the component factory alone, to show that the registry also minds
// names it did not hand out itself.
class Squatter : public engine::Component {
  ENGINE_COMPONENT_NAMED(Squatter, "content_test.Squatter")
};

class RegistryTest : public ContentFixture {};

TEST_F(RegistryTest, RegisteringMakesTheTypeAddableByName) {
  ComponentRegistry::Register<first::Twin>().Field("a", &first::Twin::a);
  engine::GameObject* object = engine::GameObject::Create("Holder");
  engine::Component* added = object->AddComponent("content_test.Twin");
  ASSERT_NE(added, nullptr);
  // The name alone would not tell the two Twin classes apart; the cast does.
  EXPECT_NE(dynamic_cast<first::Twin*>(added), nullptr);
}

TEST_F(RegistryTest, RegisteringAgainIsHarmless) {
  const engine::ComponentType& type = ComponentRegistry::Register<first::Twin>().Field("a", &first::Twin::a).type();
  const engine::ComponentType& again = ComponentRegistry::Register<first::Twin>().Field("a", &first::Twin::a).type();
  RegisterTestComponents();
  EXPECT_EQ(&type, &again);
  // The field "a" was declared twice. If a repeat added an entry, the count would be 2.
  EXPECT_EQ(type.Fields().size(), 1u);
  EXPECT_EQ(ComponentRegistry::Find("content_test.Twin"), &type);
  EXPECT_EQ(ComponentRegistry::Find("AllTypes")->Fields().size(), 27u);
}

TEST_F(RegistryTest, ANameTakenByAnotherTypeIsAnError) {
  ComponentRegistry::Register<first::Twin>();
  EXPECT_THROW(ComponentRegistry::Register<second::Twin>(), std::logic_error);
  // The first registration stands.
  engine::GameObject* object = engine::GameObject::Create("Holder");
  EXPECT_NE(dynamic_cast<first::Twin*>(object->AddComponent("content_test.Twin")), nullptr);

  engine::ComponentFactory::Register<Squatter>();
  // The same class is refused here, because the name was already in the factory without a registry
  // entry. The failed call must also leave no entry behind, which the Find below checks.
  EXPECT_THROW(ComponentRegistry::Register<Squatter>(), std::logic_error);
  EXPECT_EQ(ComponentRegistry::Find("content_test.Squatter"), nullptr);
}

TEST_F(RegistryTest, TypesKnowWhatTheyDeriveFrom) {
  const engine::ComponentType& recorder = *ComponentRegistry::Find("Recorder");
  EXPECT_TRUE(recorder.IsA<Recorder>());
  EXPECT_TRUE(recorder.IsA<engine::Behaviour>());
  EXPECT_TRUE(recorder.IsA<engine::Component>());
  EXPECT_FALSE(recorder.IsA<AllTypes>());
  // A component that is no Behaviour, so the answer follows the real base classes and is not true
  // for everything registered.
  EXPECT_FALSE(ComponentRegistry::Find("Exploding")->IsA<engine::Behaviour>());
}

}  // namespace
}  // namespace content_test
