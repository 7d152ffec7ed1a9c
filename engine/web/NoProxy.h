// The no-proxy list every curl transfer of the client uses: the environment's no_proxy (or NO_PROXY),
// plus loopback, which never goes through a proxy (the local servers of tests and tools).
#pragma once

#include <string>

namespace engine {

const std::string& NoProxyList();

}  // namespace engine
