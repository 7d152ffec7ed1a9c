// What a finished GET hands its callback: the request, and its answer read from it. Exported to the
// scripts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebRequest.h"

class WebRequestResponseData {
 public:
  WebRequestResponseData() = default;
  explicit WebRequestResponseData(std::shared_ptr<engine::WebRequest> request);

  // The body as it came; empty without a request (or without a buffered body).
  std::string ResponseTxt() const;
  // A copy of the body: the scripts may keep or change it without reaching into the request.
  std::vector<uint8_t> ResponseData() const;
  // The request's error text; empty without a request.
  std::string error() const;
  // The HTTP status; 0 without a request.
  long responseCode() const;

  std::shared_ptr<engine::WebRequest> webRequest;

 private:
  const engine::DownloadHandlerBuffer* Buffer() const;
};
