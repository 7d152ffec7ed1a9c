// Threads: GetMD5FromPath's work runs on a pool thread and touches only its file, its hash text and the
// action queue; everything else here runs on the caller's thread.
#include "framework/core/Hashing.h"

#include <exception>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/ThreadPool.h"
#include "framework/core/ActionList.h"
#include "framework/core/MD5Text.h"
#include "framework/core/Utf8.h"

Hashing::FinishedTask::FinishedTask(std::string result) : m_result(std::move(result)) { Complete(); }

std::string Hashing::GetMD5FromBytes(std::span<const std::uint8_t> bytes) { return MD5Text::OfBytes(bytes); }

std::string Hashing::GetMD5(std::string_view text) { return MD5Text::OfText(text); }

std::string Hashing::Crypto(std::string_view password) {
  std::string utf16;
  utf16.reserve(password.size() * 2);
  const auto unit = [&utf16](char32_t value) {
    utf16.push_back(static_cast<char>(value & 0xFF));
    utf16.push_back(static_cast<char>((value >> 8) & 0xFF));
  };
  Utf8::Decode(password, [&](char32_t point) {
    if (point < 0x10000) {
      unit(point);
    } else {
      point -= 0x10000;
      unit(0xD800 + (point >> 10));
      unit(0xDC00 + (point & 0x3FF));
    }
  });
  return MD5Text::OfText(utf16);
}

std::shared_ptr<Hashing::FinishedTask> Hashing::GetMD5FromPath(std::string path, HashAction getOK) {
  if (getOK) {
    engine::ThreadPool::Post([path = std::move(path), getOK = std::move(getOK)] {
      std::string hash;
      try {
        hash = MD5Text::OfFile(path);
      } catch (const std::exception& error) {
        engine::Debug::LogError("Helpers.GetMD5FromPath: no hash for \"" + path + "\": " + error.what());
        return;
      }
      ActionList::Instance().Add([getOK, hash = std::move(hash)] { getOK(hash); });
    });
  }
  return std::make_shared<FinishedTask>(std::string());
}
