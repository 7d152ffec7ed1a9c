// The hand-over of received messages to the scripts: producers add to the locked lists, the main thread
// drains them once per frame.
// Threads:
//   - both AddMessage forms: any thread (the connection worker, the WebSocket callback, the scripts);
//   - Update: main thread only.
// Update swaps a list out under its lock and runs the handlers with no lock held, so a producer never
// waits for a script, and a handler that sends (the socket lock) or connects cannot deadlock against a
// worker that is queueing. Lock order: message list, then connection socket, then action queue.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/SingleInstance.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageBase.h"

class MessageProcesser : public SingleInstance<MessageProcesser> {
 public:
  MessageProcesser() = default;
  MessageProcesser(const MessageProcesser&) = delete;
  MessageProcesser& operator=(const MessageProcesser&) = delete;

  // Typed messages; the queue calls process, then Release. A null message is ignored.
  void AddMessage(std::shared_ptr<NetWorkMessage::MessageBase> message);
  void AddMessage(LuaMessage luaMessage);
  // Several at once, in order, under one lock: the splitter hands over one pass's messages this way.
  void AddMessages(std::vector<LuaMessage>& luaMessages);

  // Drains the typed list, then the script list, each until it is empty: a message queued by a handler
  // of this drain is delivered in it too. A failing message is logged with its type; the rest still run.
  void Update();

 private:
  void DrainTyped();
  void DrainLua();

  std::mutex m_listLock;
  std::vector<std::shared_ptr<NetWorkMessage::MessageBase>> m_list;
  std::mutex m_LuaMessageListLock;
  std::vector<LuaMessage> m_LuaMessageList;
  // The batch being delivered, taken out of m_LuaMessageList.
  std::vector<LuaMessage> m_draining;
  bool m_updating = false;
};
