#include "instance/token.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace kelu::instance {

base::Expected<std::string> make_token() {
  unsigned char bytes[32];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return base::failure(std::system_category().message(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  token.reserve(2 * sizeof bytes);
  for (unsigned char byte : bytes) {
    token += digits[byte >> 4];
    token += digits[byte & 0x0F];
  }
  return token;
}

bool same_token(std::string_view presented, std::string_view ours) {
  // The length of our token is no secret (always 64); only the content comparison must not
  // stop early.
  if (presented.size() != ours.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < ours.size(); ++i)
    difference |= static_cast<unsigned char>(presented[i] ^ ours[i]);
  return difference == 0;
}

}  // namespace kelu::instance
