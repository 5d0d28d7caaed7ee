#pragma once

#include <chrono>
#include <filesystem>

#include "instance/launch.h"

namespace kelu::instance {

inline constexpr std::chrono::milliseconds connect_time_limit{400};
inline constexpr std::chrono::milliseconds answer_time_limit{3000};

// Gives the launch to the instance that "instance.json" names. True only when that instance
// answered "ok"; every failure is silent and means this launch must run on its own.
bool hand_over(const std::filesystem::path& data_dir, const Launch& launch);

}  // namespace kelu::instance
