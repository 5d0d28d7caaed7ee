#pragma once

// Replacing a file's whole content so that a reader, or a crash, finds the old content or the
// new one, never a mix.

#include <functional>
#include <string_view>

#include "base/expected.h"
#include "textio/io_error.h"
#include "textio/records.h"

namespace kelu::textio {

// Writes the bytes to a new temporary file beside the target (links resolved), flushes it,
// gives it the target's mode and owner, renames it over the target and flushes the folder.
// When no temporary file can be made there, writes the target in place, its old content kept
// aside until the new one is safely written. A target that exists and is neither a regular file
// nor a folder (a device, FIFO or socket) is refused and left as it is; the failure, if any, is
// told. `written`, when given, receives the written file's state taken from its own
// descriptor once the content is on the disk: what the path names after the rename may
// already be another program's write, which must show as a change later.
base::Expected<void, IoError> atomic_write(std::string_view path, std::string_view bytes,
                                           FileStat* written = nullptr);

// Writes a file's whole new content to the open descriptor: 0 or an errno.
using ContentWriter = std::function<int(int fd)>;
// The same replacement for content produced while it is written, so that a big converted
// text never needs a second buffer of its full size.
base::Expected<void, IoError> atomic_write(std::string_view path,
                                           const ContentWriter& write_content,
                                           FileStat* written = nullptr);

// Replaces the file at the path itself with a new one that only its owner may read (0600),
// written beside it and renamed over it: a reader never sees half of it, and a symbolic link
// there is replaced, never followed. Refused like atomic_write when the path leads to a folder
// or to a node that is not a regular file. For small records that need no flush to the disk
// and no in-place fallback.
base::Expected<void, IoError> replace_private_file(std::string_view path, std::string_view bytes);

}  // namespace kelu::textio
