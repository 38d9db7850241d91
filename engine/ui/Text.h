#pragma once

#include "engine/ui/BoxAlignment.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace lumora {

// UTF-8 text drawn inside the rectangle, wrapped to its width and placed by `alignment`.
// `font` is a font file path; empty uses the UI's default font. A singleLine text never wraps:
// it is clipped to its rectangle and, when wider, scrolled so that its caret stays inside.
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 32;
    BoxAlignment alignment = BoxAlignment::TopLeft;
    bool singleLine = false;
    // A text field's insertion point: a byte offset into `text` where a caret is drawn; -1 for none.
    int caret = -1;

    GraphicKind kind() const override { return GraphicKind::Text; }
    // For scene-bound events: a button or a drop can write a line of text.
    void setText(std::string value) { text = std::move(value); }

    static void describe(TypeTable<Text>& t) {
        describeGraphic(t);
        t.field("text", &Text::text)
            .field("font", &Text::font)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("singleLine", &Text::singleLine)
            .call("setText", &Text::setText);
    }
};

} // namespace lumora
