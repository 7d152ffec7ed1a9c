// A Java exception as the C++ side sees it: the Java exception class ("java.lang.NoSuchMethodError")
// and its message. Everything that goes wrong across the bridge arrives as one of these, so a caller
// that catches it handles the bridge's failures and the Java side's own exceptions alike.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The exception classes the bridge itself raises; implementations may throw any class name.
inline constexpr const char* kJavaClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr const char* kJavaNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr const char* kJavaNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr const char* kJavaNullPointer = "java.lang.NullPointerException";
inline constexpr const char* kJavaIllegalArgument = "java.lang.IllegalArgumentException";
inline constexpr const char* kJavaIOException = "java.io.IOException";

class JavaException : public std::runtime_error {
 public:
  // what() reads "<javaClass>: <message>", the way Java prints an exception.
  JavaException(std::string javaClass, std::string message);

  const std::string& javaClass() const { return m_javaClass; }
  const std::string& javaMessage() const { return m_javaMessage; }

 private:
  std::string m_javaClass;
  std::string m_javaMessage;
};

}  // namespace engine
