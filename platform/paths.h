// Where the program's own files are.
#pragma once

#include <string>

namespace zor {

// The folder that holds the running executable, without a trailing separator.
std::string executable_folder();

// The folder that holds the media files: the executable's folder when they lie there (a build
// tree), else the installed data folder.
std::string data_folder();

// folder + separator + name.
std::string join_path(const std::string& folder, const std::string& name);

bool file_exists(const std::string& path);

}  // namespace zor
