#pragma once

// Real files in a private temporary folder for the text layer's tests.

#include <string>

#include "testing/temp_dir.h"

namespace kelu::textio::testing {

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

bool exists(const std::string& path);
// Names in a folder (without "." and ".."), sorted.
std::string list_folder(const std::string& path);

}  // namespace kelu::textio::testing
