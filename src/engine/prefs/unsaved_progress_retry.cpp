/*
 * Runs once at each frame end: retries unsaved keys and moves a small state machine that drives
 * the notice. `saving_` is the state: any unsaved key makes it false and puts the warning up, a
 * settled period turns it true with the "saved again" words, and a last timer removes the notice.
 * `show` builds the notice when it is gone, so callers just state the words wanted.
 */
#include "engine/prefs/unsaved_progress_retry.h"

#include <memory>
#include <string>

#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {
namespace {

/// The notice's line at the top of the screen, canvas units (the screen is 1280 x 720 of them).
constexpr Vector2 kMessageSize{1000.0f, 48.0f};
constexpr float kMessageMargin = 90.0f;
constexpr Color kStripColor{0.1f, 0.1f, 0.12f, 0.85f};
constexpr Color kWordsColor{1.0f, 0.85f, 0.3f, 1.0f};
constexpr int kNoticeFontSize = 22;

}  // namespace

void UnsavedProgressRetry::show(World& world, std::string_view words) {
    GameObject* notice = notice_.get();
    // An object already queued for removal counts as gone; writing words to it would lose them
    // when it goes.
    if (!notice || notice->removal_pending()) {
        GameObject& canvas = world.create_object(std::string(kNoticeName));
        canvas.add_component<RectTransform>();
        canvas.add_component<CanvasScaler>();
        // A dark strip across the top and the words over it, placed alike.
        for (const char* part : {"Strip", "Message"}) {
            GameObject& object = world.create_object(part);
            object.set_parent(&canvas);
            RectTransform& place = object.add_component<RectTransform>();
            place.set_anchors({0.5f, 1.0f}, {0.5f, 1.0f});
            place.set_pivot({0.5f, 1.0f});
            place.set_size(kMessageSize);
            place.set_anchored_position({0.0f, -kMessageMargin});
            if (std::string_view(part) == "Strip") {
                object.add_component<Image>().set_color(kStripColor);
            } else {
                Text& words_shown = object.add_component<Text>();
                words_shown.set_font_size(kNoticeFontSize);
                words_shown.set_color(kWordsColor);
            }
        }
        notice_ = canvas;
        notice = &canvas;
    }
    // Also runs for an existing notice, setting the text only when the words differ.
    for (Text* text : notice->get_components_in_children<Text>())
        if (text->text() != words) text->set_text(std::string(words));
}

void UnsavedProgressRetry::on_frame_end(World& world) {
    bool nothing_unsaved = world.prefs().unsaved_keys().empty();
    if (!nothing_unsaved) {
        since_try_ += world.unscaled_delta_time();
        if (since_try_ >= kRetrySeconds) {
            since_try_ = 0.0f;
            // A retry that saves everything lets this same frame count towards the settled time.
            nothing_unsaved = world.prefs().retry_unsaved();
        }
    } else {
        since_try_ = 0.0f;
    }
    if (!nothing_unsaved) {
        saving_ = false;
        // Any unsaved frame restarts the count: 1.5 s without unsaved keys, then one failure,
        // means a full 2 s again.
        settled_for_ = 0.0f;
        show(world, kNotSavedWords);
        return;
    }
    if (!saving_) {
        settled_for_ += world.unscaled_delta_time();
        if (settled_for_ < kSettledSeconds) {
            show(world, kNotSavedWords);
            return;
        }
        saving_ = true;
        saved_again_for_ = 0.0f;
        show(world, kSavedAgainWords);
        return;
    }
    GameObject* notice = notice_.get();
    // The usual exit while nothing is wrong. A notice lost while it showed the "saved again" words
    // is not rebuilt.
    if (!notice || notice->removal_pending()) return;
    saved_again_for_ += world.unscaled_delta_time();
    if (saved_again_for_ >= kSavedAgainSeconds) {
        world.destroy(*notice);
        notice_ = {};
    }
}

void install_unsaved_progress_retry(World& world) {
    world.add_service(std::make_unique<UnsavedProgressRetry>());
}

}  // namespace hw
