#include "framework/net/NewNoticeData.h"

#include <string>

#include "framework/net/JsonRecordReader.h"

namespace {

using NetWork::JsonRecordReader;
using nlohmann::json;

void ReadItem(const JsonRecordReader& reader, const json& value, const std::string& at, NoticeDataItem& item) {
  reader.ReadInteger(value, "id", at, item.id);
  reader.ReadInteger(value, "gameId", at, item.gameId);
  reader.ReadInteger(value, "createTs", at, item.createTs);
  reader.ReadInteger(value, "updateTs", at, item.updateTs);
  reader.ReadInteger(value, "status", at, item.status);
  reader.ReadString(value, "content", at, item.content);
  reader.ReadString(value, "title", at, item.title);
  reader.ReadInteger(value, "type", at, item.type);
  reader.ReadString(value, "sort", at, item.sort);
  reader.ReadString(value, "typeName", at, item.typeName);
}

}  // namespace

NewNoticeData NewNoticeData::FromJson(std::string_view text) {
  const JsonRecordReader reader("NewNoticeData");
  const json document = reader.ParseObject(text);
  NewNoticeData data;
  reader.ReadRecords(document, "notices", "", data.notices, &ReadItem);
  reader.ReadString(document, "code", "", data.code);
  reader.ReadString(document, "info", "", data.info);
  return data;
}
