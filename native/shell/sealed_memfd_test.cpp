#include "shell/sealed_memfd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu::shell {
namespace {

TEST(SealedMemfd, HoldsTheBytesAndCannotChange) {
  for (const std::string& bytes : {std::string(), std::string("a\0b\xC3\xA9", 5),
                                   std::string(300000, 'x'), std::string((8 << 20) + 5, 'y')}) {
    const int fd = sealed_memfd(bytes);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(sealed_size(fd), bytes.size());
    std::string read(bytes.size(), '\0');
    ASSERT_TRUE(read_sealed(fd, read.data(), read.size()));
    EXPECT_EQ(read, bytes);
    std::optional<base::SharedText> mapped = map_sealed(fd);
    ASSERT_TRUE(mapped);
    EXPECT_EQ(::write(fd, "y", 1), -1);
    EXPECT_NE(::ftruncate(fd, static_cast<off_t>(bytes.size() + 1)), 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ::close(fd);
    // The mapping, and every copy of it, outlives the descriptor.
    const base::SharedText copy = *mapped;
    mapped.reset();
    EXPECT_EQ(copy.view(), bytes);
  }
}

std::vector<std::uint16_t> units_of(std::u16string_view text) {
  return {text.begin(), text.end()};
}

std::string utf8_through_memfd(const std::vector<std::uint16_t>& units) {
  std::size_t size = 0;
  const int fd = sealed_utf8_memfd(units.data(), units.size(), &size);
  if (fd < 0) return "refused";
  EXPECT_EQ(sealed_size(fd), size);
  std::optional<base::SharedText> contents = map_sealed(fd);
  ::close(fd);
  return contents ? std::string(contents->view()) : "unreadable";
}

TEST(SealedMemfd, HoldsTheUtf8OfUtf16TextAndRefusesLoneSurrogates) {
  const struct {
    std::u16string_view text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"abcdefgh", "abcdefgh"},
      {std::u16string_view(u"a\0b", 3), std::string("a\0b", 3)},
      {u"déjà « vu », œ", "d\xC3\xA9j\xC3\xA0 \xC2\xAB vu \xC2\xBB, \xC5\x93"},
      {u"\uFEFF€\u0800\uFFFF", "\xEF\xBB\xBF\xE2\x82\xAC\xE0\xA0\x80\xEF\xBF\xBF"},
      {u"😀𝄞", "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_through_memfd(units_of(c.text)), c.utf8);
  const std::vector<std::uint16_t> lone[] = {
      {'a', 'b', 'c', 0xD800}, {0xDC00, 'a', 'b', 'c'}, {'a', 0xD800, 'b'}, {0xDBFF, 0xDBFF}};
  for (const auto& units : lone) EXPECT_EQ(utf8_through_memfd(units), "refused");

  // Past the converter's pieces, with a pair across each piece's end; a lone surrogate in the
  // first piece or the last.
  constexpr std::size_t piece = kUtf8PieceUnits;
  std::u16string long_text(3 * piece + 5, u'x');
  std::string long_utf8(3 * piece + 5, 'x');
  for (std::size_t at : {piece - 1, 2 * piece - 1}) long_text.replace(at, 2, u"😀");
  for (std::size_t at : {2 * piece - 1, piece - 1}) long_utf8.replace(at, 2, "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_through_memfd(units_of(long_text)), long_utf8);
  for (std::size_t at : {std::size_t{10}, long_text.size() - 1}) {
    std::u16string lone_text = long_text;
    lone_text[at] = 0xD83D;
    EXPECT_EQ(utf8_through_memfd(units_of(lone_text)), "refused");
  }
}

TEST(SealedMemfd, AnyOtherDescriptorIsNotReadAtAll) {
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  EXPECT_EQ(sealed_size(sockets[0]), std::nullopt);
  // A memory file still open to writing could change under its reader.
  const int open_file = memfd_create("open", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  EXPECT_EQ(sealed_size(open_file), std::nullopt);
  EXPECT_FALSE(map_sealed(open_file));
  EXPECT_EQ(sealed_size(-1), std::nullopt);
  for (int fd : {sockets[0], sockets[1], open_file}) ::close(fd);
}

}  // namespace
}  // namespace kelu::shell
