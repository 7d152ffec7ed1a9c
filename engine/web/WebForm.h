// Form fields for a POST, sent as application/x-www-form-urlencoded in the order they were added.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
 public:
  static constexpr std::string_view ContentType = "application/x-www-form-urlencoded";

  // A name may be added more than once; each pair is sent.
  void AddField(std::string name, std::string value);
  const std::vector<std::pair<std::string, std::string>>& fields() const { return m_fields; }
  bool IsEmpty() const { return m_fields.empty(); }

  // "name=Ann%20Lee&note=a%26b": every byte outside letters, digits and "-._~" is percent-encoded, so a
  // value may hold "&", "=", "+" or any UTF-8 text.
  std::string Encode() const;

 private:
  std::vector<std::pair<std::string, std::string>> m_fields;
};

}  // namespace engine
