#include "media/sound_player.h"

#include "platform/forms/media_device.h"

namespace zor {

void PlayCue(MediaDevice& device, const std::string& program_folder, const std::string& name) {
    // Built in one kept buffer: a cue in a frame tick allocates nothing. One thread only.
    static std::string path;
    path = program_folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    device.set_Command("Close");
    device.set_FileName(path);
    device.set_Command("Open");
    device.set_Command("Prev");
    device.set_Command("Play");
}

}  // namespace zor
