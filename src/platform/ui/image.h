// A rectangle filled with a colour, or with a sprite (an image file below assets/) tinted by it.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
  public:
    /// Path of the sprite's image below assets/ ("ui/hand_press.png"); empty for a plain fill.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_ = std::move(path); }

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("sprite", sprite_);
    }

  private:
    std::string sprite_;
};

}  // namespace platform
