// A small north-up map of the ground around the player's car.

#include "drive/Minimap.h"

#include <cmath>
#include <string>

#include "drive/course_triggers.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace hw {

namespace {

// Redraws the map from scratch at a fixed interval, turning world offsets from the car into
// positions on the panel. Each pass takes dots from a pool in order, for roads, triggers, enemies
// and then the car, creating objects only when the pool runs out, and finally switches off those
// left over. The tagged objects are cached between passes and searched for again when the world's
// hierarchy stamp changes. Positions and active states are read anew on each pass.
constexpr Color kRoad{0.55f, 0.55f, 0.6f, 0.9f};
constexpr Color kTrigger{0.3f, 0.95f, 1.0f, 1.0f};
constexpr Color kEnemy{1.0f, 0.3f, 0.25f, 1.0f};
constexpr Color kPolice{0.35f, 0.5f, 1.0f, 1.0f};
constexpr Color kCar{1.0f, 1.0f, 1.0f, 1.0f};

// Walks parents before children. An object about to be removed is skipped with everything below
// it, while inactive ones are kept, so the caller has to test for activity.
void collect_tagged(const GameObject& object, std::vector<const GameObject*>& out) {
    if (object.removal_pending()) return;
    if (object.compare_tag("enemy")) out.push_back(&object);
    for (const GameObject* child : object.children())
        if (child) collect_tagged(*child, out);
}

}  // namespace

void Minimap::start() {
    // The shorter side sets the scale, so the square map fits a panel that is not square. Without
    // a RectTransform half_ keeps its default.
    if (const RectTransform* rect = game_object().get_component<RectTransform>())
        half_ = 0.5f * std::fmin(rect->size().x, rect->size().y);
    // Starting with a full period makes the first update draw at once.
    since_ = period;
}

void Minimap::update() {
    since_ += world().unscaled_delta_time();
    if (since_ < period) return;
    // Set to zero rather than reduced by one period, so a long frame leads to one redraw and not a
    // burst of them.
    since_ = 0.0f;
    redraw();
}

bool Minimap::dot(float east, float north, float size, Color color) {
    // Written as a negation so that a NaN range is refused along with zero and negative ones,
    // before the division.
    if (!(range > 0.0f)) return false;
    // With half_ 100 and range 160, a point 80 metres east lands at x = 50.
    const float x = east / range * half_;
    const float y = north / range * half_;
    // Half the dot's size is taken off the limit so that no dot sticks out over the edge: with
    // half_ 100 a dot of size 10 is dropped beyond 95.
    if (std::fabs(x) > half_ - size * 0.5f || std::fabs(y) > half_ - size * 0.5f) return false;
    if (used_ == pool_.size()) {
        GameObject& made = world().create_object("Dot " + std::to_string(pool_.size() + 1));
        made.set_parent(&game_object(), false);
        RectTransform& made_rect = made.add_component<RectTransform>();
        Image& made_image = made.add_component<Image>();
        pool_.push_back(Dot{made.ref(), Ref<RectTransform>(&made_rect), Ref<Image>(&made_image)});
    }
    const Dot& next = pool_[used_];
    GameObject* shown = next.object.get();
    if (!shown) return false;
    ++used_;
    RectTransform* rect = next.rect.get();
    Image* image = next.image.get();
    if (!rect || !image) return false;
    rect->set_size({size, size});
    rect->set_anchored_position({x, y});
    image->set_color(color);
    // Switched on last, once its size, place and colour are those of this redraw.
    if (!shown->active_self()) shown->set_active(true);
    return true;
}

const std::vector<const GameObject*>& Minimap::tagged() {
    const std::uint64_t stamp = world().hierarchy_version();
    // The cached raw pointers are used only while the hierarchy stamp is the one they were
    // collected under. A stamp of 0 never matches, so the list is then rebuilt on each call.
    if (stamp == tagged_stamp_ && stamp != 0) return tagged_;
    tagged_stamp_ = stamp;
    tagged_.clear();
    for (const GameObject* root : world().scene_roots())
        if (root) collect_tagged(*root, tagged_);
    return tagged_;
}

void Minimap::redraw() {
    used_ = 0;
    counts_ = Counts{};
    GameObject* car = driven_car(world());
    if (car) {
        const Vector3 at = car->position();
        if (const GameObject* group = roads.get()) {
            // A step of at least 1 metre keeps the loop below moving forward; with zero or a
            // negative value it would never reach the road's end.
            const float step = roadStep > 1.0f ? roadStep : 1.0f;
            for (const GameObject* road : group->children()) {
                if (!road || !road->active_in_hierarchy()) continue;
                const Vector3 along = road->forward();
                const float half = 0.5f * std::fabs(road->local_scale().z);
                const Vector3 centre = road->position();
                // The map's corner lies about 1.41 times range from the car, so 1.5 covers it, and
                // adding half the road's length keeps long roads whose centre is far off. At range
                // 160, a 100 metre road is skipped beyond 290 metres.
                if (ground_distance(centre, at) > half + range * 1.5f) continue;
                // A 100 metre road with a step of 14 gets dots at -50, -36 and so on up to 48,
                // eight in all; dot drops those off the map.
                for (float t = -half; t <= half; t += step) {
                    const Vector3 p = centre + along * t;
                    counts_.roads += dot(p.x - at.x, p.z - at.z, 5.0f, kRoad) ? 1 : 0;
                }
            }
        }
        const GameObject* next = nearest_course_object(world(), at);
        for (const GameObject* trigger : active_course(world())) {
            const Vector3 p = trigger->position();
            const float size = trigger == next ? 14.0f : 9.0f;
            counts_.triggers += dot(p.x - at.x, p.z - at.z, size, kTrigger) ? 1 : 0;
        }
        const GameObject* cops = police.get();
        for (const GameObject* enemy : tagged()) {
            if (!enemy->active_in_hierarchy()) continue;
            // Only a direct child of the police group counts as police; a tagged object deeper
            // down is drawn as an enemy.
            const bool is_police = cops && enemy->parent() == cops;
            const Vector3 p = enemy->position();
            if (dot(p.x - at.x, p.z - at.z, 8.0f, is_police ? kPolice : kEnemy))
                ++(is_police ? counts_.police : counts_.enemies);
        }
        dot(0.0f, 0.0f, 10.0f, kCar);
        // Two small dots ahead of the car's nose show which way it faces on the north-up map.
        const Vector3 nose = Vector3{car->forward().x, 0.0f, car->forward().z}.normalized();
        // The distances are fractions of range, so the two dots sit at 12 and 20 percent of the
        // way to the edge at any range: 19.2 and 32 metres for 160.
        for (const float ahead : {0.12f, 0.2f})
            dot(nose.x * range * ahead, nose.z * range * ahead, 5.0f, kCar);
    }
    // Hides dots the previous redraw used and this one did not. Without a car used_ is still 0, so
    // the whole map goes blank.
    for (std::size_t i = used_; i < pool_.size(); ++i)
        if (GameObject* spare = pool_[i].object.get(); spare && spare->active_self())
            spare->set_active(false);
}

}  // namespace hw
