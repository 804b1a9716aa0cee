/*
 * Hands out animation frames by slot number, copying the picture references from art() on the
 * first lookup and again on the first one after unload().
 */
#include "media/sprite_bank.h"

#include <stdexcept>
#include <string>

#include "media/art.h"

namespace zor {

void SpriteBank::ensure_loaded() {
    if (loaded_) return;
    // The slots share the pictures decoded at start-up: no image work here.
    kao_ = art().kao;
    tam_ = art().tam;
    loaded_ = true;
}

const PictureRef& SpriteBank::kao(int n) {
    // Checked before loading, so a bad number throws and leaves an absent bank absent.
    if (n < 0 || n >= static_cast<int>(kao_.size()))
        throw std::out_of_range("kao(" + std::to_string(n) + ")");
    ensure_loaded();
    return kao_[static_cast<size_t>(n)];
}

const PictureRef& SpriteBank::tam(int n) {
    if (n < 0 || n >= static_cast<int>(tam_.size()))
        throw std::out_of_range("tam(" + std::to_string(n) + ")");
    ensure_loaded();
    return tam_[static_cast<size_t>(n)];
}

void SpriteBank::unload() {
    kao_ = {};
    tam_ = {};
    loaded_ = false;
}

}  // namespace zor
