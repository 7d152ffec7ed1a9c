// A bundle's index text through the quick reader and the full JSON reading. Whatever the quick reader
// answers, the full reading answers too, with the same index: the quick one only ever takes a short
// cut to the same place. And ParseIndex, which tries the quick reader first, always ends where the full
// reading does, errors included.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/BundleFormat.h"
#include "engine/content/ContentError.h"
#include "engine/core/JsonText.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using engine::bundle::BundleIndex;

const std::string kSource = "fuzz.bundle:@index.json";

// The index as JSON text, or which kind of error the reading raised.
template <class Read>
std::string Outcome(Read read) {
  try {
    return read().ToJson().dump();
  } catch (const engine::JsonTextError& e) {
    return std::string("not JSON: ") + e.what();
  } catch (const engine::ContentError& e) {
    return std::string("no index: ") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::Silence(), true);
  (void)ready;
  const std::string_view text = fuzz::Text(data, size);
  const std::string full = Outcome([&] { return BundleIndex::FromJson(engine::ParseJsonText(text), kSource); });
  if (const std::optional<BundleIndex> quick = engine::bundle::ReadPackedIndex(text))
    fuzz::Check(quick->ToJson().dump() == full,
                "the quick reader answered " + quick->ToJson().dump() + " where the full reading has " + full);
  fuzz::Check(Outcome([&] { return engine::bundle::ParseIndex(text, kSource); }) == full,
              "ParseIndex ends elsewhere than the full reading");
  return 0;
}
