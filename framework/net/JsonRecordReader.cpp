/*
 * Turns JSON text into checked values: ParseObject yields the root object, the readers look keys
 * up through Member, and a value of the wrong type ends in the std::runtime_error that Fail
 * throws.
 */
#include "framework/net/JsonRecordReader.h"

#include "engine/core/JsonText.h"

#include <stdexcept>

namespace NetWork {

using nlohmann::json;


json JsonRecordReader::ParseObject(std::string_view text) const {
  json document;
  try {
    document = engine::ParseJsonText(text);
  } catch (const engine::JsonTextError& e) {
    // Its text says what: malformed, nested deeper than the bound, or a number no double holds.
    throw std::runtime_error(m_record + ": the text is not JSON: " + e.what());
  }
  // Valid JSON such as [1] or null is refused here too, since members are looked up by key.
  if (!document.is_object()) Fail("the text", "should be a JSON object but is " + Shown(document));
  return document;
}

const json* JsonRecordReader::Member(const json& object, const char* key) {
  const auto found = object.find(key);
  // The pointer refers into object itself, so it holds only while that document lives unchanged.
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

void JsonRecordReader::ReadString(const json& object, const char* key, const std::string& at,
                                  std::string& field) const {
  const json* value = Member(object, key);
  if (!value) return;
  if (!value->is_string()) Fail(at + key, "should be a string but is " + Shown(*value));
  // Assigned only after the type check, so a refused value leaves field as it was.
  field = value->get<std::string>();
}

const json* JsonRecordReader::ReadArray(const json& object, const char* key, const std::string& at) const {
  const json* value = Member(object, key);
  if (value && !value->is_array()) Fail(at + key, "should be an array but is " + Shown(*value));
  return value;
}

void JsonRecordReader::Fail(const std::string& at, const std::string& problem) const {
  throw std::runtime_error(m_record + ": " + at + " " + problem);
}

void JsonRecordReader::FailRange(const std::string& at, const json& value) const {
  Fail(at, "is out of range: " + Shown(value));
}

std::string JsonRecordReader::Shown(const json& value) {
  std::string text = value.dump();
  // A 65-byte dump becomes 61 bytes plus three dots; one of exactly 64 stays whole.
  if (text.size() > 64) text = text.substr(0, 61) + "...";
  return text;
}

}  // namespace NetWork
