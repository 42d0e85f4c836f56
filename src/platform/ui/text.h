// A text label: a string drawn inside its rect transform with a font size, colour and alignment.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Height of a line in canvas units.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", text_);
        v("fontSize", fontSize_);
        v("alignment", alignment_);
    }

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

}  // namespace platform
