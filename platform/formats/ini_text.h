// The settings file's text: sections and key=value lines, escaped so that any value reads back
// exactly as written while the file stays readable and editable by hand.
#pragma once

#include <map>
#include <string>

namespace zor {

using IniSections = std::map<std::string, std::map<std::string, std::string>>;

// False with the reason (and line) when the text is not a well-formed settings file.
bool ini_parse(const std::string& bytes, IniSections& out, std::string& why);
std::string ini_serialize(const IniSections& sections);
// "ZOR" -> "ZOR.ini"; a name that is not a plain file name is percent-encoded, so no name
// reaches outside the folder and distinct names never share a file.
std::string ini_file_name_for(const std::string& application);

}  // namespace zor
