/*
 * Pins down how typed C++ calls cross to a Java class implementation and back. JavaClass and
 * JavaObject turn arguments into JavaValues, JavaBridge finds the implementation by class name,
 * and a recording fake notes the call and answers it. The answer is then converted to the type the
 * caller asked for, or a JavaException is thrown when the kinds do not match. The registry is
 * shared by all tests, so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaValue.h"
#include "support/JavaFakes.h"

namespace engine {
namespace {

constexpr char kEchoClass[] = "com.example.Echo";

// One fake class whose "Echo" answers its first argument, static or on an instance.
class JavaCallTest : public testing::Test {
 protected:
  // Also called again by the failure test for each of its cases, so it must replace everything it
  // sets: registry, fake and class handle. The fake is registered before the handle is made,
  // because JavaClass looks its name up on construction.
  void SetUp() override {
    JavaBridge::Reset();
    m_fake = std::make_shared<test::RecordingJavaClass>(kEchoClass);
    // Uses at(), so an "Echo" without arguments throws instead of reading past the end.
    m_fake->Handle("Echo", [](const JavaCall& call) { return call.args.at(0); });
    JavaBridge::Register(kEchoClass, m_fake);
    m_class = std::make_unique<JavaClass>(kEchoClass);
  }
  void TearDown() override { JavaBridge::Reset(); }

  // The value comes back as the same C++ type, and crossed the bridge as `kind`.
  template <class T>
  void ExpectRoundTrip(const T& value, JavaKind kind) {
    SCOPED_TRACE(std::string(JavaKindName(kind)));
    // One test calls this helper many times on the same fake, and the count of 2 below holds only
    // from an empty journal.
    fake().journal().Clear();
    // Made after the clearing and still not counted: Create does not run a constructor on the
    // implementation.
    const JavaObject instance = JavaObject::Create(kEchoClass);
    // T is given explicitly, so the result must convert back to exactly the type that was sent.
    EXPECT_EQ(javaClass().CallStatic<T>("Echo", value), value);
    EXPECT_EQ(instance.Call<T>("Echo", value), value);
    const auto calls = fake().Calls();
    // ASSERT leaves only this helper, not the calling test, and guards the indexing that follows.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
    EXPECT_EQ(calls[1].kind, JavaCallKind::Instance);
    // Identity comparison: the implementation sees the very object the call was made on.
    EXPECT_EQ(calls[1].self, instance);
    for (const auto& call : calls) {
      ASSERT_EQ(call.args.size(), 1u);
      EXPECT_EQ(call.args[0].kind(), kind);
    }
  }

  test::RecordingJavaClass& fake() { return *m_fake; }
  const JavaClass& javaClass() const { return *m_class; }

 private:
  // Shared with the bridge, so the fake stays usable here even after another one is registered
  // under its name.
  std::shared_ptr<test::RecordingJavaClass> m_fake;
  std::unique_ptr<JavaClass> m_class;
};

TEST_F(JavaCallTest, EveryValueKindRoundTripsWithItsJavaType) {
  ExpectRoundTrip(true, JavaKind::Boolean);
  ExpectRoundTrip(std::int32_t{-7}, JavaKind::Int);
  // Not representable as a double: a long must cross as exact 64 bits.
  ExpectRoundTrip(std::int64_t{(1LL << 53) + 1}, JavaKind::Long);
  // The lowest value would not survive a sign change or a detour through a narrower type.
  ExpectRoundTrip(std::numeric_limits<std::int64_t>::min(), JavaKind::Long);
  // Float and double need kinds of their own: 0.1f widened to double is not equal to 0.1.
  ExpectRoundTrip(0.1f, JavaKind::Float);
  ExpectRoundTrip(0.1, JavaKind::Double);
  ExpectRoundTrip(JavaInteger{42}, JavaKind::Integer);
  // Three characters with a zero in the middle; treating the text as a C string would return "a".
  ExpectRoundTrip(std::string("a\0b", 3), JavaKind::String);
  // Zeros test the length, while 0x80 and 0xff test that bytes above 127 keep their value.
  ExpectRoundTrip(JavaBytes{0x00, 0xff, 0x00, 0x80, 0x00}, JavaKind::Bytes);
  ExpectRoundTrip(JavaStringArray{"a", "", "c"}, JavaKind::StringArray);
  // Elements keep their own kinds inside the array, including null and the difference between a
  // plain and a boxed int.
  ExpectRoundTrip(JavaObjectArray{JavaValue(1), JavaValue("x"), JavaValue(nullptr), JavaValue(JavaInteger{3})},
                  JavaKind::ObjectArray);
  ExpectRoundTrip(JavaObject::Create("com.example.Thing"), JavaKind::Object);
}

TEST_F(JavaCallTest, CppSpellingsMapToTheirJavaKinds) {
  javaClass().CallStatic("Echo", 5);
  // long long and std::int64_t are different types on some platforms, so both spellings need to
  // reach Long.
  javaClass().CallStatic("Echo", 5LL);
  javaClass().CallStatic("Echo", "literal");
  // A typed null pointer takes the string route but must become Null; building a string from it
  // would be undefined.
  javaClass().CallStatic("Echo", static_cast<const char*>(nullptr));
  javaClass().CallStatic("Echo", nullptr);
  std::vector<JavaKind> kinds;
  for (const auto& call : fake().Calls()) kinds.push_back(call.args.at(0).kind());
  EXPECT_EQ(kinds,
            (std::vector<JavaKind>{JavaKind::Int, JavaKind::Long, JavaKind::String, JavaKind::Null, JavaKind::Null}));
}

TEST_F(JavaCallTest, ArgumentsArriveInOrderAndVoidCallsDiscardTheResult) {
  // The answer is a string, yet the call below asks for no type, so it is dropped without a
  // mismatch error.
  fake().Answer("Many", std::string("ignored"));
  javaClass().CallStatic("Many", "a", false, JavaBytes{1, 2});
  const auto calls = fake().Calls();
  ASSERT_EQ(calls.size(), 1u);
  // The comparison covers kinds as well as contents, since JavaValues of different kinds are
  // unequal.
  EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{"a", false, JavaBytes{1, 2}}));
}

TEST_F(JavaCallTest, StaticFieldsAndConstructorsReachTheImplementation) {
  javaClass().SetStatic("count", std::int64_t{9});
  // No answer was scripted for "count": the fake remembers the value set on the line above.
  EXPECT_EQ(javaClass().GetStatic<std::int64_t>("count"), 9);

  const JavaObject made = javaClass().New("name", 3);
  EXPECT_EQ(made.className(), kEchoClass);
  const auto calls = fake().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, JavaCallKind::SetStatic);
  EXPECT_EQ(calls[1].kind, JavaCallKind::GetStatic);
  EXPECT_EQ(calls[2].kind, JavaCallKind::Constructor);
  // Constructors are recorded under this member name, which is also the name for scripting their
  // answers.
  EXPECT_EQ(calls[2].member, "<init>");
  EXPECT_EQ(calls[2].args, (std::vector<JavaValue>{"name", 3}));
}

TEST_F(JavaCallTest, NullResultsReadAsEmptyReferencesOrNulloptButNeverAsPrimitives) {
  fake().Answer("Null", nullptr);
  EXPECT_EQ(javaClass().CallStatic<std::string>("Null"), "");
  EXPECT_EQ(javaClass().CallStatic<JavaBytes>("Null"), JavaBytes{});
  EXPECT_TRUE(javaClass().CallStatic<JavaObject>("Null").IsNull());
  EXPECT_EQ(javaClass().CallStatic<std::optional<std::string>>("Null"), std::nullopt);
  // Only the optional makes a null box readable; a plain JavaInteger throws, as the failure cases
  // below show.
  EXPECT_EQ(javaClass().CallStatic<std::optional<JavaInteger>>("Null"), std::nullopt);
  fake().Answer("Text", "x");
  EXPECT_EQ(javaClass().CallStatic<std::optional<std::string>>("Text"), std::optional<std::string>("x"));
}

// One way for a call to fail. The exception class must match exactly, while the message is only
// searched for fragments, so its wording can change around them.
struct FailureCase {
  const char* name;
  std::function<void(test::RecordingJavaClass&, const JavaClass&)> call;
  const char* javaClass;
  // Fragments the message must hold.
  std::vector<std::string> mentions;
};

TEST_F(JavaCallTest, FailuresSurfaceAsJavaExceptionsNamingWhatWentWrong) {
  const std::vector<FailureCase> cases = {
      {"unregistered class",
       [](auto&, auto&) { JavaClass missing("com.example.Missing"); },
       "java.lang.ClassNotFoundException",
       {"com.example.Missing"}},
      {"object of an unregistered class",
       [](auto&, auto&) { JavaObject::Create("com.example.Gone").Call("Anything"); },
       "java.lang.ClassNotFoundException",
       {"com.example.Gone"}},
      {"unknown static method",
       [](auto& fake, auto& cls) {
         // Strict mode turns an unscripted member into an error; otherwise it just answers void,
         // which the "void read as string" case relies on.
         fake.SetStrict(true);
         // The missing signature is spelled from the argument kinds: 1 gives int and "s" gives
         // java.lang.String.
         cls.CallStatic("Nope", 1, "s");
       },
       "java.lang.NoSuchMethodError",
       {"com.example.Echo.Nope(int, java.lang.String)"}},
      {"unknown instance method",
       [](auto& fake, auto&) {
         fake.SetStrict(true);
         JavaObject::Create(kEchoClass).Call("Nope");
       },
       "java.lang.NoSuchMethodError",
       {"com.example.Echo.Nope()"}},
      {"unknown field",
       [](auto& fake, auto& cls) {
         fake.SetStrict(true);
         // The template keyword is needed because cls has a deduced type, so the compiler cannot
         // know that GetStatic is a template.
         cls.template GetStatic<int>("missing");
       },
       "java.lang.NoSuchFieldError",
       {"com.example.Echo.missing"}},
      {"thrown by the implementation",
       [](auto& fake, auto& cls) {
         fake.Throw("Save", "java.io.IOException", "disk full");
         cls.CallStatic("Save");
       },
       "java.io.IOException",
       {"disk full"}},
      {"string read as int",
       [](auto& fake, auto& cls) {
         fake.Answer("Name", "abc");
         cls.template CallStatic<int>("Name");
       },
       "java.lang.NoSuchMethodError",
       {"Name", "java.lang.String", "wanted int"}},
      {"int read as long",
       [](auto& fake, auto& cls) {
         // An int is not widened to a long: the requested type must match the returned kind
         // exactly.
         fake.Answer("Count", 5);
         cls.template CallStatic<std::int64_t>("Count");
       },
       "java.lang.NoSuchMethodError",
       {"Count", "returned int", "wanted long"}},
      {"void read as string",
       [](auto&, auto& cls) { cls.template CallStatic<std::string>("Unscripted"); },
       "java.lang.NoSuchMethodError",
       {"Unscripted", "returned void", "wanted java.lang.String"}},
      {"null read as boolean",
       [](auto& fake, auto& cls) {
         // A primitive has no null, so this counts as a wrong signature; the boxed case below is a
         // null pointer instead.
         fake.Answer("Flag", nullptr);
         cls.template CallStatic<bool>("Flag");
       },
       "java.lang.NoSuchMethodError",
       {"Flag", "returned null", "wanted boolean"}},
      {"null Integer unboxed",
       [](auto& fake, auto& cls) {
         fake.Answer("Boxed", nullptr);
         cls.template CallStatic<JavaInteger>("Boxed");
       },
       "java.lang.NullPointerException",
       {"Boxed"}},
      {"call on a null object",
       [](auto&, auto&) { JavaObject().Call("Run"); },
       "java.lang.NullPointerException",
       {"Run"}},
      {"constructor answering no object",
       [](auto& fake, auto& cls) {
         // A constructor has to yield an object, so null is treated as a mismatch here.
         fake.Answer("<init>", nullptr);
         cls.New();
       },
       "java.lang.NoSuchMethodError",
       {"<init>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a fresh fake. Without it, strict mode set by an earlier case would carry
    // over, and "Unscripted" would fail as unknown instead of as returning void.
    SetUp();
    try {
      // Both accessors are read after SetUp, so the case gets the new objects and not the replaced
      // ones.
      c.call(fake(), javaClass());
      ADD_FAILURE() << "no exception";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.javaClass(), c.javaClass);
      // The text joins both parts, as in "java.io.IOException: disk full".
      EXPECT_EQ(std::string(e.what()), e.javaClass() + ": " + e.javaMessage());
      for (const auto& fragment : c.mentions) EXPECT_NE(e.javaMessage().find(fragment), std::string::npos) << e.what();
    }
  }
}

TEST_F(JavaCallTest, ExceptionsAreRuntimeErrorsAndTheFailedCallIsStillRecorded) {
  fake().Throw("Fail", "java.lang.IllegalStateException", "not now");
  // Host code that catches only standard exceptions therefore catches Java failures too.
  EXPECT_THROW(javaClass().CallStatic("Fail"), std::runtime_error);
  // The fake records before it throws, so a journal shows failed calls as well.
  ASSERT_EQ(fake().Calls().size(), 1u);
  EXPECT_EQ(fake().Calls()[0].member, "Fail");
}

TEST_F(JavaCallTest, ACallGoesToTheImplementationRegisteredWhenItIsMade) {
  auto replacement = std::make_shared<test::RecordingJavaClass>(kEchoClass);
  replacement->Answer("Echo", "replaced");
  // Registering a taken name replaces the earlier implementation. The handle made in SetUp
  // follows, because the implementation is looked up at each call.
  JavaBridge::Register(kEchoClass, replacement);
  EXPECT_EQ(javaClass().CallStatic<std::string>("Echo", "x"), "replaced");
  JavaBridge::Unregister(kEchoClass);
  EXPECT_THROW(javaClass().CallStatic("Echo", "x"), JavaException);
}

TEST(JavaValueTest, ObjectsCompareByIdentityAndValuesPrintReadably) {
  // Nothing is registered under this name; an object can exist without an implementation as long
  // as nothing is called on it.
  const JavaObject a = JavaObject::Create("com.example.A");
  EXPECT_EQ(a, a);
  EXPECT_NE(a, JavaObject::Create("com.example.A"));
  EXPECT_EQ(JavaValue(7).ToString(), "7");
  EXPECT_EQ(JavaValue(std::int64_t{7}).ToString(), "7L");
  EXPECT_EQ(JavaValue(JavaInteger{7}).ToString(), "Integer(7)");
  // Parentheses make three zero bytes; braces would make a single byte with the value 3.
  EXPECT_EQ(JavaValue(JavaBytes(3)).ToString(), "byte[3]");
  EXPECT_EQ(JavaValue(JavaStringArray{"a", "b"}).ToString(), "{\"a\", \"b\"}");
  // A default-constructed value stands for void, which is distinct from null on the next line.
  EXPECT_EQ(JavaValue().ToString(), "void");
  EXPECT_EQ(JavaValue(nullptr).ToString(), "null");
  // Equal numbers of different kinds are not equal values.
  EXPECT_NE(JavaValue(7), JavaValue(std::int64_t{7}));
}

}  // namespace
}  // namespace engine
