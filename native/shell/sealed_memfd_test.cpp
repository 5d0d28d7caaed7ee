#include "shell/sealed_memfd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(sealed_contents(fd), bytes);
    EXPECT_EQ(::write(fd, "y", 1), -1);
    EXPECT_NE(::ftruncate(fd, static_cast<off_t>(bytes.size() + 1)), 0);
    EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    ::close(fd);
  }
}

TEST(SealedMemfd, AnyOtherDescriptorIsNotReadAtAll) {
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  EXPECT_EQ(sealed_size(sockets[0]), std::nullopt);
  // A memory file still open to writing could change under its reader.
  const int open_file = memfd_create("open", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  EXPECT_EQ(sealed_size(open_file), std::nullopt);
  EXPECT_EQ(sealed_contents(open_file), std::nullopt);
  EXPECT_EQ(sealed_size(-1), std::nullopt);
  for (int fd : {sockets[0], sockets[1], open_file}) ::close(fd);
}

}  // namespace
}  // namespace kelu::shell
