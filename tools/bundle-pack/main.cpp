// bundle-pack: packs a content source into a data folder (see Packer.h).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/bundle-pack/Packer.h"

namespace {

constexpr const char* kUsage =
    "usage: bundle-pack SOURCE DATA [--description FILE]\n"
    "  SOURCE              the content source folder\n"
    "  DATA                the data folder to write (StreamingAssets/, Resources/, Scenes/)\n"
    "  --description FILE  the bundle description (default: SOURCE/bundles.json)\n";

}  // namespace

int main(int argc, char** argv) {
  bundlepack::PackOptions options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--description" && i + 1 < argc) {
      options.descriptionFile = argv[++i];
    } else if (!argument.starts_with("--") && positional == 0) {
      options.sourceFolder = argv[i];
      ++positional;
    } else if (!argument.starts_with("--") && positional == 1) {
      options.dataFolder = argv[i];
      ++positional;
    } else {
      std::fprintf(stderr, "bundle-pack: unexpected argument '%s'\n\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (positional != 2) {
    std::fprintf(stderr, "bundle-pack: a source and a data folder are needed\n\n%s", kUsage);
    return 2;
  }
  try {
    const bundlepack::PackResult result = bundlepack::Pack(options);
    std::printf(
        "bundle-pack: %zu bundles and the manifest into %s (content %s, version %d, appVer %s, %zu Lua modules)\n",
        result.bundles.size(), bundlepack::DataLayout::BundleFolder(result.dataFolder).string().c_str(),
        result.contentMd5.c_str(), result.version, result.appVer.c_str(), result.luaModules.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bundle-pack: %s\n", e.what());
    return 1;
  }
}
