// The one error type of content loading: bad JSON, unknown component types or fields, bad values and
// references that name nothing. The message always names the source (file or bundle path) and the
// JSON path of the offending value, so an artist can find it without a debugger.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  // what() is "<source>: <jsonPath>: <detail>", or "<source>: <detail>" when there is no JSON path
  // (the file could not be read, the JSON could not be parsed).
  ContentError(std::string source, std::string jsonPath, std::string detail);

  const std::string& source() const { return m_source; }
  // A JSON pointer ("/children/0/components/1/fields/speed"); "/" for the whole document.
  const std::string& jsonPath() const { return m_jsonPath; }
  const std::string& detail() const { return m_detail; }

 private:
  std::string m_source;
  std::string m_jsonPath;
  std::string m_detail;
};

}  // namespace engine
