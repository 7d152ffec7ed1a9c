/*
 * Joins source, JSON path and detail into the what() text while keeping each part readable on its
 * own.
 */
#include "engine/content/ContentError.h"

namespace engine {
namespace {

std::string Compose(const std::string& source, const std::string& jsonPath, const std::string& detail) {
  if (jsonPath.empty()) return source + ": " + detail;
  return source + ": " + jsonPath + ": " + detail;
}

}  // namespace

// The base is initialised before the members, so Compose reads the strings before they are moved
// from.
ContentError::ContentError(std::string source, std::string jsonPath, std::string detail)
    : std::runtime_error(Compose(source, jsonPath, detail)),
      m_source(std::move(source)),
      m_jsonPath(std::move(jsonPath)),
      m_detail(std::move(detail)) {}

}  // namespace engine
