#include "media/sound_player.h"

#include "platform/media_device.h"
#include "platform/paths.h"

namespace zor {

void PlayCue(MediaDevice& device, const std::string& program_folder, const std::string& name) {
    device.set_Command("Close");
    device.set_FileName(join_path(program_folder, name));
    device.set_Command("Open");
    device.set_Command("Prev");
    device.set_Command("Play");
}

}  // namespace zor
