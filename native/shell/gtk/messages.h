#pragma once

// The user messages between the program and its web process extension. No toolkit header here:
// both sides include it.

namespace kelu::shell::gtk {

// Program → web process: the text of one answer, as a sealed memory file. Parameters (tt): the
// delivery's number and the text's size in bytes.
inline constexpr const char* kTextMessage = "kelu:text";

// Web process → program: a string the page sends apart, as a sealed memory file. Parameters
// (t): the upload's number, which the page's next request names.
inline constexpr const char* kUploadMessage = "kelu:upload";

}  // namespace kelu::shell::gtk
