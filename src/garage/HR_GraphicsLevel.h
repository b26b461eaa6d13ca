#pragma once
// A graphics-quality button: selects its quality level and is highlighted while that level is in force.

#include <array>
#include <string_view>
#include <utility>

#include "platform/enum_names.h"
#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// The quality level a button stands for; the number is the engine's quality level index.
enum class graphicsLevel {
    Low = 0,
    Medium = 1,
    High = 2,
    veryHigh = 3,
};

template <>
struct EnumNames<graphicsLevel> {
    static constexpr std::array<std::pair<graphicsLevel, std::string_view>, 4> values{
        {{graphicsLevel::Low, "Low"},
         {graphicsLevel::Medium, "Medium"},
         {graphicsLevel::High, "High"},
         {graphicsLevel::veryHigh, "veryHigh"}}};
};

/// Clicking puts the button's quality level in force (costly changes included); a check 1 s after
/// the scene starts and every 3 s after gives the button its own colour back and highlights it
/// while its level is in force. Levels 0 to 2 are highlighted, a veryHigh button never.
class HR_GraphicsLevel final : public Script {
public:
    graphicsLevel _graphicsLevel = graphicsLevel::Low;  ///< the quality level this button selects
    Ref<Button> button;                                 ///< the button on this object, found on creation
    Color defButtonColor;                               ///< the button face's colour as authored

    /// Colour of the button of the quality level in force.
    static constexpr Color kHighlight{0.667f, 1.0f, 0.0f, 1.0f};

    /// Finds the button on this object and keeps its face's colour.
    void awake();
    /// Schedules Graphicchek.
    void start();
    /// Puts the button's level in force when it is 0 to 3; bound to the button's click.
    void OnClick();
    /// Restores the face's colour and highlights it when this button's level is in force.
    void Graphicchek();

    /// The operation the button's click binds to.
    template <class O>
    static void operations(O& o) {
        o("OnClick", &HR_GraphicsLevel::OnClick);
    }

    template <class V>
    void fields(V& v) {
        v("_graphicsLevel", _graphicsLevel);
        v("button", button);
        v("defButtonColor", defButtonColor);
    }

private:
    Image& face() const;
};

}  // namespace hw
