/*
 * Registers the HTTP, server list, notice and coordinate classes with a Lua environment, one
 * helper per group, all run from RegisterHttpLua. Most entries bind a C++ member directly under a
 * script name. Lambdas stand in where a signature does not suit a script: optionals carry missing
 * arguments and absent results, and out parameters become tuples of results. The registered names
 * are plain strings, so changing one still compiles but breaks the scripts that use it.
 */
#include "framework/net/http_lua.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/lua/Lua.h"
#include "engine/lua/Routines.h"
#include "engine/web/UrlFetch.h"
#include "engine/web/WebRequest.h"
#include "framework/net/HttpServerConnection.h"
#include "framework/net/HttpWorker.h"
#include "framework/net/LoginServerInfo.h"
#include "framework/net/NewNoticeData.h"
#include "framework/net/ServerListResponse.h"
#include "framework/net/Vector3SCChange.h"
#include "framework/net/WebRequestData.h"
#include "framework/net/WebRequestMgr.h"
#include "framework/net/WebRequestResponseData.h"

namespace {

using engine::lua::LuaEnv;
using Headers = std::map<std::string, std::string>;

void ExportWebRequests(LuaEnv& env) {
  using ResponseAction = WebRequestData::ResponseAction;
  using TimeOutAction = WebRequestData::TimeOutAction;
  // `error` and `responseCode` are member functions bound as properties, so scripts read them like
  // fields. They need no guard of their own: without a request they give an empty text and 0.
  env.Class<WebRequestResponseData>("WebRequestResponseData")
      .Constructor()
      .Constructor<std::shared_ptr<engine::WebRequest>>()
      .Property("webRequest", &WebRequestResponseData::webRequest)
      // Without a request there is no body at all, which the scripts tell apart from an empty one.
      .Property("ResponseTxt",
                [](const WebRequestResponseData& self) -> std::optional<std::string> {
                  // ResponseTxt() gives an empty string when there is no request, so binding it
                  // directly would lose the difference. With a request whose body is empty, the
                  // script gets a string of length 0 instead of no value.
                  if (!self.webRequest) return std::nullopt;
                  return self.ResponseTxt();
                })
      .Property("ResponseData",
                [](const WebRequestResponseData& self) -> std::optional<std::vector<std::uint8_t>> {
                  // The same distinction for the bytes: no request gives no value, an empty body
                  // gives an empty array.
                  if (!self.webRequest) return std::nullopt;
                  return self.ResponseData();
                })
      .Property("error", &WebRequestResponseData::error)
      .Property("responseCode", &WebRequestResponseData::responseCode);

  // The long constructor takes three callbacks of the same type in a row, so a script that swaps
  // them gets no type mismatch to point at the mistake. `webRequest` is bound without a setter,
  // unlike the properties above it.
  env.Class<WebRequestData>("WebRequestData")
      .Constructor()
      .Constructor<std::string, ResponseAction, ResponseAction, ResponseAction, TimeOutAction>()
      .Property("OnFinishOK", &WebRequestData::OnFinishOK, &WebRequestData::SetOnFinishOK)
      .Property("OnFinishFail", &WebRequestData::OnFinishFail, &WebRequestData::SetOnFinishFail)
      .Property("OnError", &WebRequestData::OnError, &WebRequestData::SetOnError)
      .Property("OnTimeOut", &WebRequestData::OnTimeOut, &WebRequestData::SetOnTimeOut)
      .Property("Uri", &WebRequestData::Uri, &WebRequestData::SetUri)
      .Property("timeout", &WebRequestData::timeout, &WebRequestData::SetTimeout)
      .Property("webRequest", &WebRequestData::webRequest);

  // The routine is the scripts' to start: CoroutineHelper.Instance:StartCoroutine(WebRequestMgr.WebRequestGet(d)).
  env.Class<WebRequestMgr>("WebRequestMgr").Static("WebRequestGet", &WebRequestMgr::WebRequestGet);
}

// The first two classes carry the "HttpServer." prefix in their script names, while HttpWorker has
// none. No constructor is registered for any of the three here; a script gets an HttpResponse from
// the two Create functions.
void ExportHttpServer(LuaEnv& env) {
  using HttpServer::HttpResponse;
  using HttpServer::HttpServerConnection;
  env.Class<HttpResponse>("HttpServer.HttpResponse")
      .Property("StatusCode", &HttpResponse::StatusCode)
      .Property("Bytes", &HttpResponse::Bytes)
      .Property("Text", &HttpResponse::Text)
      .Method("GetResponseHeader", &HttpResponse::GetResponseHeader);

  env.Class<HttpServerConnection>("HttpServer.HttpServerConnection")
      .StaticProperty("DefaultUserAgent", [] { return HttpServerConnection::DefaultUserAgent; })
      // A script's nil user agent or cookie text is the empty one, which the GET leaves out.
      .Static("CreateGetHttpResponse",
              [](const std::string& url, std::optional<int> timeout, std::optional<std::string> userAgent,
                 std::optional<std::string> cookies) {
                // The timeout is passed on still optional, so the callee sees that it was left
                // out; the POST below turns a missing one into 0. The cookies are one ready text
                // here but a map of names and values in the POST. The shared pointer lets the
                // script's hold on the response outlast this call.
                return std::shared_ptr<HttpResponse>(HttpServerConnection::CreateGetHttpResponse(
                    url, timeout, userAgent.value_or(std::string()), cookies.value_or(std::string())));
              })
      .Static("CreatePostHttpResponse", [](std::optional<std::string> url, std::optional<Headers> parameters,
                                           std::optional<int> timeout, std::optional<std::string> userAgent,
                                           std::optional<std::string> requestEncoding, std::optional<Headers> cookies) {
        // Missing arguments become empty values, except `requestEncoding`, which stays optional so
        // that the callee can tell "none given" from an empty name. A call with only a url
        // therefore arrives with no parameters, timeout 0, an empty user agent, no encoding and no
        // cookies.
        return std::shared_ptr<HttpResponse>(HttpServerConnection::CreatePostHttpResponse(
            url.value_or(std::string()), parameters.value_or(Headers()), timeout.value_or(0),
            userAgent.value_or(std::string()), requestEncoding, cookies.value_or(Headers())));
      });

  env.Class<HttpWorker, engine::Behaviour>("HttpWorker")
      .Method("SetGetInfo", &HttpWorker::SetGetInfo)
      .Method("SetPostInfo", &HttpWorker::SetPostInfo);
}

// These are data records. Apart from SpitUrl and FromJson, the entries are properties that expose
// the members under their own C++ names, including the mixed upper and lower case, so scripts must
// match that spelling exactly.
void ExportRecords(LuaEnv& env) {
  env.Class<LoginServerInfo>("LoginServerInfo")
      .Constructor()
      .Property("Id", &LoginServerInfo::Id)
      .Property("Info", &LoginServerInfo::Info)
      .Property("Status", &LoginServerInfo::Status)
      .Property("Url", &LoginServerInfo::Url)
      // The two out values come back as two results: local ip, port = info:SpitUrl().
      .Method("SpitUrl", [](const LoginServerInfo& self) {
        // Both start with a defined value, so the script gets an empty ip and port 0 if SpitUrl
        // leaves them unset.
        std::string ip;
        int port = 0;
        self.SpitUrl(ip, port);
        return std::make_tuple(ip, port);
      });
  env.Class<ServerGroup>("ServerGroup")
      .Constructor()
      .Property("Order", &ServerGroup::Order)
      .Property("Name", &ServerGroup::Name)
      .Property("Servers", &ServerGroup::Servers);
  // FromJson is registered as a static, so scripts call it on the class and need no instance
  // first.
  env.Class<ServerListResponse>("ServerListResponse")
      .Constructor()
      .Static("FromJson", &ServerListResponse::FromJson)
      .Property("Groups", &ServerListResponse::Groups);

  env.Class<NoticeDataItem>("NoticeDataItem")
      .Constructor()
      .Property("id", &NoticeDataItem::id)
      .Property("gameId", &NoticeDataItem::gameId)
      .Property("createTs", &NoticeDataItem::createTs)
      .Property("updateTs", &NoticeDataItem::updateTs)
      .Property("status", &NoticeDataItem::status)
      .Property("content", &NoticeDataItem::content)
      .Property("title", &NoticeDataItem::title)
      .Property("type", &NoticeDataItem::type)
      .Property("sort", &NoticeDataItem::sort)
      .Property("typeName", &NoticeDataItem::typeName);
  env.Class<NewNoticeData>("NewNoticeData")
      .Constructor()
      .Property("notices", &NewNoticeData::notices)
      .Property("code", &NewNoticeData::code)
      .Property("info", &NewNoticeData::info)
      .Property("HasContent", &NewNoticeData::HasContent);
}

// The out values of the conversions come back as results: local x, y, z = Vector3SCChange.C2S(v).
void ExportCoordinates(LuaEnv& env) {
  // C2S takes one vector and C2Sfloat three separate numbers, but both hand back three integers.
  // S2C and UIS2C need no wrapper, since their own return value is the result.
  env.Class<Vector3SCChange>("Vector3SCChange")
      .Static("C2S",
              [](const engine::Vector3& v) {
                int x = 0, y = 0, z = 0;
                Vector3SCChange::C2S(v, x, y, z);
                return std::make_tuple(x, y, z);
              })
      .Static("C2Sfloat",
              [](float inx, float iny, float inz) {
                // The tuple's order fixes the order of the script's results: x, then y, then z.
                int x = 0, y = 0, z = 0;
                Vector3SCChange::C2Sfloat(inx, iny, inz, x, y, z);
                return std::make_tuple(x, y, z);
              })
      .Static("S2C", &Vector3SCChange::S2C)
      .Static("UIS2C", &Vector3SCChange::UIS2C);
}

}  // namespace

// The helpers above are local to this source file, so a new group of exports reaches the scripts
// only when it is also called from here.
void RegisterHttpLua(LuaEnv& env) {
  ExportWebRequests(env);
  ExportHttpServer(env);
  ExportRecords(env);
  ExportCoordinates(env);
}
