#include "engine/java/JavaValue.h"

#include <array>
#include <atomic>
#include <sstream>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 13> kKindNames{
    "void",
    "null",
    "boolean",
    "int",
    "long",
    "float",
    "double",
    "java.lang.Integer",
    "java.lang.String",
    "byte[]",
    "java.lang.String[]",
    "java.lang.Object[]",
    "java.lang.Object",
};
static_assert(kKindNames.size() == std::variant_size_v<JavaValue::Variant>, "one name per kind");

std::atomic<std::uint64_t> g_nextObjectId{1};

void Print(std::ostream& out, const JavaValue& value);

template <class List, class Element>
void PrintList(std::ostream& out, const List& list, Element&& element) {
  out << '{';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out << ", ";
    element(list[i]);
  }
  out << '}';
}

struct Printer {
  std::ostream& out;

  void operator()(std::monostate) const { out << "void"; }
  void operator()(JavaNull) const { out << "null"; }
  void operator()(bool value) const { out << (value ? "true" : "false"); }
  void operator()(std::int32_t value) const { out << value; }
  void operator()(std::int64_t value) const { out << value << 'L'; }
  void operator()(float value) const { out << value << 'f'; }
  void operator()(double value) const { out << value; }
  void operator()(const JavaInteger& value) const { out << "Integer(" << value.value << ')'; }
  void operator()(const std::string& value) const { out << '"' << value << '"'; }
  // Payloads can be large or binary: their size says enough in a log line.
  void operator()(const JavaBytes& value) const { out << "byte[" << value.size() << ']'; }
  void operator()(const JavaStringArray& value) const {
    PrintList(out, value, [this](const std::string& text) { (*this)(text); });
  }
  void operator()(const JavaObjectArray& value) const {
    PrintList(out, value, [this](const JavaValue& element) { Print(out, element); });
  }
  void operator()(const JavaObject& value) const { out << value; }
};

void Print(std::ostream& out, const JavaValue& value) { std::visit(Printer{out}, value.variant()); }

}  // namespace

std::string_view JavaKindName(JavaKind kind) {
  const auto index = static_cast<size_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : "?";
}

JavaObject JavaObject::Create(std::string className) {
  JavaObject object;
  object.m_instance = std::make_shared<const Instance>(Instance{std::move(className), g_nextObjectId.fetch_add(1)});
  return object;
}

const std::string& JavaObject::className() const {
  static const std::string kNone;
  return m_instance ? m_instance->className : kNone;
}

std::uint64_t JavaObject::id() const { return m_instance ? m_instance->id : 0; }

JavaValue JavaObject::CallValue(std::string_view method, std::vector<JavaValue> args) const {
  if (!m_instance)
    throw JavaException(kJavaNullPointer, "call of " + std::string(method) + " on a null object reference");
  const JavaCall call{JavaCallKind::Instance, m_instance->className, method, *this, args};
  return JavaBridge::Dispatch(call);
}

std::ostream& operator<<(std::ostream& out, const JavaObject& object) {
  if (object.IsNull()) return out << "null";
  return out << object.className() << '@' << object.id();
}

std::string JavaValue::TypeName() const {
  if (const auto* object = TryGet<JavaObject>()) return object->className();
  return std::string(JavaKindName(kind()));
}

bool JavaValue::operator==(const JavaValue& other) const { return m_value == other.m_value; }

std::string JavaValue::ToString() const {
  std::ostringstream out;
  Print(out, *this);
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const JavaValue& value) {
  Print(out, value);
  return out;
}

namespace detail {

void ThrowWrongResult(std::string_view className, std::string_view member, JavaKind wanted, const JavaValue& got) {
  // JNI looks methods up by their full signature, result included, so a mismatch is a missing method.
  throw JavaException(kJavaNoSuchMethod, std::string(className) + "." + std::string(member) + " returned " +
                                             got.TypeName() + ", wanted " + std::string(JavaKindName(wanted)));
}

void ThrowNullUnboxed(std::string_view className, std::string_view member) {
  throw JavaException(kJavaNullPointer, std::string(className) + "." + std::string(member) +
                                            " returned a null java.lang.Integer where a value was wanted");
}

}  // namespace detail
}  // namespace engine
