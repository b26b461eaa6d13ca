#pragma once
// Operations for scene controls that resume or stop game time.

#include "platform/script.h"

namespace hw {

/// Two operations the scene author binds to controls or scene events; the time scale they set
/// stays until another script sets it again.
class timone final : public Script {
public:
    /// Sets the time scale to 1 (normal speed).
    void timeone();
    /// Sets the time scale to 0 (game time stops).
    void timezero();

    /// The class has no fields for scene files.
    /// The operations controls bind to.
    template <class O>
    static void operations(O& o) {
        o("timeone", &timone::timeone);
        o("timezero", &timone::timezero);
    }

    template <class V>
    void fields(V&) {}
};

}  // namespace hw
