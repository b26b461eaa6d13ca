// A tiny playable scene built in code: a pick-up spawner on a schedule, pick-ups that pay into
// the coin balance, and a timed sequence that slows time down and back.

#include "demo_scene.h"

#include <string>

#include "progress/progress_keys.h"

namespace hw {

namespace {

/// A coin pick-up: pays 100 coins into the balance half a second after it appears, then goes.
class DemoCoin final : public Script {
public:
    int value = 100;

    void start() { invoke(&DemoCoin::collect, 0.5f); }
    void collect() {
        progress::add_coins(world().prefs(), value);
        world().log().info("picked up " + game_object().name() + ": balance " +
                           std::to_string(progress::coins(world().prefs())));
        world().destroy(game_object());
    }

    template <class V>
    void fields(V& v) {
        v("value", value);
    }
};

/// Spawns a copy of its template every `period` seconds of game time.
class DemoSpawner final : public Script {
public:
    ObjectRef coin;
    float period = 1.0f;
    int spawned = 0;

    void start() { invoke_repeating(&DemoSpawner::spawn, 0.0f, period); }
    void spawn() {
        ++spawned;
        GameObject& copy = world().instantiate(coin, Vector3{static_cast<float>(spawned), 0.0f, 0.0f},
                                               Quaternion::kIdentity);
        copy.set_name("Coin " + std::to_string(spawned));
    }

    template <class V>
    void fields(V& v) {
        v("coin", coin);
        v("period", period);
    }
};

/// Slows the game to a twentieth after two seconds and back to normal speed a second later.
class DemoSlowMotion final : public Script {
public:
    void start() { start_sequence(run()); }
    Sequence run() {
        co_await wait_seconds(2.0f);
        world().set_time_scale(0.05f);
        world().log().info("slow motion");
        co_await wait_seconds(0.05f);
        world().set_time_scale(1.0f);
        world().log().info("normal speed");
    }
};

}  // namespace

void register_demo_scene(World& world) {
    world.scripts().add<DemoCoin>("DemoCoin");
    world.scripts().add<DemoSpawner>("DemoSpawner");
    world.scripts().add<DemoSlowMotion>("DemoSlowMotion");
    world.add_code_scene("demo", [](World& w) {
        GameObject* coin = w.find_template("Coin");
        if (!coin) {
            coin = &w.create_template("Coin");
            coin->set_tag("coin");
            coin->add_script<DemoCoin>();
        }
        GameObject& spawner = w.create_object("Spawner");
        spawner.add_script<DemoSpawner>().coin = coin;
        w.create_object("Director").add_script<DemoSlowMotion>();
        w.log().info("demo scene loaded");
    });
}

}  // namespace hw
