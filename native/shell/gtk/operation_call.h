#pragma once

#include "shell/operation_args.h"
#include "shell/shell.h"

namespace kelu::shell::gtk {

struct PageWindow;

// What one shell operation works with: the calling window, its arguments, its answer.
struct OperationCall {
  PageWindow& caller;
  OperationArgs args;
  const Responder& responder;

  // Once the operation has read its arguments: rejects with the refusal when one did not fit,
  // and then answers true.
  bool refused() const {
    if (!args.failed()) return false;
    responder.reject(Json(args.error()));
    return true;
  }
};

}  // namespace kelu::shell::gtk
