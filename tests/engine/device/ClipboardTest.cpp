/*
 * Checks that the clipboard is shared between threads and keeps UTF-8 text unchanged.
 */
#include "engine/device/Clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(ClipboardTest, TextPutOnOneThreadIsReadOnAnother) {
  std::thread writer([] { engine::Clipboard::SetText("room 42 \xE4\xBD\xA0\xE5\xA5\xBD"); });
  // Joined first, so the write is complete before the read.
  writer.join();
  EXPECT_EQ(engine::Clipboard::GetText(), "room 42 \xE4\xBD\xA0\xE5\xA5\xBD");
  engine::Clipboard::SetText("");
  EXPECT_EQ(engine::Clipboard::GetText(), "");
}

}  // namespace
