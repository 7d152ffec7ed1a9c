// Reads the small JSON records the game's web services send (announcements, server lists) into their
// record classes: keys equal the field names, unknown keys are skipped, missing keys and nulls keep the
// defaults, and anything else of the wrong type is refused with an error that names the record and the
// path of the value, rather than a record handed back half-read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace NetWork {

class JsonRecordReader {
 public:
  // `record` names the record in every error ("NewNoticeData").
  explicit JsonRecordReader(std::string record) : m_record(std::move(record)) {}

  // The document, which must be a JSON object nested no deeper than engine::kMaxJsonDepth. Throws
  // std::runtime_error otherwise.
  nlohmann::json ParseObject(std::string_view text) const;

  // Each reads `key` of `object` into `field`, found at `at` + `key`; nothing changes when it is absent.
  void ReadString(const nlohmann::json& object, const char* key, const std::string& at, std::string& field) const;
  template <class Integer>
  void ReadInteger(const nlohmann::json& object, const char* key, const std::string& at, Integer& field) const;
  // Appends a record for each element of the array at `key` (nothing when it is absent): the defaults
  // for a null element, else what fill(reader, element, "<at><key>[i].", record) reads into them. An
  // element that is neither null nor an object is refused.
  template <class Record, class Fill>
  void ReadRecords(const nlohmann::json& object, const char* key, const std::string& at, std::vector<Record>& records,
                   Fill fill) const;

 private:
  // The member, or null when it is missing or JSON null.
  static const nlohmann::json* Member(const nlohmann::json& object, const char* key);
  [[noreturn]] void Fail(const std::string& at, const std::string& problem) const;
  // Enough of a bad value to recognise it, never a whole document.
  static std::string Shown(const nlohmann::json& value);
  // The array at `key`, or null when absent.
  const nlohmann::json* ReadArray(const nlohmann::json& object, const char* key, const std::string& at) const;
  [[noreturn]] void FailRange(const std::string& at, const nlohmann::json& value) const;

  std::string m_record;
};

template <class Integer>
void JsonRecordReader::ReadInteger(const nlohmann::json& object, const char* key, const std::string& at,
                                   Integer& field) const {
  const nlohmann::json* value = Member(object, key);
  if (!value) return;
  using Limits = std::numeric_limits<Integer>;
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) FailRange(at + key, *value);
    field = static_cast<Integer>(number);
  } else if (value->is_number_integer()) {
    const auto number = value->get<std::int64_t>();
    if (number < static_cast<std::int64_t>(Limits::min()) || number > static_cast<std::int64_t>(Limits::max()))
      FailRange(at + key, *value);
    field = static_cast<Integer>(number);
  } else {
    Fail(at + key, "should be an integer but is " + Shown(*value));
  }
}

template <class Record, class Fill>
void JsonRecordReader::ReadRecords(const nlohmann::json& object, const char* key, const std::string& at,
                                   std::vector<Record>& records, Fill fill) const {
  const nlohmann::json* values = ReadArray(object, key, at);
  if (!values) return;
  records.reserve(records.size() + values->size());
  for (std::size_t i = 0; i < values->size(); ++i) {
    const nlohmann::json& value = (*values)[i];
    const std::string where = at + key + "[" + std::to_string(i) + "]";
    Record& record = records.emplace_back();
    if (value.is_null()) continue;
    if (!value.is_object()) Fail(where, "should be an object but is " + Shown(value));
    fill(*this, value, where + ".", record);
  }
}

}  // namespace NetWork
