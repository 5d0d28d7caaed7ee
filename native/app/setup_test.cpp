#include "app/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "instance/hand_over.h"
#include "instance/instance_file.h"
#include "instance/testing/raw_client.h"
#include "shell/testing/fake_shell.h"
#include "testing/special_files.h"
#include "testing/temp_dir.h"

namespace kelu::app {
namespace {

using instance::Endpoint;
using instance::hand_over;
using instance::instance_file_path;
using instance::read_instance_file;
using instance::Socket;

using Labels = std::vector<std::string>;

mode_t permissions(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The listener thread setup starts lives as long as the process, so what it uses must too.
struct Instance {
  explicit Instance(std::filesystem::path data_dir) : state(std::move(data_dir)) {}
  AppState state;
  shell::testing::FakeShell shell;
};
Instance& lasting_instance(const std::filesystem::path& data_dir) {
  return *new Instance(data_dir);
}

TEST(Setup, ListensWritesAPrivateEndpointAndOpensTheFirstWindow) {
  test_support::TempDir folder;
  std::filesystem::path data_dir = folder.path() / "Roaming" / "ca.tarvine.text";
  Instance& instance = lasting_instance(data_dir);

  ASSERT_TRUE(setup_app(instance.shell, instance.state, {"/a"}).ok());

  EXPECT_EQ(permissions(folder.path() / "Roaming"), 0700u);
  EXPECT_EQ(permissions(data_dir), 0700u);
  EXPECT_EQ(permissions(instance_file_path(data_dir)), 0600u);
  std::optional<Endpoint> endpoint = read_instance_file(data_dir);
  ASSERT_TRUE(endpoint.has_value());
  EXPECT_EQ(instance.state.instance_port(), endpoint->port);
  EXPECT_EQ(endpoint->token.size(), 64u);
  EXPECT_EQ(instance.shell.windows(), Labels{"main"});
  EXPECT_EQ(instance.state.take_launches("main"), Labels{"/a"});

  // A later launch reaches the listener thread.
  EXPECT_TRUE(hand_over(data_dir, {{"/b"}, false}));
  EXPECT_EQ(instance.state.take_launches("main"), Labels{"/b"});
}

TEST(Setup, SilentClientsNeverMakeALaterLaunchMissItsAnswer) {
  test_support::TempDir folder;
  Instance& instance = lasting_instance(folder.path());
  ASSERT_TRUE(setup_app(instance.shell, instance.state, {}).ok());
  instance.state.take_launches("main");
  std::ifstream before_file(instance_file_path(folder.path()));
  const std::string endpoint(std::istreambuf_iterator<char>(before_file), {});
  // Two local clients connect and send nothing, holding their connections open.
  Socket first = instance::testing::connect_and_send(*instance.state.instance_port(), "");
  Socket second = instance::testing::connect_and_send(*instance.state.instance_port(), "");

  EXPECT_TRUE(hand_over(folder.path(), {{"/b"}, false}));  // it would start on its own otherwise
  EXPECT_EQ(instance.state.take_launches("main"), Labels{"/b"});
  std::ifstream after_file(instance_file_path(folder.path()));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after_file), {}), endpoint);
}

TEST(Setup, AnOlderEndpointFileBecomesPrivateAndAnExistingFolderKeepsItsMode) {
  test_support::TempDir folder;
  std::filesystem::path data_dir = folder.path() / "data";
  std::filesystem::create_directory(data_dir);
  ::chmod(data_dir.c_str(), 0755);
  std::ofstream(instance_file_path(data_dir)) << R"({"port":1,"token":"old"})";
  ::chmod(instance_file_path(data_dir).c_str(), 0644);
  Instance& instance = lasting_instance(data_dir);

  ASSERT_TRUE(setup_app(instance.shell, instance.state, {}).ok());
  EXPECT_EQ(permissions(data_dir), 0755u);
  EXPECT_EQ(permissions(instance_file_path(data_dir)), 0600u);
  EXPECT_EQ(read_instance_file(data_dir)->port, instance.state.instance_port());
}

TEST(Setup, WithoutADataFolderTheProgramGoesOnWithoutHandOver) {
  test_support::TempDir folder;
  std::ofstream(folder.path() / "file") << "x";
  std::filesystem::path data_dir = folder.path() / "file";
  AppState state(data_dir);
  shell::testing::FakeShell shell;

  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(setup_app(shell, state, {}).ok());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "KeluText : instance unique indisponible (File exists)\n");
  EXPECT_FALSE(state.instance_port().has_value());
  EXPECT_EQ(shell.windows(), Labels{"main"});
}

TEST(Setup, TheEndpointReplacesALinkAtItsPathAndNeverWritesThroughIt) {
  test_support::TempDir folder;
  std::filesystem::path data_dir = folder.path() / "data";
  std::filesystem::create_directory(data_dir);
  std::filesystem::path elsewhere = folder.path() / "elsewhere.txt";
  std::ofstream(elsewhere) << "someone's file";
  ::chmod(elsewhere.c_str(), 0644);
  std::filesystem::create_symlink(elsewhere, instance_file_path(data_dir));
  Instance& instance = lasting_instance(data_dir);
  ASSERT_TRUE(setup_app(instance.shell, instance.state, {}).ok());
  EXPECT_EQ(read_instance_file(data_dir)->port, instance.state.instance_port());
  EXPECT_FALSE(std::filesystem::is_symlink(instance_file_path(data_dir)));
  EXPECT_EQ(permissions(instance_file_path(data_dir)), 0600u);
  std::ifstream kept(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone's file");
  EXPECT_EQ(permissions(elsewhere), 0644u);

  // A dangling link is replaced as well: its target is not created.
  std::filesystem::path other_dir = folder.path() / "other";
  std::filesystem::create_directory(other_dir);
  std::filesystem::create_symlink(folder.path() / "nowhere", instance_file_path(other_dir));
  Instance& other = lasting_instance(other_dir);
  ASSERT_TRUE(setup_app(other.shell, other.state, {}).ok());
  EXPECT_TRUE(read_instance_file(other_dir).has_value());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "nowhere"));
}

TEST(Setup, AnEndpointThatCannotBeWrittenIsToldWithItsFullPath) {
  test_support::TempDir folder;
  kelu::test_support::SpecialFiles special(folder);
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> put;  // makes what stands at the path
    std::string reason;
  };
  std::vector<Case> cases = {
      {"folder", [](const auto& path) { std::filesystem::create_directory(path); },
       "c'est un dossier"},
      // Without a reader, opening a FIFO for writing would wait for one: start-up would hang.
      {"fifo", [](const auto& path) { ::mkfifo(path.c_str(), 0600); },
       "ce n'est pas un fichier ordinaire"},
  };
  for (const std::string& target : special.paths())
    cases.push_back({"link to " + target,
                     [target](const auto& path) { std::filesystem::create_symlink(target, path); },
                     "ce n'est pas un fichier ordinaire"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir data_dir;
    std::filesystem::path path = instance_file_path(data_dir.path());
    c.put(path);
    const mode_t kind = kelu::test_support::kind_at(path);
    AppState state(data_dir.path());
    shell::testing::FakeShell shell;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(setup_app(shell, state, {}).ok());
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "KeluText : instance unique indisponible (" + path.string() + " : " + c.reason + ")\n");
    EXPECT_FALSE(state.instance_port().has_value());
    EXPECT_EQ(shell.windows(), Labels{"main"});
    EXPECT_EQ(kelu::test_support::kind_at(path), kind);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_dir.path()), {}), 1);
  }
}

TEST(Setup, FailsWhenTheFirstWindowCannotOpenAndLeavesNoEndpointBehind) {
  test_support::TempDir folder;
  Instance& instance = lasting_instance(folder.path());
  instance.shell.fail_next_build("pas d'affichage");
  EXPECT_EQ(setup_app(instance.shell, instance.state, {}).error, "pas d'affichage");
  // The process ends without its exit event: later launches must not look for it.
  EXPECT_FALSE(std::filesystem::exists(instance_file_path(folder.path())));
}

class ExitCleanUp : public ::testing::Test {
 protected:
  ExitCleanUp() : state_(folder_.path()) {}

  bool file_left() { return std::filesystem::exists(instance_file_path(folder_.path())); }
  void write(const std::string& text) { std::ofstream(instance_file_path(folder_.path())) << text; }

  test_support::TempDir folder_;
  AppState state_;
};

TEST_F(ExitCleanUp, DeletesOnlyAFileThatNamesOurPort) {
  state_.set_instance_port(4000);
  write(R"({"port":4001,"token":"newer instance"})");
  on_run_event(state_, shell::RunEvent::Exit);
  EXPECT_TRUE(file_left());

  write(R"({"port":4000,"token":"any"})");
  on_run_event(state_, shell::RunEvent::Ready);
  EXPECT_TRUE(file_left());
  on_run_event(state_, shell::RunEvent::Exit);
  EXPECT_FALSE(file_left());

  on_run_event(state_, shell::RunEvent::Exit);  // nothing left to delete: silent
  EXPECT_FALSE(file_left());
}

TEST_F(ExitCleanUp, LeavesTheFileWithoutAPortOrAReadableRecord) {
  write(R"({"port":0,"token":"t"})");
  on_run_event(state_, shell::RunEvent::Exit);  // we never listened
  EXPECT_TRUE(file_left());

  state_.set_instance_port(4000);
  write(R"({"port":4000,"port":4000,"token":"t"})");
  on_run_event(state_, shell::RunEvent::Exit);
  EXPECT_TRUE(file_left());
}

}  // namespace
}  // namespace kelu::app
