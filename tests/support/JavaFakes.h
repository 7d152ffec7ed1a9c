// Recording stand-ins for the Java side. Every call a fake receives goes into a journal (shared by
// all fakes of a set, so order across classes can be checked) before it is answered from a script
// per member: a fixed value, a handler, or a Java exception. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"

namespace test {

struct JavaCallRecord {
  engine::JavaCallKind kind;
  std::string className;
  std::string member;
  engine::JavaObject self;
  std::vector<engine::JavaValue> args;

  // "Helper.SetContext": the class's simple name and the member.
  std::string Name() const;
};

class JavaJournal {
 public:
  void Add(JavaCallRecord record) { m_calls.push_back(std::move(record)); }
  const std::vector<JavaCallRecord>& calls() const { return m_calls; }
  // Name() of each call, in order.
  std::vector<std::string> Names() const;
  std::vector<JavaCallRecord> CallsTo(std::string_view member) const;
  void Clear() { m_calls.clear(); }

 private:
  std::vector<JavaCallRecord> m_calls;
};

class RecordingJavaClass : public engine::JavaClassImpl {
 public:
  using Handler = std::function<engine::JavaValue(const engine::JavaCall&)>;

  explicit RecordingJavaClass(std::string className,
                              std::shared_ptr<JavaJournal> journal = std::make_shared<JavaJournal>());

  // Scripts apply to the member however it is reached (static, instance or field) and replace any
  // earlier script for it.
  RecordingJavaClass& Answer(std::string member, engine::JavaValue value);
  RecordingJavaClass& Handle(std::string member, Handler handler);
  RecordingJavaClass& Throw(std::string member, std::string javaClass, std::string message);
  // Unscripted members answer void by default (a constructor: a new object, a field: the value last
  // set, else void); a strict fake answers them NoSuchMethodError / NoSuchFieldError instead.
  RecordingJavaClass& SetStrict(bool strict);

  const std::string& className() const { return m_className; }
  JavaJournal& journal() const { return *m_journal; }
  // This class's calls, in order.
  std::vector<JavaCallRecord> Calls() const;

  engine::JavaValue Invoke(const engine::JavaCall& call) override;

 private:
  std::string m_className;
  std::shared_ptr<JavaJournal> m_journal;
  std::map<std::string, Handler, std::less<>> m_script;
  std::map<std::string, engine::JavaValue, std::less<>> m_fields;
  bool m_strict = false;
};

// The framework's four Java targets as recording fakes on one journal, registered on a bridge that is
// bare before they go in and after they go out. The player class answers its "currentActivity" field
// with activityObject(); the SDK manager's GetInstance answers sdkManagerObject(), whose calls come
// back to sdkManager().
class JavaFakes {
 public:
  JavaFakes();
  ~JavaFakes();
  JavaFakes(const JavaFakes&) = delete;
  JavaFakes& operator=(const JavaFakes&) = delete;

  RecordingJavaClass& helper() { return *m_helper; }
  RecordingJavaClass& sdkManager() { return *m_sdkManager; }
  RecordingJavaClass& myCard() { return *m_myCard; }
  // The player class, which is also the activity's class.
  RecordingJavaClass& activity() { return *m_activity; }
  const engine::JavaObject& activityObject() const { return m_activityObject; }
  const engine::JavaObject& sdkManagerObject() const { return m_sdkManagerObject; }
  JavaJournal& journal() { return *m_journal; }

 private:
  std::shared_ptr<JavaJournal> m_journal;
  std::shared_ptr<RecordingJavaClass> m_helper;
  std::shared_ptr<RecordingJavaClass> m_sdkManager;
  std::shared_ptr<RecordingJavaClass> m_myCard;
  std::shared_ptr<RecordingJavaClass> m_activity;
  engine::JavaObject m_activityObject;
  engine::JavaObject m_sdkManagerObject;
};

}  // namespace test
