// What SDL does not let a program set on ALSA, reached directly.
#pragma once

namespace zor {

// Guards stderr against ALSA's own lines while the device opens: without a sound card ALSA
// prints eight of them before SDL gives up, and the one line this program prints says it all.
// Nothing happens where ALSA is not in the process or SDL is told to use another driver.
class QuietAlsaWhileOpening {
public:
    QuietAlsaWhileOpening();
    ~QuietAlsaWhileOpening();  // ALSA's own printer again
    QuietAlsaWhileOpening(const QuietAlsaWhileOpening&) = delete;
    QuietAlsaWhileOpening& operator=(const QuietAlsaWhileOpening&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* library_ = nullptr;
    SetHandler set_ = nullptr;
};

}  // namespace zor
