// The typed road of received messages: a message class per type, decoded from its payload, pooled,
// queued like the scripts' messages and handled by its own process on the main thread. A concrete
// message class C derives from ProcesserBase<T, C> (T: the decoded protocol object), declares
//   static constexpr int ID = <its message type>;
//   static constexpr std::string_view FullName = "NetWorkMessage.<name>";
// implements process and Create, and is listed with ClassFinder::Finder, where the splitter finds it.
// The framework has no such class yet, so its splitters' tables stay empty.
// Threads: Create (decode) runs on the splitting thread (the TCP worker or the WebSocket I/O thread);
// process and Release on the main thread. A builder's pool is therefore locked: spawns come from the
// splitting thread, frees from the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "framework/core/Pool.h"

namespace NetWorkMessage {

class MessageBase : public std::enable_shared_from_this<MessageBase> {
 public:
  virtual ~MessageBase() = default;

  // Handles the message on the main thread.
  virtual void process() = 0;
  // Decodes the payload.
  virtual void Create(std::span<const std::uint8_t> stream) = 0;
  // Hands the object back to whoever made it; the queue calls it after process.
  virtual void Release() = 0;
  // The class's full name, for the error lines of the queue.
  virtual std::string ClassName() const = 0;

  class Builder {
   public:
    virtual ~Builder() = default;
    // A message object to decode into: a pooled one when one is free. Null when none can be made.
    virtual std::shared_ptr<MessageBase> Create() = 0;
    virtual std::string TypeName() const = 0;
  };
};

// The free messages of one class, made by T's parameterless constructor; parking and bringing back
// do nothing to a message.
template <class T>
class MessagePool : public Common::Pool::Pool<std::shared_ptr<T>> {
 public:
  std::shared_ptr<T> Create() override { return std::make_shared<T>(); }
  void Hide(std::shared_ptr<T>&) override {}
  void Show(std::shared_ptr<T>&) override {}
};

template <class T>
class MessageBuilder : public MessageBase::Builder {
 public:
  std::shared_ptr<MessageBase> Create() override {
    std::lock_guard lock(m_lock);
    if (!m_pool) m_pool = std::make_unique<MessagePool<T>>();
    return m_pool->Spawn();
  }

  // Back to the pool; a message freed twice is pooled once.
  void Release(std::shared_ptr<T> message) {
    std::lock_guard lock(m_lock);
    if (!m_pool) m_pool = std::make_unique<MessagePool<T>>();
    m_pool->Free(std::move(message));
  }

  std::string TypeName() const override { return "MessageBuilder<" + std::string(T::FullName) + ">"; }

  // Made at the first Create; guarded by the builder's lock.
  std::unique_ptr<MessagePool<T>> m_pool;

 private:
  std::mutex m_lock;
};

// T: the decoded protocol object; U: the concrete message class itself.
template <class T, class U>
class ProcesserBase : public MessageBase {
 public:
  // The class's one builder, made on first use (from any thread).
  static std::shared_ptr<MessageBuilder<U>> GetBuilder() {
    std::call_once(s_builderMade, [] { m_builder = std::make_shared<MessageBuilder<U>>(); });
    return m_builder;
  }

  // Back to the pool of the class's builder.
  void Release() override { GetBuilder()->Release(std::static_pointer_cast<U>(shared_from_this())); }

  std::string ClassName() const override { return std::string(U::FullName); }

  static inline std::shared_ptr<MessageBuilder<U>> m_builder;
  // Filled by the concrete class's Create.
  T m_ProtoObj{};

 private:
  static inline std::once_flag s_builderMade;
};

}  // namespace NetWorkMessage
