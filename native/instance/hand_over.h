#pragma once

#include <chrono>
#include <filesystem>

#include "instance/launch.h"
#include "instance/peer_owner.h"

namespace kelu::instance {

inline constexpr std::chrono::milliseconds connect_time_limit{400};
inline constexpr std::chrono::milliseconds answer_time_limit{3000};

// Gives the launch to the instance that "instance.json" names. True only when that instance
// answered "ok"; every failure is silent and means this launch must run on its own. A port
// where another user listens (one who took it after our instance ended) counts as no instance:
// the token and the paths are never written to it.
bool hand_over(const std::filesystem::path& data_dir, const Launch& launch);

// The same, with the check of the listening end given.
bool hand_over(const std::filesystem::path& data_dir, const Launch& launch,
               const PeerCheck& listener_is_ours);

}  // namespace kelu::instance
