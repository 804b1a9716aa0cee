/*
 * Passes a form's media commands, given as text, on to one channel of the host's media engine,
 * which must be set before a device is built.
 */
#include "platform/forms/media_device.h"

#include "platform/forms/form.h"
#include "platform/forms/host.h"

namespace zor {

MediaDevice::MediaDevice(Form& owner, std::string name)
    : name_(std::move(name)), channel_(owner.host().services().media->open_channel(name_)) {
    owner.add(this);
}

MediaDevice::~MediaDevice() = default;

void MediaDevice::set_Command(const std::string& command) {
    // The file name is read only on "Open"; setting another one later does not touch the channel
    // until then.
    if (command == "Open")
        channel_->open(file_name_);
    else if (command == "Close")
        channel_->close();
    else if (command == "Prev")
        channel_->rewind();
    else if (command == "Play")
        channel_->play();
    else if (command == "Stop")
        channel_->stop();
}

int MediaDevice::Mode() const {
    return channel_->mode();
}

}  // namespace zor
