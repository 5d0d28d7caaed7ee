#include "store/json_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "testing/special_files.h"
#include "testing/temp_dir.h"

namespace kelu::store {
namespace {

namespace fs = std::filesystem;

std::string content_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WriteJsonFile, WritesThePrettyFormIntoAFolderItCreates) {
  test_support::TempDir folder;
  fs::path file = folder.path() / "ca.tarvine.text" / "sub" / "preferences.json";
  json::Json prefs = *json::parse(R"({"theme":"dark","Font":"Noto Sans","recent":[],"zoom":1.1})");
  EXPECT_TRUE(write_json_file(file, prefs).ok());
  EXPECT_EQ(content_of(file),
            "{\n  \"Font\": \"Noto Sans\",\n  \"recent\": [],\n  \"theme\": \"dark\",\n"
            "  \"zoom\": 1.1\n}");
  struct stat info {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);  // a folder the program makes in its data folder

  // Replacing leaves no temporary file behind.
  EXPECT_TRUE(write_json_file(file, json::Json::array({"/a", "/é"})).ok());
  EXPECT_EQ(content_of(file), "[\n  \"/a\",\n  \"/é\"\n]");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

TEST(WriteJsonFile, TellsTheTwoFailures) {
  test_support::TempDir folder;
  // A file stands where the folder should be: the system's text alone.
  std::ofstream(folder.path() / "blocker") << "x";
  base::Status no_folder =
      write_json_file(folder.path() / "blocker" / "recent.json", json::Json::array());
  ASSERT_FALSE(no_folder.ok());
  EXPECT_EQ(no_folder.error, "File exists");
  // The file cannot be replaced: the path, " : " and the reason.
  fs::path folder_in_the_way = folder.path() / "recent.json";
  fs::create_directory(folder_in_the_way);
  EXPECT_EQ(write_json_file(folder_in_the_way, json::Json::array()).error,
            folder_in_the_way.string() + " : c'est un dossier");
}

TEST(WriteJsonFile, ADocumentThatLinksToADeviceFifoOrSocketIsRefused) {
  test_support::TempDir folder;
  kelu::test_support::SpecialFiles special(folder);
  for (const std::string& target : special.paths()) {
    fs::path link = folder.path() / "preferences.json";
    fs::remove(link);
    fs::create_symlink(target, link);
    const mode_t kind = kelu::test_support::kind_at(target);
    EXPECT_EQ(write_json_file(link, json::Json::object()).error,
              link.string() + " : ce n'est pas un fichier ordinaire");
    EXPECT_EQ(kelu::test_support::kind_at(target), kind) << target;
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

}  // namespace
}  // namespace kelu::store
