#include "textio/io_error.h"

#include <cerrno>

#include "base/os_error.h"
#include "base/quote.h"

namespace kelu::textio {

IoError io_error_from_errno(int error_number) {
  IoErrorKind kind = IoErrorKind::other;
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      kind = IoErrorKind::not_found;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      kind = IoErrorKind::permission_denied;
      break;
    case EEXIST:
      kind = IoErrorKind::already_exists;
      break;
    default:
      break;
  }
  return {kind, base::os_error_text(error_number)};
}

bool has_nul(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

IoError nul_in_path_error() {
  return {IoErrorKind::other, "le chemin contient un caractère nul"};
}

IoError not_regular_file_error() {
  return {IoErrorKind::other, "ce n'est pas un fichier ordinaire"};
}

AppError io_error_info(std::string_view path, const IoError& error) {
  AppError out;
  std::string_view detail = error.text;
  switch (error.kind) {
    case IoErrorKind::not_found:
      out.code = "notfound";
      detail = "fichier introuvable";
      break;
    case IoErrorKind::permission_denied:
      out.code = "permission";
      detail = "accès refusé";
      break;
    default:
      out.code = "io";
      break;
  }
  out.message = base::guillemets(path) + " : " + std::string(detail);
  return out;
}

}  // namespace kelu::textio
