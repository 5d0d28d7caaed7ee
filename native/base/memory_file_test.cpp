/*
 * Fills memory files from temporary files, changes one through its mapping, and seals them. The
 * checks compare the text with what was read or edited, and the file behind it by its size and
 * seals.
 */
#include "base/memory_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kelu::base {
namespace {

// A real file holding bytes, its position at the start.
struct SourceFile {
  explicit SourceFile(const std::string& bytes) : file(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The code under test reads through the descriptor, past stdio's buffer, so the bytes must be
    // in the file first.
    std::fflush(file);
    std::rewind(file);
  }
  ~SourceFile() { std::fclose(file); }
  int fd() const { return fileno(file); }
  std::FILE* file;
};

std::size_t size_of(int fd) {
  struct stat st {};
  EXPECT_EQ(::fstat(fd, &st), 0);
  return static_cast<std::size_t>(st.st_size);
}

TEST(MemoryFileText, HoldsWhatWasReadChangedInPlaceThenSealed) {
  const std::string bytes = std::string(100000, 'a') + "\r\nfin";
  SourceFile source(bytes);
  // One byte short of the source's 100005, so the final n stays unread and the position stops
  // before it.
  std::optional<MemoryFileText> file = MemoryFileText::read_from(source.fd(), bytes.size() - 1);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->size(), bytes.size() - 1);
  EXPECT_EQ(::lseek(source.fd(), 0, SEEK_CUR), static_cast<off_t>(bytes.size() - 1));
  EXPECT_EQ(std::string(file->data(), file->size()), bytes.substr(0, bytes.size() - 1));
  file->data()[0] = 'b';
  ASSERT_TRUE(file->append("N!"));
  // Appending two bytes to 100004 gives 100006; dropping the last leaves 100005, ending in N.
  file->shrink(file->size() - 1);
  // Sealing unmaps the writable view, so pointers from data() end here.
  std::optional<SharedText> text = std::move(*file).seal();
  ASSERT_TRUE(text);
  const std::string want = "b" + bytes.substr(1, bytes.size() - 2) + "N";
  EXPECT_EQ(text->view(), want);
  ASSERT_GE(text->memory_file(), 0);
  EXPECT_TRUE(is_sealed_memory_file(text->memory_file()));
  // shrink only lowers the recorded size; it is seal that truncates the file to it.
  EXPECT_EQ(size_of(text->memory_file()), want.size());
  EXPECT_EQ(::write(text->memory_file(), "x", 1), -1);  // sealed: no one changes it any more
}

TEST(MemoryFileText, ReadsWhatTheFileHoldsWhenItIsShorterOrEmpty) {
  // With the empty source nothing is mapped, yet the memory file is still made and sealed.
  for (const std::string bytes : {"", "court"}) {
    SourceFile source(bytes);
    std::optional<MemoryFileText> file = MemoryFileText::read_from(source.fd(), 1000);
    ASSERT_TRUE(file);
    std::optional<SharedText> text = std::move(*file).seal();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->view(), bytes);
    EXPECT_EQ(size_of(text->memory_file()), bytes.size());
    EXPECT_TRUE(is_sealed_memory_file(text->memory_file()));
  }
}

}  // namespace
}  // namespace kelu::base
