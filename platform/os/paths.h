// Where the program's own files are.
#pragma once

#include <filesystem>
#include <string>

namespace zor {

// The folder that holds the running executable, without a trailing separator.
std::string executable_folder();

// The folder that holds the program's data files: the executable's folder when the probe file
// lies there (a build tree), else the installed one, found relative to it (../share/zorubaton).
std::string data_folder(const std::string& probe_file);

// folder + separator + name.
std::string join_path(const std::string& folder, const std::string& name);
// Whether `name`, joined to a folder, names a file in that folder itself: no separator, no
// drive, neither "." nor "..".
bool is_plain_file_name(const std::string& name);

bool file_exists(const std::string& path);

// The program's paths are UTF-8; std::filesystem reads a narrow string in the system's code
// page, which on Windows cannot hold every user's folder name.
std::filesystem::path utf8_path(const std::string& path);
std::string path_text(const std::filesystem::path& path);

}  // namespace zor
