// Small types of the path-table stack that the scripts see: the loader kind names, the inert marker
// classes and the stack's error types.
#pragma once

#include <stdexcept>
#include <string>

namespace GameCommon {

// The error type of the named-resource stack.
class ExceptionBase : public std::runtime_error {
 public:
  explicit ExceptionBase(const std::string& message) : std::runtime_error(message) {}
  // What the inner error said is kept after the message.
  ExceptionBase(const std::string& message, const std::exception& inner)
      : std::runtime_error(message + ": " + inner.what()) {}

  std::string Message() const { return what(); }
};

namespace ResLoader {

// Read and written by the scripts; nothing in the host reads them.
class ResourceLoaderTypeDefine {
 public:
  static inline std::string s_resourceLoaderTypeName = "ResourceLoader";
  static inline std::string s_WWWLoaderTypeName = "WWWLoader";
};

// Markers the scripts may make; they carry nothing.
class ResourceDefender {};
class LoaderHelper {};

// Kept for the scripts, which may raise it; the host never does.
class ResourcePathIsNoFound : public ExceptionBase {
 public:
  using ExceptionBase::ExceptionBase;
};

}  // namespace ResLoader
}  // namespace GameCommon
