#pragma once
// The loading screen's animated header: rectangles sized to the header text and a sweeping loader.

#include <string>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

/// Sizes the rectangle of "textObj" and `target2`'s rectangle to 11 units per UTF-16 unit of
/// `headerText` (height `height`), and sweeps its own object from `target2` to `target1` at
/// `speed` units per second, jumping back to `target2` on arrival. Lives with the loading scene.
class moveAnimation final : public Script {
public:
    float width = 110.0f;            ///< starting width of both rectangles
    float height = 43.0f;            ///< height of both rectangles
    Ref<Text> headerText;            ///< the label whose text sets the widths
    std::string myText;              ///< copy of headerText's text, refreshed every frame
    ObjectRef textObject;            ///< the object named "textObj", found at scene start
    Ref<RectTransform> rTransform;   ///< textObject's rectangle
    Ref<RectTransform> rTransform2;  ///< target2's rectangle (unset when it has none)
    ObjectRef target1;               ///< end point of each sweep
    ObjectRef target2;               ///< start point of each sweep
    float speed = 200.0f;            ///< sweep speed, position units per second

    /// Scene start: finds "textObj", takes both rectangles and gives them (width, height).
    void start();
    /// Every frame: resizes both rectangles to the header, moves the loader one step.
    void update();

    /// Lists the public fields for scene files, in declared order.
    template <class V>
    void fields(V& v) {
        v("width", width);
        v("height", height);
        v("headerText", headerText);
        v("myText", myText);
        v("textObject", textObject);
        v("rTransform", rTransform);
        v("rTransform2", rTransform2);
        v("target1", target1);
        v("target2", target2);
        v("speed", speed);
    }
};

}  // namespace hw
