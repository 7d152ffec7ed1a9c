/*
 * Logs each call made to a Java class and answers it from a script kept per member. Invoke adds
 * the call to the journal, runs the member's handler if there is one, and otherwise falls back on
 * a default chosen by the kind of call. Answer and Throw both store their script through Handle,
 * so a single lookup covers them all. JavaFakes joins four such classes to one journal and puts
 * them on the bridge for its own lifetime.
 */
#include "support/JavaFakes.h"

#include <utility>

#include "engine/java/JavaException.h"
#include "engine/java/JavaNames.h"

namespace test {

std::string JavaCallRecord::Name() const {
  // For "com.a.Helper" the last dot is at 5, so substr(6) gives "Helper"; a name without a dot
  // stays whole.
  const size_t dot = className.rfind('.');
  return (dot == std::string::npos ? className : className.substr(dot + 1)) + "." + member;
}

std::vector<std::string> JavaJournal::Names() const {
  std::vector<std::string> names;
  for (const auto& call : m_calls) names.push_back(call.Name());
  return names;
}

std::vector<JavaCallRecord> JavaJournal::CallsTo(std::string_view member) const {
  std::vector<JavaCallRecord> found;
  for (const auto& call : m_calls)
    if (call.member == member) found.push_back(call);
  return found;
}

RecordingJavaClass::RecordingJavaClass(std::string className, std::shared_ptr<JavaJournal> journal)
    : m_className(std::move(className)), m_journal(std::move(journal)) {}

RecordingJavaClass& RecordingJavaClass::Answer(std::string member, engine::JavaValue value) {
  return Handle(std::move(member), [value = std::move(value)](const engine::JavaCall&) { return value; });
}

RecordingJavaClass& RecordingJavaClass::Handle(std::string member, Handler handler) {
  m_script[std::move(member)] = std::move(handler);
  return *this;
}

RecordingJavaClass& RecordingJavaClass::Throw(std::string member, std::string javaClass, std::string message) {
  return Handle(std::move(member),
                [javaClass = std::move(javaClass), message = std::move(message)](
                    const engine::JavaCall&) -> engine::JavaValue { throw engine::JavaException(javaClass, message); });
}

RecordingJavaClass& RecordingJavaClass::SetStrict(bool strict) {
  m_strict = strict;
  return *this;
}

std::vector<JavaCallRecord> RecordingJavaClass::Calls() const {
  std::vector<JavaCallRecord> mine;
  // The journal may be shared, so calls are picked by class name; two fakes of the same name on
  // one journal would see each other's calls.
  for (const auto& call : m_journal->calls())
    if (call.className == m_className) mine.push_back(call);
  return mine;
}

engine::JavaValue RecordingJavaClass::Invoke(const engine::JavaCall& call) {
  // Logged before any answer, so a call whose handler throws is still in the journal.
  m_journal->Add(
      JavaCallRecord{call.kind, std::string(call.className), std::string(call.member), call.self, call.args});
  // A script comes before strict mode and the defaults. Setting a scripted field therefore runs
  // its handler and stores nothing in m_fields.
  if (auto it = m_script.find(call.member); it != m_script.end()) return it->second(call);
  if (m_strict) engine::ThrowNoSuchJavaMember(call);
  switch (call.kind) {
    case engine::JavaCallKind::Constructor: return engine::JavaObject::Create(std::string(call.className));
    // The new value must be the first argument, as front() needs a non-empty list.
    case engine::JavaCallKind::SetStatic: m_fields[std::string(call.member)] = call.args.front(); return {};
    case engine::JavaCallKind::GetStatic:
      if (auto it = m_fields.find(call.member); it != m_fields.end()) return it->second;
      return {};
    default: return {};
  }
}

JavaFakes::JavaFakes()
    : m_journal(std::make_shared<JavaJournal>()),
      m_helper(std::make_shared<RecordingJavaClass>(engine::kJavaHelperClass, m_journal)),
      m_sdkManager(std::make_shared<RecordingJavaClass>(engine::kJavaSdkManagerClass, m_journal)),
      m_myCard(std::make_shared<RecordingJavaClass>(engine::kJavaMyCardClass, m_journal)),
      m_activity(std::make_shared<RecordingJavaClass>(engine::kJavaPlayerClass, m_journal)),
      m_activityObject(engine::JavaObject::Create(engine::kJavaPlayerClass)),
      m_sdkManagerObject(engine::JavaObject::Create(engine::kJavaSdkManagerClass)) {
  m_activity->Answer(engine::kJavaCurrentActivityField, m_activityObject);
  m_sdkManager->Answer("GetInstance", m_sdkManagerObject);
  engine::JavaBridge::Reset();
  for (const auto& fake : {m_helper, m_sdkManager, m_myCard, m_activity})
    engine::JavaBridge::Register(fake->className(), fake);
}

// Clears the whole bridge, so of two sets alive at once, the first to go takes the other's
// registrations with it.
JavaFakes::~JavaFakes() { engine::JavaBridge::Reset(); }

}  // namespace test
