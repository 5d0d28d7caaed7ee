#pragma once

#include <string>

namespace kelu::shell {

// Whether the folder of the machine's rendering devices ("/dev/dri") holds a render node
// ("renderD128", ...): a GPU that web pages can be drawn with. Without one, OpenGL is done in
// software on the processor.
bool has_render_node(const std::string& dri_folder = "/dev/dri");

}  // namespace kelu::shell
