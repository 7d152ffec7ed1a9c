/*
 * Follows a message from the Java side to a C++ component. JavaBridge::SendMessage may be called
 * on any thread and only queues; the next frame on the main thread looks up the object by name and
 * offers the message to its JavaMessageReceiver. The tests check order, thread and addressing, and
 * that undeliverable messages or throwing receivers end up in the log without stopping later ones.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/java/DesktopJava.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaMessageReceiver.h"
#include "engine/java/JavaNames.h"
#include "support/PlayerFixture.h"

namespace engine {
namespace {

// Takes "Deliver" and "Boom" (which throws); anything else is not its method.
class Inbox : public Behaviour, public JavaMessageReceiver {
  ENGINE_COMPONENT(Inbox)

 public:
  // Keeps the thread along with the content, so a test can prove where delivery ran.
  struct Message {
    std::string method;
    std::string text;
    std::thread::id thread;
  };
  // Grows in order of arrival and is never cleared, so the counts cover the whole test.
  std::vector<Message> received;

  // Returning false means "not my method", which the sender's side reports as a warning. Besides
  // "Deliver" it also accepts "PayCancel", which the payment test needs. The method name is copied
  // because a string_view need not outlive the call.
  bool OnJavaMessage(std::string_view method, const std::string& text) override {
    if (method == "Boom") throw std::runtime_error("receiver failed");
    if (method != "Deliver" && method != "PayCancel") return false;
    received.push_back({std::string(method), text, std::this_thread::get_id()});
    return true;
  }
};

class SendMessageTest : public test::PlayerFixture {
 protected:
  // The pointer is borrowed: the component belongs to its GameObject.
  Inbox* MakeInbox(const std::string& name) { return GameObject::Create(name)->AddComponent<Inbox>(); }
  void NextFrame() { player().RunFrame(0.02f); }
};

TEST_F(SendMessageTest, MessagesFromAnotherThreadArriveInOrderOnTheNextMainThreadDrain) {
  Inbox* inbox = MakeInbox("SDKListener");
  std::thread java([] {
    for (const char* text : {"first", "second", "third"}) JavaBridge::SendMessage("SDKListener", "Deliver", text);
  });
  // Joining first proves that all three messages were sent, so an empty inbox means they are
  // waiting, not that the thread was late.
  java.join();
  EXPECT_TRUE(inbox->received.empty()) << "nothing runs before the main thread drains";

  NextFrame();
  ASSERT_EQ(inbox->received.size(), 3u);
  std::vector<std::string> texts;
  for (const auto& message : inbox->received) {
    texts.push_back(message.text);
    EXPECT_EQ(message.method, "Deliver");
    EXPECT_EQ(message.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(SendMessageTest, OnlyTheNamedObjectReceives) {
  Inbox* a = MakeInbox("A");
  Inbox* b = MakeInbox("B");
  JavaBridge::SendMessage("B", "Deliver", "for b");
  NextFrame();
  EXPECT_TRUE(a->received.empty());
  ASSERT_EQ(b->received.size(), 1u);
  EXPECT_EQ(b->received[0].text, "for b");
}

TEST_F(SendMessageTest, MissingTargetsWarnNamingObjectAndMethodAndDoNothingElse) {
  MakeInbox("Listener");
  // Has a receiver that would take the message, but its object is inactive.
  GameObject::Create("Sleeping")->AddComponent<Inbox>()->gameObject()->SetActive(false);
  GameObject::Create("Plain");
  struct Case {
    const char* object;
    const char* method;
  };
  // Four ways to miss: no such object, an inactive one, a receiver that refuses the method, and an
  // object without a receiver.
  for (const Case& c : {Case{"Nobody", "Deliver"}, Case{"Sleeping", "Deliver"}, Case{"Listener", "Unknown"},
                        Case{"Plain", "Deliver"}}) {
    SCOPED_TRACE(std::string(c.object) + "." + c.method);
    // Starts each case from an empty log, so the count of exactly one line belongs to this
    // message. As both names are then found once, the same warning holds both.
    log().Clear();
    JavaBridge::SendMessage(c.object, c.method, "text");
    NextFrame();
    const std::string object = std::string("'") + c.object + "'";
    const std::string method = std::string("'") + c.method + "'";
    ASSERT_EQ(log().Lines().size(), 1u);
    EXPECT_EQ(log().Count(LogType::Warning, object), 1u);
    EXPECT_EQ(log().Count(LogType::Warning, method), 1u);
  }
}

TEST_F(SendMessageTest, AThrowingReceiverIsLoggedAndLaterMessagesStillArrive) {
  Inbox* inbox = MakeInbox("SDKListener");
  JavaBridge::SendMessage("SDKListener", "Boom", "");
  // Queued before the frame runs, so both messages are handled in one drain, and the exception
  // from the first must not end it.
  JavaBridge::SendMessage("SDKListener", "Deliver", "after");
  NextFrame();
  EXPECT_EQ(ErrorCount("Exception in Inbox.Boom: receiver failed"), 1u);
  ASSERT_EQ(inbox->received.size(), 1u);
  EXPECT_EQ(inbox->received[0].text, "after");
}

TEST_F(SendMessageTest, ADesktopPaymentIsCancelledToItsReceiver) {
  Inbox* inbox = MakeInbox("SDKListener");
  // This fixture installs no Java classes itself. Resetting first ensures that the desktop
  // versions are the ones installed.
  JavaBridge::Reset();
  InstallDesktopJava();
  JavaClass(kJavaMyCardClass).CallStatic("StartPayment", "SDKListener", false, "{\"item\":\"gold60\"}");
  // The cancellation is queued like any other message and does not arrive inside StartPayment.
  EXPECT_TRUE(inbox->received.empty());
  NextFrame();
  ASSERT_EQ(inbox->received.size(), 1u);
  EXPECT_EQ(inbox->received[0].method, "PayCancel");
  JavaBridge::Reset();
}

}  // namespace
}  // namespace engine
