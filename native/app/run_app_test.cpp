// The real executable on the roads that need no display: the version, a hand-over to a
// running instance, and a start-up that cannot reach the display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "instance/connection_loop.h"
#include "instance/instance_file.h"
#include "instance/line_reader.h"
#include "instance/loopback.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace kelu::app {
namespace {

using instance::line_limit;
using instance::LineReader;
using instance::listen_loopback;
using instance::local_port;
using instance::read_instance_file;
using instance::send_all;
using instance::Socket;
using instance::write_instance_file;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_all(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

// How the program's standard streams are given to it.
enum class Streams {
  Read,          // both are pipes that the test reads
  OutputUnread,  // nobody reads standard output: writes there meet a broken pipe
  ErrorMissing,  // the program starts with no standard error at all
};

// Runs the program with args and APPDATA pointing at data_root, without a display. *started,
// when given, receives the program's process id as soon as it runs.
Outcome run_program(const std::vector<std::string>& args, const std::filesystem::path& data_root,
                    Streams streams = Streams::Read, std::atomic<pid_t>* started = nullptr,
                    const std::string& executable = KELUTEXT_EXECUTABLE) {
  test_support::ScopedEnv appdata("APPDATA", data_root.string());
  test_support::ScopedEnv display("DISPLAY", std::nullopt);
  test_support::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  int out[2], err[2];
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
  if (streams == Streams::OutputUnread) ::close(out[0]);
  // The program starts with the default action of SIGPIPE, whatever the test runner does.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (streams == Streams::ErrorMissing)
    posix_spawn_file_actions_addclose(&actions, 2);
  else
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> words{executable};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  EXPECT_EQ(posix_spawn(&child, executable.c_str(), &actions, &attributes, argv.data(), environ),
            0);
  if (started) *started = child;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  std::thread drain_err([&] { outcome.err = read_all(err[0]); });
  if (streams != Streams::OutputUnread) {
    outcome.out = read_all(out[0]);
    ::close(out[0]);
  }
  drain_err.join();
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class Startup : public ::testing::Test {
 protected:
  std::filesystem::path data_dir() const { return folder_.path() / "ca.tarvine.text"; }

  // Stands in for a running instance: a loopback listener that instance.json names with token.
  Socket running_instance(const std::string& token) {
    std::filesystem::create_directory(data_dir());
    base::Expected<Socket> listener = listen_loopback();
    if (!listener.ok())
      ADD_FAILURE() << "no loopback listener";
    else if (!write_instance_file(data_dir(), {*local_port(*listener), token}).ok())
      ADD_FAILURE() << "instance.json not written";
    return listener.ok() ? std::move(*listener) : Socket();
  }

  test_support::TempDir folder_;
};

TEST_F(Startup, VersionIsPrintedWhateverElseStands) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-V"}, {"--version"}, {"a.txt", "--version"}, {"--", "--version"}}) {
    Outcome outcome = run_program(args, folder_.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "KeluText 0.2.0-beta.2\n");
    EXPECT_EQ(outcome.err, "");
  }
  EXPECT_FALSE(std::filesystem::exists(data_dir()));  // nothing else happened
}

TEST_F(Startup, VersionIntoABrokenPipeStillEndsWithStatus0) {
  Outcome outcome = run_program({"--version"}, folder_.path(), Streams::OutputUnread);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
}

TEST_F(Startup, ALaterLaunchHandsItsPathsOverAndEnds) {
  const std::string token(64, 'c');
  Socket listener = running_instance(token);
  ASSERT_FALSE(HasFailure());
  std::string received;
  std::thread instance([&] {
    Socket connection = accept_connection(listener);
    LineReader reader(connection.fd(), line_limit);
    auto deadline = LineReader::Clock::now() + std::chrono::seconds(5);
    received = reader.read_line(deadline).value_or("");
    received += reader.read_line(deadline).value_or("");
    send_all(connection, "ok\n");
  });
  Outcome outcome = run_program({"-n", "/nonexistent-kelu/a.txt"}, folder_.path());
  instance.join();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out + outcome.err, "");
  EXPECT_EQ(received,
            token + "\n" + R"({"files":["/nonexistent-kelu/a.txt"],"new_window":true})" + "\n");
}

TEST_F(Startup, AMissingStandardErrorIsNotTakenOverByTheProgramsOwnFiles) {
  // What the program writes to standard error must not land in a socket or file of its own.
  Socket listener = running_instance(std::string(64, 'e'));
  ASSERT_FALSE(HasFailure());
  std::atomic<pid_t> child{0};
  std::string error_stream;
  std::thread instance([&] {
    Socket connection = accept_connection(listener);
    while (child == 0) std::this_thread::yield();
    // The launch holds its connection to us open while it waits for the answer.
    std::error_code ignored;
    error_stream =
        std::filesystem::read_symlink("/proc/" + std::to_string(child.load()) + "/fd/2", ignored)
            .string();
    send_all(connection, "ok\n");
  });
  Outcome outcome = run_program({}, folder_.path(), Streams::ErrorMissing, &child);
  instance.join();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(error_stream, "/dev/null");
}

TEST_F(Startup, AHandOverLoadsNoToolkit) {
  Socket listener = running_instance(std::string(64, 'f'));
  ASSERT_FALSE(HasFailure());
  std::atomic<pid_t> child{0};
  std::string toolkit;
  std::thread instance([&] {
    Socket connection = accept_connection(listener);
    while (child == 0) std::this_thread::yield();
    // The launch holds its connection to us open while it waits for the answer.
    const std::string maps =
        test_support::read_file("/proc/" + std::to_string(child.load()) + "/maps");
    for (const char* library : {"libgtk-3", "libwebkit2gtk", "libkelutext-shell"}) {
      if (maps.find(library) != std::string::npos) toolkit += library;
    }
    send_all(connection, "ok\n");
  });
  Outcome outcome = run_program({"/nonexistent-kelu/b.txt"}, folder_.path(), Streams::Read, &child);
  instance.join();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(toolkit, "");
}

TEST_F(Startup, WithoutItsDisplayModuleTheProgramEndsWithStatus101) {
  // The executable alone, in a folder of its own: a launch with no running instance to hand
  // over to tells what is missing.
  const std::string alone = folder_.file("bin/kelutext");
  std::filesystem::create_directories(folder_.path() / "bin");
  std::filesystem::copy_file(KELUTEXT_EXECUTABLE, alone);
  Outcome outcome = run_program({}, folder_.path(), Streams::Read, nullptr, alone);
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.err,
            "démarrage d'KeluText: le module d'affichage libkelutext-shell.so est introuvable\n");
}

TEST_F(Startup, WithoutADisplayTheProgramEndsWithStatus101) {
  // A stale endpoint: nothing listens, so this launch tries to become the running instance.
  std::filesystem::create_directory(data_dir());
  std::uint16_t port;
  {
    base::Expected<Socket> gone = listen_loopback();
    port = *local_port(*gone);
  }
  ASSERT_TRUE(write_instance_file(data_dir(), {port, std::string(64, 'd')}).ok());
  Outcome outcome = run_program({}, folder_.path());
  EXPECT_EQ(outcome.status, 101);
  EXPECT_TRUE(outcome.err.starts_with("démarrage d'KeluText: ")) << outcome.err;
  EXPECT_EQ(read_instance_file(data_dir())->port, port);  // left untouched
}

}  // namespace
}  // namespace kelu::app
