#include "engine/lua/EnvCore.h"

#include <atomic>

namespace engine::lua::detail {

int NextTypeIndex() {
  static std::atomic<int> next{0};
  return next++;
}

ClassInfo* EnvCore::Find(const std::type_info& type) const {
  auto it = byType.find(std::type_index(type));
  return it == byType.end() ? nullptr : it->second;
}

const char* EnvCore::Intern(std::string name) { return names.emplace_back(std::move(name)).c_str(); }

}  // namespace engine::lua::detail
