// Runs on the thread that feeds the splitter: the TCP worker thread or the WebSocket receive callback.
#include "framework/net/MessageCreater.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "framework/core/DebugHelper.h"
#include "framework/net/ClassFinder.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageProcesser.h"

using GameCommon::DebugTools::DebugHelper;
using GameCommon::DebugTools::DebugTypeEnum;

namespace NetWork {

namespace {

int ReadU16(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

bool ValidLength(int length) { return length == 2 || (length >= 4 && length <= MessageCreater::kMaxFrameLength); }

}  // namespace

void MessageCreater::Init() {
  if (!m_messageArr) m_messageArr = std::make_unique<std::uint8_t[]>(kReceiveBufferSize);
  m_messageLength = 0;
  m_stream.clear();
  m_streamOffset = 0;
  m_protocolError = false;
  m_pending.clear();
  ClassFinder::Finder::FindClassByID("NetWorkMessage", m_MessageClassNameTable);
}

void MessageCreater::AddMessage(std::span<const std::uint8_t> arr, int length) {
  if (length < 0 || static_cast<std::size_t>(length) > arr.size())
    throw std::invalid_argument("MessageCreater::AddMessage: length " + std::to_string(length) + " outside the " +
                                std::to_string(arr.size()) + " bytes given");
  // A broken stream is closed by its owner; what still arrives on it means nothing.
  if (m_protocolError) return;
  if (length > FreeRoom())
    throw std::length_error("MessageCreater::AddMessage: " + std::to_string(length) +
                            " bytes do not fit the receive buffer (" + std::to_string(FreeRoom()) + " bytes free)");
  if (length == 0) return;
  std::memcpy(m_messageArr.get() + m_messageLength, arr.data(), static_cast<std::size_t>(length));
  m_messageLength += length;
}

std::span<const std::uint8_t> MessageCreater::ReceiveBuffer() const {
  if (!m_messageArr) return {};
  return std::span<const std::uint8_t>(m_messageArr.get(), kReceiveBufferSize);
}

int MessageCreater::FreeRoom() const { return m_messageArr ? kReceiveBufferSize - m_messageLength : 0; }

bool MessageCreater::Work() {
  const int processed = Process();
  // The pass's messages go over in one lock, in stream order, also when a bad frame ended the pass.
  if (!m_pending.empty()) MessageProcesser::Instance().AddMessages(m_pending);
  if (processed > 0) AfterProcess(processed);
  return !m_protocolError;
}

int MessageCreater::Process() {
  if (!m_messageArr || m_protocolError || m_messageLength < 2) return 0;
  const std::uint8_t* held = m_messageArr.get();
  int p = 0;
  do {
    const int length = ReadU16(held + p);
    if (!ValidLength(length)) {
      // A length no frame can have: the stream can no longer be cut, and skipping ahead would only turn
      // payload bytes into frames. Stop here for good.
      m_protocolError = true;
      DebugHelper::LogError(DebugTypeEnum::NetWorkLog,
                            "MessageCreater: invalid frame length " + std::to_string(length) + " at stream offset " +
                                std::to_string(m_streamOffset + static_cast<std::uint64_t>(p)) +
                                "; the connection's stream is broken");
      break;
    }
    if (m_messageLength - p < length) break;
    parse(held + p + 2, length - 2);
    p += length;
  } while (m_messageLength - p >= 2);
  return p;
}

void MessageCreater::AfterProcess(int ProcessLength) {
  m_messageLength -= ProcessLength;
  m_streamOffset += static_cast<std::uint64_t>(ProcessLength);
  if (m_messageLength <= 0) return;
  if (DebugHelper::m_debug)
    DebugHelper::Log(DebugTypeEnum::NetWorkLog,
                     "处理数据 长度 " + std::to_string(ProcessLength) + "有多余数据" + std::to_string(m_messageLength));
  // The tail moves to the front inside the receive buffer itself: a partial frame may be one byte
  // longer than a frame's type and payload, so no smaller side buffer could carry it.
  std::memmove(m_messageArr.get(), m_messageArr.get() + ProcessLength, static_cast<std::size_t>(m_messageLength));
}

void MessageCreater::parse(const std::uint8_t* data, int length) {
  if (length <= 0) return;
  const int type = ReadU16(data);
  // The kept copy reuses its room from frame to frame; the message owns a payload of its own.
  m_stream.assign(data + 2, data + length);
  m_pending.emplace_back(type, m_stream);
}

void MessageCreater::ParseMessage(int MsgType, std::vector<std::uint8_t> stream) {
  MessageProcesser::Instance().AddMessage(LuaMessage(MsgType, std::move(stream)));
}

void MessageCreater::ParseMessage(int MsgType, std::span<const std::uint8_t> stream) {
  const auto found = m_MessageClassNameTable.find(MsgType);
  if (found == m_MessageClassNameTable.end() || !found->second) {
    DebugHelper::LogError(DebugTypeEnum::NetWorkLog,
                          "获得了客户端未定义的数据 ， MsgType 是 " + std::to_string(MsgType));
    return;
  }
  NetWorkMessage::MessageBase::Builder& builder = *found->second;
  const std::shared_ptr<NetWorkMessage::MessageBase> message = builder.Create();
  if (!message) {
    DebugHelper::Log(DebugTypeEnum::NetWorkLog, "MessageBase type Error");
    return;
  }
  try {
    message->Create(stream);
    MessageProcesser::Instance().AddMessage(message);
  } catch (const std::exception& error) {
    // Only this message is lost: it goes back to its pool, and the bytes held behind it are the
    // stream's, not the message's, so they stay for the pass that is cutting them.
    message->Release();
    DebugHelper::Log(DebugTypeEnum::NetWorkLog, "msg创建出错，msgtype = " + builder.TypeName() + "数据长度 ： " +
                                                    std::to_string(stream.size()) + "   错误内容  ：  " + error.what());
  }
}

}  // namespace NetWork
