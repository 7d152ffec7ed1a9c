/*
 * Each getter reads the shared request at the time of the call and keeps no copy of the answer. A
 * missing request gives empty values or 0 instead of failing.
 */
#include "framework/net/WebRequestResponseData.h"

#include <utility>

#include "engine/web/DownloadHandler.h"

WebRequestResponseData::WebRequestResponseData(std::shared_ptr<engine::WebRequest> request)
    : webRequest(std::move(request)) {}

const engine::DownloadHandlerBuffer* WebRequestResponseData::Buffer() const {
  // The cast also gives null for a handler of another type, so callers must test the result.
  if (!webRequest) return nullptr;
  // The scripts may hand over a request of their own, whose body went somewhere other than memory.
  return dynamic_cast<const engine::DownloadHandlerBuffer*>(webRequest->downloadHandler().get());
}

// An empty string can mean an empty body or no in-memory buffer.
std::string WebRequestResponseData::ResponseTxt() const {
  const engine::DownloadHandlerBuffer* buffer = Buffer();
  return buffer ? buffer->text() : std::string();
}

std::vector<uint8_t> WebRequestResponseData::ResponseData() const {
  const engine::DownloadHandlerBuffer* buffer = Buffer();
  return buffer ? buffer->data() : std::vector<uint8_t>();
}

std::string WebRequestResponseData::error() const { return webRequest ? webRequest->error() : std::string(); }

long WebRequestResponseData::responseCode() const { return webRequest ? webRequest->responseCode() : 0; }
