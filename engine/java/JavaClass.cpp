#include "engine/java/JavaClass.h"

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"

namespace engine {
namespace {

JavaValue Run(JavaCallKind kind, const std::string& className, std::string_view member,
              const std::vector<JavaValue>& args) {
  static const JavaObject kNoSelf;
  const JavaCall call{kind, className, member, kNoSelf, args};
  return JavaBridge::Dispatch(call);
}

}  // namespace

JavaClass::JavaClass(std::string className) : m_className(std::move(className)) {
  if (!JavaBridge::Find(m_className)) throw JavaException(kJavaClassNotFound, m_className);
}

JavaValue JavaClass::CallStaticValue(std::string_view method, std::vector<JavaValue> args) const {
  return Run(JavaCallKind::Static, m_className, method, args);
}

JavaValue JavaClass::GetStaticValue(std::string_view field) const {
  return Run(JavaCallKind::GetStatic, m_className, field, {});
}

void JavaClass::SetStaticValue(std::string_view field, JavaValue value) const {
  std::vector<JavaValue> args;
  args.push_back(std::move(value));
  Run(JavaCallKind::SetStatic, m_className, field, args);
}

JavaObject JavaClass::NewObject(std::vector<JavaValue> args) const {
  JavaValue result = Run(JavaCallKind::Constructor, m_className, "<init>", args);
  return std::move(*result.TryGet<JavaObject>());
}

}  // namespace engine
