#include "office/launcher.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kelu::office {
namespace {

namespace fs = std::filesystem;

// A temporary folder with a fake office executable that records its arguments.
class OfficeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kelu-office-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    unsetenv("KELU_OFFICE_EXE");
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("KELU_OFFICE_EXE");
    fs::remove_all(dir_);
  }
  fs::path fake_office(const fs::path& at) {
    std::ofstream(at) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir_ / "args.part").string()
                      << "\"\nmv \"" << (dir_ / "args.part").string() << "\" \""
                      << (dir_ / "args").string() << "\"\n";
    fs::permissions(at, fs::perms::owner_all);
    return at;
  }
  fs::path dir_;
  std::string saved_path_;
};

TEST_F(OfficeTest, ChosenExecutableAloneDecides) {
  fs::path office = fake_office(dir_ / "office");
  fake_office(dir_ / "bin" / "KeluOffice.exe");
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  setenv("KELU_OFFICE_EXE", office.c_str(), 1);
  EXPECT_EQ(find_office_exe(), office.string());
  for (const std::string& wrong : {std::string(), dir_.string(), (dir_ / "missing").string()}) {
    setenv("KELU_OFFICE_EXE", wrong.c_str(), 1);
    EXPECT_EQ(find_office_exe(), std::nullopt) << wrong;
    EXPECT_EQ(open_in_writer("x.txt").error, "KeluOffice n'est pas installé.");
  }
}

TEST_F(OfficeTest, SearchesPathInOrderSkippingFoldersAndRelativeEntries) {
  fs::create_directories(dir_ / "first" / "KeluOffice.exe");  // a folder is passed over
  fake_office(dir_ / "first" / "keluoffice");                 // not one of the two names
  fs::create_directories(dir_ / "second");
  fs::path lower = fake_office(dir_ / "second" / "keluoffice.exe");
  std::string path = "bin:" + (dir_ / "first").string() + ":" + (dir_ / "second").string();
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(find_office_exe(), lower.string());
}

TEST_F(OfficeTest, AnythingButAFolderCountsAsTheExecutable) {
  // The search only asks for something that is not a folder; starting it is what fails.
  fs::path fifo = dir_ / "office-fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
  setenv("KELU_OFFICE_EXE", fifo.c_str(), 1);
  EXPECT_EQ(find_office_exe(), fifo.string());
  EXPECT_EQ(open_in_writer("a").error,
            "Lancement d'KeluWriter impossible : Permission denied (os error 13)");
}

TEST_F(OfficeTest, StartsTheWordProcessorWithThePathAsOneArgument) {
  fs::path office = fake_office(dir_ / "office");
  setenv("KELU_OFFICE_EXE", office.c_str(), 1);
  EXPECT_TRUE(open_in_writer("mon dossier/notes.txt").ok());
  for (int i = 0; i < 500 && !fs::exists(dir_ / "args"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(dir_ / "args");
  std::string args((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(args, "--app\nwriter\nmon dossier/notes.txt\n");
}

TEST_F(OfficeTest, PathWithANulIsNotCutShort) {
  fs::path office = fake_office(dir_ / "office");
  setenv("KELU_OFFICE_EXE", office.c_str(), 1);
  std::string path = (dir_ / "a.txt").string() + std::string(1, '\0') + "b";
  EXPECT_EQ(open_in_writer(path).error,
            "Lancement d'KeluWriter impossible : le chemin contient un caractère nul");
}

TEST_F(OfficeTest, FailedStartIsReported) {
  fs::path office = dir_ / "not-executable";
  std::ofstream(office) << "data";
  fs::permissions(office, fs::perms::owner_read | fs::perms::owner_write);
  setenv("KELU_OFFICE_EXE", office.c_str(), 1);
  EXPECT_EQ(open_in_writer("a").error,
            "Lancement d'KeluWriter impossible : Permission denied (os error 13)");
}

// Run only by the test below, from a copy of this program: writes what the search finds.
TEST(OfficeOwnFolder, DISABLED_WriteFound) {
  std::ofstream(std::getenv("KELU_TEST_FOUND")) << find_office_exe().value_or("nothing");
}

TEST_F(OfficeTest, OwnFolderComesBeforePath) {
  // A copy of this test program stands in for the editor, with an office suite beside it.
  fs::path own = dir_ / "own";
  fs::create_directories(own);
  fs::copy_file("/proc/self/exe", own / "app_test");
  fs::permissions(own / "app_test", fs::perms::owner_all);
  fs::path beside = fake_office(own / "KeluOffice.exe");
  fake_office(dir_ / "bin" / "KeluOffice.exe");
  setenv("PATH", (dir_ / "bin").c_str(), 1);
  setenv("KELU_TEST_FOUND", (dir_ / "found").c_str(), 1);

  std::string program = (own / "app_test").string();
  std::string filter = "--gtest_filter=OfficeOwnFolder.DISABLED_WriteFound";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  unsetenv("KELU_TEST_FOUND");
  std::ifstream in(dir_ / "found");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), beside.string());
}

}  // namespace
}  // namespace kelu::office
