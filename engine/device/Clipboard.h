// The system clipboard: one text shared by the whole process, as a phone's clipboard is shared by
// its apps. Any thread (the text is guarded by a leaf lock).
#pragma once

#include <string>

namespace engine {

class Clipboard {
 public:
  static void SetText(std::string text);
  // The empty text until something was put there.
  static std::string GetText();
};

}  // namespace engine
