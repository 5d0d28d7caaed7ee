#pragma once

// The fallback of atomic_write when no temporary file can be made beside the target.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "textio/atomic.h"
#include "textio/io_error.h"

namespace kelu::textio {

// Writes the target's content in place. An existing target (`state` set) keeps its old content
// in a private copy in the system's folder for temporary files (TMPDIR, else /tmp), or in
// memory when no copy can be made there, until the new content is written and flushed; when
// the write fails part-way the old content is put back. When the old content cannot be kept
// at all (no memory for it, or it cannot be read), the target is not touched and that failure
// is returned. `written`, when given, receives the written file's state from its descriptor.
base::Expected<void, IoError> write_in_place(const std::string& target, const struct stat* state,
                                             const ContentWriter& write_content, FileStat* written);

}  // namespace kelu::textio
