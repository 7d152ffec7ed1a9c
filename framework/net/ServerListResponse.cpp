/*
 * Reads a server list by nested callbacks: ReadRecords on "Groups" is given ReadGroup, which calls
 * ReadRecords on "Servers" with ReadServer. The one reader, built with the record's name, is
 * passed down through every level, and `at` brings each callback the place it is reading.
 */
#include "framework/net/ServerListResponse.h"

#include <string>

#include "framework/net/JsonRecordReader.h"

namespace {

using NetWork::JsonRecordReader;
using nlohmann::json;

void ReadServer(const JsonRecordReader& reader, const json& value, const std::string& at, LoginServerInfo& server) {
  reader.ReadInteger(value, "Id", at, server.Id);
  reader.ReadString(value, "Info", at, server.Info);
  reader.ReadInteger(value, "Status", at, server.Status);
  reader.ReadString(value, "Url", at, server.Url);
}

void ReadGroup(const JsonRecordReader& reader, const json& value, const std::string& at, ServerGroup& group) {
  reader.ReadInteger(value, "Order", at, group.Order);
  reader.ReadString(value, "Name", at, group.Name);
  reader.ReadRecords(value, "Servers", at, group.Servers, &ReadServer);
}

}  // namespace

ServerListResponse ServerListResponse::FromJson(std::string_view text) {
  const JsonRecordReader reader("ServerListResponse");
  ServerListResponse list;
  // The path is empty because "Groups" sits at the top of the document.
  reader.ReadRecords(reader.ParseObject(text), "Groups", "", list.Groups, &ReadGroup);
  return list;
}
