/*
 * Turns JSON text into a NewNoticeData by checking each value's type before storing it. FromJson
 * parses the text, reads the notices array through ReadItem, then the top-level strings. The
 * readers share one convention: Member decides whether there is a value at all, and `at` carries
 * the path so far, so that Fail can name the exact place. Any failure leaves by exception, and the
 * partly filled local record goes with it.
 */
#include "framework/net/NewNoticeData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/JsonText.h"

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& at, const std::string& problem) {
  throw std::runtime_error("NewNoticeData: " + at + " " + problem);
}

// Enough of a bad value to recognise it, never a whole document.
std::string Shown(const json& value) {
  std::string text = value.dump();
  // A dump of 100 bytes becomes its first 61 plus the three dots, 64 in all.
  if (text.size() > 64) text = text.substr(0, 61) + "...";
  return text;
}

// Absent and null both come back as nullptr, so callers leave the field untouched. The pointer
// refers into `object` and lasts no longer than it.
const json* Member(const json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

void ReadString(const json& object, const char* key, const std::string& at, std::string& field) {
  const json* value = Member(object, key);
  if (!value) return;
  if (!value->is_string()) Fail(at + key, "should be a string but is " + Shown(*value));
  field = value->get<std::string>();
}

template <class Integer>
void ReadInteger(const json& object, const char* key, const std::string& at, Integer& field) {
  const json* value = Member(object, key);
  if (!value) return;
  using Limits = std::numeric_limits<Integer>;
  // Tested first because is_number_integer is also true for unsigned values; read as int64_t, one
  // above that type's maximum would wrap past the range check. For example, 3000000000 fails for
  // the int gameId but fits createTs.
  if (value->is_number_unsigned()) {
    const auto number = value->get<uint64_t>();
    if (number > static_cast<uint64_t>(Limits::max())) Fail(at + key, "is out of range: " + Shown(*value));
    field = static_cast<Integer>(number);
  } else if (value->is_number_integer()) {
    const auto number = value->get<int64_t>();
    if (number < static_cast<int64_t>(Limits::min()) || number > static_cast<int64_t>(Limits::max())) {
      Fail(at + key, "is out of range: " + Shown(*value));
    }
    field = static_cast<Integer>(number);
  } else {
    // Numbers held as floating point end here too, even 2.0.
    Fail(at + key, "should be an integer but is " + Shown(*value));
  }
}

NoticeDataItem ReadItem(const json& value, const std::string& at) {
  NoticeDataItem item;
  // A null element still yields an item with default values, so later notices keep their
  // positions.
  if (value.is_null()) return item;
  if (!value.is_object()) Fail(at, "should be an object but is " + Shown(value));
  // With `at` as "notices[2]", a bad id is reported as "notices[2].id".
  const std::string prefix = at + ".";
  ReadInteger(value, "id", prefix, item.id);
  ReadInteger(value, "gameId", prefix, item.gameId);
  ReadInteger(value, "createTs", prefix, item.createTs);
  ReadInteger(value, "updateTs", prefix, item.updateTs);
  ReadInteger(value, "status", prefix, item.status);
  ReadString(value, "content", prefix, item.content);
  ReadString(value, "title", prefix, item.title);
  ReadInteger(value, "type", prefix, item.type);
  ReadString(value, "sort", prefix, item.sort);
  ReadString(value, "typeName", prefix, item.typeName);
  return item;
}

}  // namespace

NewNoticeData NewNoticeData::FromJson(std::string_view text) {
  json document;
  try {
    document = engine::ParseJsonText(text);
  } catch (const engine::JsonTextError& e) {
    throw std::runtime_error(std::string("NewNoticeData: the text is not JSON: ") + e.what());
  }
  if (!document.is_object()) Fail("the text", "should be a JSON object but is " + Shown(document));

  NewNoticeData data;
  if (const json* notices = Member(document, "notices")) {
    if (!notices->is_array()) Fail("notices", "should be an array but is " + Shown(*notices));
    data.notices.reserve(notices->size());
    for (size_t i = 0; i < notices->size(); ++i) {
      data.notices.push_back(ReadItem((*notices)[i], "notices[" + std::to_string(i) + "]"));
    }
  }
  ReadString(document, "code", "", data.code);
  ReadString(document, "info", "", data.info);
  return data;
}
