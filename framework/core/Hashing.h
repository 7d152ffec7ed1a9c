// MD5 hashes of bytes, texts, passwords and files, as the scripts and the content updater compare them.
// Threads: GetMD5FromPath hashes on a thread-pool task and hands the result to the main thread through
// ActionList; the other functions may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"

class Hashing {
 public:
  // The action that receives a file's hash.
  using HashAction = std::function<void(const std::string&)>;

  // What GetMD5FromPath answers at once: a task that has already finished, with the empty text as its
  // result, because the hash itself arrives through the callback.
  class FinishedTask : public engine::AsyncOperation {
   public:
    explicit FinishedTask(std::string result);
    const std::string& Result() const { return m_result; }

   private:
    std::string m_result;
  };

  // 32 lower-case hexadecimal digits of the MD5 digest.
  static std::string GetMD5FromBytes(std::span<const std::uint8_t> bytes);
  // Of the text's UTF-8 bytes.
  static std::string GetMD5(std::string_view text);
  // Of the text's UTF-16 little-endian bytes, without key or salt. Bytes that are not UTF-8 count as
  // U+FFFD, one per malformed sequence.
  static std::string Crypto(std::string_view password);
  // Hashes the file on a thread-pool task and queues `getOK` with the hash on ActionList as a plain
  // action of its own, so that every request delivers its own file's hash at the next drain, however
  // many share the callback. A file that cannot be read logs an error with its path and calls nothing;
  // without a callback nothing is hashed.
  static std::shared_ptr<FinishedTask> GetMD5FromPath(std::string path, HashAction getOK);
};
