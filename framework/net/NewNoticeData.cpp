#include "framework/net/NewNoticeData.h"

#include <string>

#include "framework/net/JsonRecordReader.h"

namespace {

using NetWork::JsonRecordReader;
using nlohmann::json;

NoticeDataItem ReadItem(const JsonRecordReader& reader, const json& value, const std::string& at) {
  NoticeDataItem item;
  if (value.is_null()) return item;
  reader.ExpectObject(value, at);
  const std::string prefix = at + ".";
  reader.ReadInteger(value, "id", prefix, item.id);
  reader.ReadInteger(value, "gameId", prefix, item.gameId);
  reader.ReadInteger(value, "createTs", prefix, item.createTs);
  reader.ReadInteger(value, "updateTs", prefix, item.updateTs);
  reader.ReadInteger(value, "status", prefix, item.status);
  reader.ReadString(value, "content", prefix, item.content);
  reader.ReadString(value, "title", prefix, item.title);
  reader.ReadInteger(value, "type", prefix, item.type);
  reader.ReadString(value, "sort", prefix, item.sort);
  reader.ReadString(value, "typeName", prefix, item.typeName);
  return item;
}

}  // namespace

NewNoticeData NewNoticeData::FromJson(std::string_view text) {
  const JsonRecordReader reader("NewNoticeData");
  const json document = reader.ParseObject(text);
  NewNoticeData data;
  reader.ForEach(document, "notices", "", [&](const json& item, const std::string& where) {
    data.notices.push_back(ReadItem(reader, item, where));
  });
  reader.ReadString(document, "code", "", data.code);
  reader.ReadString(document, "info", "", data.info);
  return data;
}
