#include "engine/java/JavaException.h"

#include <utility>

namespace engine {

JavaException::JavaException(std::string javaClass, std::string message)
    : std::runtime_error(javaClass + ": " + message),
      m_javaClass(std::move(javaClass)),
      m_javaMessage(std::move(message)) {}

}  // namespace engine
