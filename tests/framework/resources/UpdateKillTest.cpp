// A patch apply stopped by SIGKILL at each point where it changes the disk, in a child process (this
// test executable again, running only the child case below); after the next start and check the
// content must be exactly the new version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/UpdateTestSupport.h"
#include "support/ProcessReset.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataVariable = "UPDATE_KILL_DATA";
constexpr const char* kUrlVariable = "UPDATE_KILL_URL";
constexpr const char* kStepVariable = "UPDATE_KILL_STEP";

// The child: runs a check on the data folder it is given and kills itself at the step it is given.
TEST(UpdateKillChild, ApplyUntilKilled) {
  const char* data = std::getenv(kDataVariable);
  if (!data) GTEST_SKIP() << "only run as the child of UpdateKillTest";
  engine::PlayerOptions options;
  options.dataPath = data;
  options.settings = {{"platform", "LinuxPlayer"}};
  engine::Player player(std::move(options));
  AssetBundlePath::updateUrl = std::getenv(kUrlVariable);
  ApplicationSettings::SetCheckUpdate(true);
  ApplicationSettings::SetVersion(902);
  const std::string step = std::getenv(kStepVariable);
  UpdateSteps::observer = [step](std::string_view reached) {
    if (reached == step) std::raise(SIGKILL);
  };
  bool over = false;
  ResourcesUpdateManager::Instance().Init([&] { over = true; });
  ResourcesUpdateManager::Instance().CheckUpdate();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!over && std::chrono::steady_clock::now() < deadline) {
    player.RunFrame(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class UpdateKillTest : public test::UpdateTest {
 protected:
  // The exit status of the child run against the fixture's data folder, stopped at `step`.
  int RunChild(const std::string& step) {
    std::vector<std::string> variables = {std::string(kDataVariable) + "=" + dataPath().string(),
                                          std::string(kUrlVariable) + "=" + server().Url(""),
                                          std::string(kStepVariable) + "=" + step};
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    for (char** inherited = environ; *inherited; ++inherited) environment.push_back(*inherited);
    environment.push_back(nullptr);
    std::string program = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=UpdateKillChild.ApplyUntilKilled";
    char* arguments[] = {program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << program;
      return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  // Persistent/Android as the new version leaves it: its version file and the patched bundles only.
  std::map<std::string, std::string> NewVersionTree() const {
    std::map<std::string, std::string> files = {{"UpdateVersion.txt", NextVersion()}};
    for (const auto& [name, bytes] : PatchedTree()) files["AssetBundles/" + name] = bytes;
    return files;
  }
};

TEST_F(UpdateKillTest, ContentIsTheNewVersionAfterAKillAtAnyStepAndTheNextCheck) {
  const fs::path android = dataPath() / "Persistent" / "Android";
  struct Case {
    std::string_view step;
    // Installed: the shipped version, or one older than it (the start-up then takes the shipped one and
    // clears what was patched over the older).
    bool olderThanShipped;
  };
  const std::vector<Case> cases = {{UpdateSteps::kShippedVersionCopied, true},
                                   {UpdateSteps::kDownloadStarted, false},
                                   {UpdateSteps::kDownloaded, false},
                                   {UpdateSteps::kStaged, false},
                                   {UpdateSteps::kRenamed, false},
                                   {UpdateSteps::kPlaced, false},
                                   {UpdateSteps::kExtracted, false},
                                   {UpdateSteps::kDeleteListApplied, false},
                                   {UpdateSteps::kArchiveRemoved, false},
                                   {UpdateSteps::kVersionStaged, false},
                                   {UpdateSteps::kVersionWritten, false}};
  for (const auto& [step, olderThanShipped] : cases) {
    SCOPED_TRACE(std::string(step));
    fs::remove_all(dataPath() / "Persistent");
    dataFolder().Write("Persistent/Android/UpdateVersion.txt", olderThanShipped ? "older&0" : FirstVersion());
    // Left by an earlier patch: the delete list (or the start-up's clearing) must remove it.
    dataFolder().Write("Persistent/Android/AssetBundles/ui/gone", "from an earlier patch");
    // Patched over the older content; no patch touches it, only the clearing removes it.
    if (olderThanShipped) dataFolder().Write("Persistent/Android/AssetBundles/ui/keep", "from the older content");

    const int status = RunChild(std::string(step));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed; status " << status;

    // The check after a kill is a new start of the client.
    test::ResetUpdateState();
    test::ResetProcessSingletons();
    AssetBundlePath::updateUrl = server().Url("");
    ApplicationSettings::SetCheckUpdate(true);
    ApplicationSettings::SetVersion(902);
    EXPECT_EQ(RunCheck(), 1);
    EXPECT_EQ(test::Tree(android), NewVersionTree());
  }
}

}  // namespace
