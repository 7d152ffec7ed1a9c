// The bytes as a template and as a scene, read with every engine and framework component type
// registered and a resolver that knows a text and a material of any path. Each reading gives its
// template or scene, or a ContentError that names the file, and for a JSON document the JSON path of
// what it refused; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/builtin/EngineContent.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/JsonText.h"
#include "framework/entry/Framework.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

class AnyAsset : public engine::AssetResolver {
 public:
  std::shared_ptr<engine::Object> Resolve(std::string_view path, std::string_view wantedType) override {
    if (wantedType == engine::Material::AssetTypeName)
      return std::make_shared<engine::Material>(std::string(path), "Unlit");
    if (wantedType == engine::TextAsset::AssetTypeName || wantedType == "Object")
      return std::make_shared<engine::TextAsset>(std::string(path), std::vector<std::uint8_t>{'x'});
    return nullptr;
  }
};

template <class Load>
void Read(const char* source, bool json, Load load) {
  try {
    fuzz::Check(load(source) != nullptr, std::string("no result and no error for ") + source);
  } catch (const engine::ContentError& e) {
    fuzz::Check(e.source() == source, "a content error names " + e.source() + " instead of " + source);
    fuzz::Check(!json || e.jsonPath().starts_with('/'),
                std::string("a content error without its JSON path: ") + e.what());
  } catch (const std::exception& e) {
    fuzz::Fail(std::string("not a content error: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnyAsset resolver;
  static const bool ready = (fuzz::Silence(), engine::RegisterEngineComponents(), RegisterFrameworkComponents(), true);
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);
  bool json = true;
  try {
    engine::ParseJsonText(text);
  } catch (const engine::JsonTextError&) {
    json = false;
  }
  const engine::TemplateLoader loader(&resolver);
  Read("fuzz/hero.prefab", json, [&](const char* source) { return loader.LoadTemplate(text, source); });
  Read("fuzz/city.scene", json, [&](const char* source) { return loader.LoadScene(text, source); });
  return 0;
}
