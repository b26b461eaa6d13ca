/*
 * Switches a police pursuit on and off and stores that state in the preferences, so a scene start
 * can restore it. The trigger and the stored flag lead to the same display step, which finishes
 * with the sirens. Ending the pursuit reverses the display and clears the flag.
 */
#include "levels/mojrem.h"

#include "levels/player_tag.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

/// Seconds between the sirens of neighbouring police cars, so that they do not wail in step.
constexpr float kSirenOffset = 0.7f;

}  // namespace

void mojrem::start() {
    if (progress::int_flag(world().prefs(), progress::kWantedKey)) {
        show_pursuit();
        return;
    }
    // `notfalse` is not touched on this path.
    not_->set_active(false);
    poliss->set_active(false);
    stars->set_active(false);
}

void mojrem::on_trigger_enter(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    progress::set_int_flag(world().prefs(), progress::kWantedKey, true);
    show_pursuit();
}

void mojrem::mojremazad() {
    not_->set_active(false);
    poliss->set_active(false);
    stars->set_active(false);
    notfalse->set_active(true);
    progress::set_int_flag(world().prefs(), progress::kWantedKey, false);
}

void mojrem::show_pursuit() {
    not_->set_active(true);
    poliss->set_active(true);
    stars->set_active(true);
    notfalse->set_active(false);
    // Must come after `poliss` is switched on, because cars inactive in the hierarchy are not
    // played.
    sound_sirens();
}

void mojrem::sound_sirens() {
    Audio* audio = world().service<Audio>();
    std::shared_ptr<const AudioClip> siren = audio ? audio->clip("siren") : nullptr;
    if (!siren) return;
    float offset = 0.0f;
    for (GameObject* car : poliss->children()) {
        AudioSource* source = car->get_component<AudioSource>();
        if (!source) {
            source = &car->add_component<AudioSource>();
            source->set_clip(siren);
            source->set_loop(true);
            source->set_bus(AudioBus::kEffects);
            source->set_spatial(true);
            source->set_distances(10.0f, 300.0f);
            source->set_volume(0.55f);
            source->set_play_on_awake(true);
        }
        // A siren already sounding is left alone, so entering the trigger again does not restart
        // it.
        if (car->active_in_hierarchy() && !source->is_playing()) {
            source->play();
            source->set_time(offset);
        }
        // Grows for skipped cars too, so the third child's offset is 1.4 s whatever the first two
        // did.
        offset += kSirenOffset;
    }
}

}  // namespace hw
