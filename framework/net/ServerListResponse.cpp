#include "framework/net/ServerListResponse.h"

#include <string>

#include "framework/net/JsonRecordReader.h"

namespace {

using NetWork::JsonRecordReader;
using nlohmann::json;

LoginServerInfo ReadServer(const JsonRecordReader& reader, const json& value, const std::string& at) {
  LoginServerInfo server;
  if (value.is_null()) return server;
  reader.ExpectObject(value, at);
  const std::string prefix = at + ".";
  reader.ReadInteger(value, "Id", prefix, server.Id);
  reader.ReadString(value, "Info", prefix, server.Info);
  reader.ReadInteger(value, "Status", prefix, server.Status);
  reader.ReadString(value, "Url", prefix, server.Url);
  return server;
}

ServerGroup ReadGroup(const JsonRecordReader& reader, const json& value, const std::string& at) {
  ServerGroup group;
  if (value.is_null()) return group;
  reader.ExpectObject(value, at);
  const std::string prefix = at + ".";
  reader.ReadInteger(value, "Order", prefix, group.Order);
  reader.ReadString(value, "Name", prefix, group.Name);
  reader.ForEach(value, "Servers", prefix, [&](const json& server, const std::string& where) {
    group.Servers.push_back(ReadServer(reader, server, where));
  });
  return group;
}

}  // namespace

ServerListResponse ServerListResponse::FromJson(std::string_view text) {
  const JsonRecordReader reader("ServerListResponse");
  const json document = reader.ParseObject(text);
  ServerListResponse list;
  reader.ForEach(document, "Groups", "", [&](const json& group, const std::string& where) {
    list.Groups.push_back(ReadGroup(reader, group, where));
  });
  return list;
}
