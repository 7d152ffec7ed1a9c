// The typed road of received messages: a message class per type, decoded from its payload and handled on
// the main thread. No concrete message class exists yet, so nothing travels this road; the splitter's
// table of builders stays empty and the queue's typed list stays empty.
// Threads: Create (decode) runs on the splitting thread; process and Release on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace NetWorkMessage {

class MessageBase {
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
    virtual MessageBase* Create() = 0;
    virtual std::string TypeName() const = 0;
  };
};

}  // namespace NetWorkMessage
