// One cue on a multimedia device: the file, from the program's folder, once from its start.
#pragma once

#include <string>

namespace zor {

class MediaDevice;

void PlayCue(MediaDevice& device, const std::string& program_folder, const std::string& name);

}  // namespace zor
