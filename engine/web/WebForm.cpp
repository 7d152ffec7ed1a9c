#include "engine/web/WebForm.h"

#include <curl/curl.h>

#include <climits>
#include <memory>
#include <new>

namespace engine {
namespace {

std::string Escape(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("WebForm: a field of more than 2 GiB");
  // curl ignores the handle here (since 7.82), so no transfer has to exist to encode a form.
  std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
  if (!escaped) throw std::bad_alloc();
  return escaped.get();
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
  m_fields.emplace_back(std::move(name), std::move(value));
}

std::string WebForm::Encode() const {
  std::string encoded;
  for (const auto& [name, value] : m_fields) {
    if (!encoded.empty()) encoded += '&';
    encoded += Escape(name);
    encoded += '=';
    encoded += Escape(value);
  }
  return encoded;
}

}  // namespace engine
