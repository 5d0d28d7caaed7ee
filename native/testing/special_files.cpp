#include "testing/special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kelu::test_support {

SpecialFiles::SpecialFiles(const TempDir& dir) {
  const std::string fifo = dir.file("fifo");
  if (::mkfifo(fifo.c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
  fifo_reader_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  paths_.push_back(fifo);

  const std::string socket_path = dir.file("socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socket_path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path");
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0 || ::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address))
    throw std::runtime_error("socket");
  ::close(socket_fd);  // the node stays
  paths_.push_back(socket_path);

  const std::string link = dir.file("link-to-fifo");
  if (::symlink(fifo.c_str(), link.c_str()) != 0) throw std::runtime_error("symlink");
  paths_.push_back(link);

  const std::string device = dir.file("null-device");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) paths_.push_back(device);
}

SpecialFiles::~SpecialFiles() {
  if (fifo_reader_ >= 0) ::close(fifo_reader_);
}

mode_t kind_at(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & S_IFMT;
}

}  // namespace kelu::test_support
