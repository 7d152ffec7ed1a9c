// The announcement record the scripts show at login, read from the JSON text the notice service sends.
// Exported to the scripts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NoticeDataItem {
 public:
  int64_t id = 0;
  int gameId = 0;
  int64_t createTs = 0;
  int64_t updateTs = 0;
  int status = 0;
  std::string content;
  std::string title;
  int type = 0;
  std::string sort;
  std::string typeName;
};

class NewNoticeData {
 public:
  // The service answers "0" when it has announcements to show.
  bool HasContent() const { return code == "0"; }

  // Reads a record whose JSON keys are the field names. Keys it does not know are skipped, missing keys
  // and nulls keep the defaults. Throws std::runtime_error, naming the offending key, for text that is
  // not a JSON object or a value of the wrong type (a fraction or a number out of range for an integer
  // field included), rather than hand back a record half-read.
  static NewNoticeData FromJson(std::string_view text);

  std::vector<NoticeDataItem> notices;
  std::string code;
  std::string info;
};
