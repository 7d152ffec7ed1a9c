/*
 * Runs protoc as a child process and hands back the descriptor set it wrote. CompileDescriptorSet
 * checks the file names, makes a ScratchFolder for the output and the messages, spawns protoc and
 * waits for it. Both files are read while the scratch folder still exists, since its destructor
 * removes them on return and on a throw alike.
 */
#include "tools/bundle-pack/ProtoCompiler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/bundle-pack/PackFiles.h"

extern char** environ;

namespace bundlepack {
namespace {

// A private scratch folder for protoc's output and messages, removed whatever happens.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X characters in this string with the name it chose, so the string must
    // be writable and is the real path only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bundle-pack-protoc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = pattern;
  }
  ~ScratchFolder() {
    // The error code overload does not throw on a failed removal, which matters when the
    // destructor runs while another exception is on its way.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Gives an empty text when the file cannot be opened. Line ends are cut from the end only, so the
// text fits into an error message.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::vector<std::uint8_t> CompileDescriptorSet(const std::filesystem::path& folder,
                                               const std::vector<std::string>& files,
                                               const std::string& descriptionFile, const std::string& entry) {
  // Returns the error instead of throwing it, so that each place of failure shows its own `throw`.
  auto fail = [&](const std::string& detail) -> PackError { return PackError(descriptionFile, entry, detail); };
  if (files.empty()) throw fail("\"" + folder.string() + "\" holds no .proto file");
  for (const std::string& file : files)
    // protoc would read a leading '-' as an option.
    if (file.front() == '-') throw fail("\"" + file + "\": a schema file name cannot start with '-'");

  const ScratchFolder scratch;
  const std::filesystem::path output = scratch.path() / "descriptors.pb";
  const std::filesystem::path messages = scratch.path() / "protoc.txt";
  std::vector<std::string> arguments = {"protoc", "--include_imports", "--descriptor_set_out=" + output.string(),
                                        "--proto_path=" + folder.string()};
  arguments.insert(arguments.end(), files.begin(), files.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, so that vector must be complete before this
  // loop and stay unchanged until the spawn. The null pointer after them ends the list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The order counts: stdout is first opened on the message file, then stderr is made a copy of
  // it, so both streams land in one file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "protoc", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself and does not report through errno.
  if (spawned != 0)
    throw fail(std::string("cannot run protoc (") + std::strerror(spawned) +
               "); it comes with the Debian package protobuf-compiler");
  int status = 0;
  // A signal can interrupt the wait; trying again keeps the child from being left behind
  // unfinished.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw fail(std::string("waiting for protoc failed: ") + std::strerror(errno));
  // An exit code exists only after a normal exit, so WIFEXITED is asked first. A protoc killed by
  // a signal counts as a failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string said = ReadText(messages);
    throw fail("protoc refused the schemas in \"" + folder.string() + "\"" + (said.empty() ? "" : ": " + said));
  }
  return ReadFileBytes(output, "protoc's descriptor set");
}

}  // namespace bundlepack
