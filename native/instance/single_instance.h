#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/expected.h"
#include "instance/connection_loop.h"

namespace kelu::instance {

// The listener thread's body: serves connections forever.
[[noreturn]] void instance_listener(ConnectionLoop loop);

// Becomes the instance that later launches reach: listens on 127.0.0.1, writes the endpoint
// into "instance.json" of the data folder (created private first) and starts the listener
// thread, which hands each launch of this user to take. The port listened on, or the error
// text of the first step that failed (nothing is then listening).
base::Expected<std::uint16_t> start_instance_listener(const std::filesystem::path& data_dir,
                                                      LaunchTaker take);

}  // namespace kelu::instance
