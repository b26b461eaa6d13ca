#pragma once
// The running score of one level scene.

#include "platform/script.h"

namespace hw {

/// Holds the coins the scene's finish triggers have paid so far. Reset to 0 when the scene starts
/// and never stored by itself: the finish triggers add to it and pay the running total into the
/// stored balance. Lives as long as its scene.
class GameController final : public Script {
public:
    int AllScore = 0;  ///< coins paid by finishes in this scene so far

    /// Scene start: the running score begins at 0.
    void start();
    /// Adds `newScoreValue` coins to the running score (saturating at the int limits). Called by
    /// the finish triggers and by buttons.
    void AddScore(int newScoreValue);
    /// The running score.
    int GetScore() const { return AllScore; }

    /// The operations offered to controls and other scripts (a control drops GetScore's result).
    template <class O>
    static void operations(O& o) {
        o("AddScore", &GameController::AddScore);
        o("GetScore", &GameController::GetScore);
    }

    template <class V>
    void fields(V& v) {
        v("AllScore", AllScore);
    }
};

}  // namespace hw
