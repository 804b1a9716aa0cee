// The page's host: the game on the desktop's SDL drawing, fonts and audio, driven by the
// browser, which calls the core step once per animation frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/formats/language.h"

namespace zor {

class Application;
class SettingsStore;

struct PageOptions {
    std::string program_folder;  // where the media files lie in the page's file system
    // Every arena seeds its random source with this (the page's ?seed=N), so a match can be
    // played again; none: the time.
    std::optional<uint64_t> seed;
    // Saves the game's settings again over another tab's file (the page's storage).
    std::function<void(SettingsStore&)> merge_stored;
    // Where the settings are kept, in the player's words and language, for the help.
    std::function<std::string(Language)> store_place;
};

// The page address's ?seed=N (a whole number), if it has one.
std::optional<uint64_t> seed_in_page_address();

// Opens the first screen and returns at once (0), or 1 after one line on stderr when the page
// cannot show the game. When the game ends the page hears of it (its zorEnded).
int start_page(Application& app, const PageOptions& options);

}  // namespace zor
