#pragma once
// Text labels of the interface: coin counters, prices, status lines.

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace hw {

/// A label showing one text (UTF-8) in a colour and a font size. Scripts set the text every time
/// a value changes; the label keeps exactly what was set.
class Text final : public Graphic {
public:
    Text() = default;
    /// A label showing `text`.
    explicit Text(std::string text) : text_(std::move(text)) {}

    /// The text shown, UTF-8.
    const std::string& text() const { return text_; }
    /// Replaces the text shown.
    void set_text(std::string text) { text_ = std::move(text); }
    /// Font size in points (14 by default).
    int font_size() const { return font_size_; }
    /// Sets the font size; a size below 1 is refused with a warning.
    void set_font_size(int points);

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    std::string text_;
    int font_size_ = 14;
};

}  // namespace hw
