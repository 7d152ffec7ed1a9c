/*
 * Writes lines to one numbered text file and counts the bytes, so that its owner can tell when to
 * start another.
 */
#include "framework/core/DebugLogSaveFile.h"

#include <utility>

#include "engine/core/Application.h"

namespace GameCommon::DebugTools {

// m_path is built from m_index and m_foldName, so it must stay declared after them.
DebugLogSaveFile::DebugLogSaveFile(int index, std::string foldName)
    : m_index(index),
      m_foldName(std::move(foldName)),
      m_path(LogRoot() / m_foldName / ("Debug_log" + std::to_string(m_index) + ".txt")) {
  m_w.open(m_path, std::ios::binary | std::ios::trunc);
}

std::filesystem::path DebugLogSaveFile::LogRoot() { return engine::Application::persistentDataPath() / "Log"; }

bool DebugLogSaveFile::Write(std::string_view text) {
  if (!m_w.is_open() || !m_w.good()) return false;
  m_w.write(text.data(), static_cast<std::streamsize>(text.size()));
  m_w.put('\n');
  m_w.flush();
  if (!m_w.good()) return false;
  // The extra byte is the newline, which binary mode leaves as one byte: a 10-byte text adds 11.
  m_size += static_cast<int64_t>(text.size()) + 1;
  return true;
}

void DebugLogSaveFile::Save() {
  if (m_w.is_open()) m_w.close();
}

}  // namespace GameCommon::DebugTools
