// bundle-pack: packs a content source into a data folder (see Packer.h), or, in patch mode, makes the
// update-server tree that leads from one packed data folder to the next (see Patcher.h).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "tools/bundle-pack/Packer.h"
#include "tools/bundle-pack/Patcher.h"

namespace {

// The defaults 0 and 902 repeat the initial values in PatchOptions, so a change there needs one
// here as well.
constexpr const char* kUsage =
    "usage: bundle-pack SOURCE DATA [--description FILE] [--version N]\n"
    "       bundle-pack --patch OLD_DATA NEW_DATA SERVER_ROOT [--channel N] [--app-version N]\n"
    "  SOURCE              the content source folder\n"
    "  DATA                the data folder to write (StreamingAssets/, Resources/, Scenes/)\n"
    "  --description FILE  the bundle description (default: SOURCE/bundles.json)\n"
    "  --version N         the content version number instead of the description's\n"
    "  --patch             write the update-server tree from OLD_DATA to NEW_DATA under SERVER_ROOT\n"
    "  --channel N         the channel folder of the tree (default 0)\n"
    "  --app-version N     the application version folder of the tree (default 902)\n";

// Takes the text only when all of it is a decimal number: "12" gives 12, while "12x" stops at the
// x and is refused. `value` is left untouched on refusal.
bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  // The empty text needs its own test, because strtol then stops at the terminating zero, just as
  // it does after a complete number.
  if (!*text || *end) return false;
  value = static_cast<int>(parsed);
  return true;
}

}  // namespace

// Exit codes: 0 for success and for the help text, 1 for a failed pack or patch, 2 for a wrong
// command line. Results go to stdout, errors to stderr.
int main(int argc, char** argv) {
  bundlepack::PackOptions options;
  bundlepack::PatchOptions patch;
  std::optional<int> version;
  bool patchMode = false;
  // Three places suffice for both modes: source and data folder, or old data, new data and server
  // root. Their meaning is settled only after the loop, so --patch may stand anywhere among them.
  const char* positional[3] = {};
  int positionals = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An option that lacks its value, or whose number ParseInt refuses, matches no branch of its
    // own and falls through to the last one. "--version abc" is thus reported as the unexpected
    // argument '--version'.
    const bool hasValue = i + 1 < argc;
    int number = 0;
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--patch") {
      patchMode = true;
    } else if (argument == "--description" && hasValue) {
      options.descriptionFile = argv[++i];
    } else if (argument == "--version" && hasValue && ParseInt(argv[i + 1], number)) {
      // The value was only looked at through argv[i + 1]; the step after this skips it, or it
      // would be read again as a folder name.
      version = number;
      ++i;
    } else if (argument == "--channel" && hasValue && ParseInt(argv[i + 1], patch.channel)) {
      ++i;
    } else if (argument == "--app-version" && hasValue && ParseInt(argv[i + 1], patch.appVersion)) {
      ++i;
    } else if (!argument.starts_with("--") && positionals < 3) {
      // The count is tested before this step, so the index stays within 0 to 2; a fourth folder
      // ends in the usage error.
      positional[positionals++] = argv[i];
    } else {
      std::fprintf(stderr, "bundle-pack: unexpected argument '%s'\n\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // The count must match exactly: "--patch A B" has two folders where three are needed and ends
  // here, before anything is read or written.
  if (positionals != (patchMode ? 3 : 2)) {
    std::fprintf(stderr, "bundle-pack: %s\n\n%s",
                 patchMode ? "two data folders and a server root are needed" : "a source and a data folder are needed",
                 kUsage);
    return 2;
  }
  // Both modes report failure by exception; whatever derives from std::exception becomes one line
  // on stderr and exit code 1.
  try {
    if (patchMode) {
      patch.oldData = positional[0];
      patch.newData = positional[1];
      patch.serverRoot = positional[2];
      const bundlepack::PatchResult result = bundlepack::MakePatch(patch);
      std::printf("bundle-pack: patch %s -> %s (version %d): %zu files changed, %zu deleted, in %s\n",
                  result.fromMd5.c_str(), result.toMd5.c_str(), result.toVersion, result.changed.size(),
                  result.deleted.size(), result.archive.string().c_str());
      return 0;
    }
    options.sourceFolder = positional[0];
    options.dataFolder = positional[1];
    // An empty `version` means that no --version was given, which is different from a given 0.
    const bundlepack::PackResult result = bundlepack::Pack(options, version);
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
