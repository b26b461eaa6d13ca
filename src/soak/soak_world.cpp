// One soak world: lives of random play on fresh progress stores, and the replay of a recorded life.

#include "soak/soak_world.h"

#include <exception>

#include "engine/install_services.h"
#include "engine/scene/file_scene_source.h"
#include "game/game_scripts.h"
#include "harness/command_line_parse.h"
#include "harness/playthrough.h"
#include "progress/progress_keys.h"
#include "records/record_book.h"
#include "soak/soak_player.h"
#include "soak/soak_random.h"

namespace hw {

namespace {

/// Chance that a later life starts in a scene other than the first of the build list.
constexpr double kOtherStartChance = 0.25;
/// Chance that a life plays in frames of another length than 1/60 s, and the lengths it plays in
/// then (seconds; a frame never advances time by more than 1/3 s).
constexpr double kOtherFrameChance = 0.2;
// At 0.5 s a frame is longer than the 1/3 s cap, so game time falls behind the real seconds
// played.
constexpr float kOtherFrames[] = {1.0f / 30.0f, 0.05f, 0.1f, 0.25f, 0.5f};
/// Real seconds of play between two store kills, at least and at most.
constexpr double kKillGapMin = 15.0;
// Measured in the console's played seconds, not wall-clock time, so a life that ends before 15 s
// of play sees no kill.
constexpr double kKillGapMax = 60.0;
/// Milliseconds the killed writer writes before its kill, at least and at most.
constexpr double kKillDelayMinMs = 0.2;
constexpr double kKillDelayMaxMs = 12.0;

void add_scene_files(World& world, const std::string& content_dir) {
    FileSceneOptions scene_files;
    scene_files.audio_root = content_dir;
    world.add_scene_source(
        std::make_shared<FileSceneSource>(std::make_shared<DiskContentFiles>(content_dir), scene_files));
}

// Merges scene by scene as set unions, so a button seen in two lives counts once. Indexing `into`
// creates the entry, so a scene with empty sets still shows up in the total.
void add_coverage(std::map<std::string, SceneCoverage>& into,
                  const std::map<std::string, SceneCoverage>& from) {
    for (const auto& [scene, coverage] : from) {
        SceneCoverage& target = into[scene];
        target.buttons_seen.insert(coverage.buttons_seen.begin(), coverage.buttons_seen.end());
        target.buttons_pressed.insert(coverage.buttons_pressed.begin(), coverage.buttons_pressed.end());
        target.triggers_seen.insert(coverage.triggers_seen.begin(), coverage.triggers_seen.end());
        target.triggers_reached.insert(coverage.triggers_reached.begin(), coverage.triggers_reached.end());
        target.triggers_all.insert(coverage.triggers_all.begin(), coverage.triggers_all.end());
    }
}

}  // namespace

void SoakStats::add(const SoakStats& other) {
    seconds += other.seconds;
    game_seconds += other.game_seconds;
    frames += other.frames;
    commands += other.commands;
    clicks += other.clicks;
    lives += other.lives;
    kills += other.kills;
    writes_before_kills += other.writes_before_kills;
    for (const auto& [kind, count] : other.coin_changes)
        coin_changes[kind] += count;
    for (const auto& [cause, count] : other.ledger)
        ledger[cause] += count;
    coins_booked += other.coins_booked;
    commands_failed += other.commands_failed;
    scenes.insert(other.scenes.begin(), other.scenes.end());
    add_coverage(coverage, other.coverage);
    for (const auto& [line, count] : other.allowed_lines)
        allowed_lines[line] += count;
    for (const auto& [end, count] : other.life_ends)
        life_ends[end] += count;
    // A vector rather than a set keeps the actions in the order they were first met; the search
    // drops repeats.
    for (const std::string& action : other.actions)
        if (std::find(actions.begin(), actions.end(), action) == actions.end()) actions.push_back(action);
}

// Builds the game in dependency order: the watch before the store whose observers call it, the
// store before the services, and the services and scripts before the scene loads. On failure the
// reason goes to the watch and `started_` stays false, but world, store and console exist either
// way, so the accessors still work.
SoakGame::SoakGame(const SoakSetup& setup, const SoakLife& life, const std::filesystem::path& store_folder) {
    const std::uint64_t ad_seed = life.ad_seed;
    const std::string& start_scene = life.start_scene;
    Settings settings = setup.settings;
    settings.ads.simulation.seed = ad_seed;
    world_ = std::make_unique<World>(settings.time, nullptr);
    watch_ = &install_soak_watch(*world_);
    // The store keeps a reference to the world's log, so it must not outlive the world. `store_`
    // stays valid after the move below because moving a unique_ptr does not move the object.
    auto store = std::make_unique<SoakStore>(store_folder, world_->log());
    store_ = store.get();
    store_->observe_ints([watch = watch_](std::string_view key, std::int32_t before, std::int32_t after) {
        if (key == progress::kCoinsKey) watch->on_coins_written(before, after);
        if (key.starts_with(records::kRecordPrefix) && key.ends_with(".best"))
            watch->on_best_time_written(key, before, after);
    });
    store_->observe_writes(
        [watch = watch_](std::string_view key, const PreferenceValue& before, const PreferenceValue& after) {
            watch->on_store_write(key, before, after);
        });
    // Planted before services and scene start, so writes made during setup meet the fault too.
    store_->plant(setup.plant);
    // Read while `store` still owns the object; the result is acted on after the console has been
    // built.
    const bool store_ok = store_->ok();
    const std::string store_error = store_->error();
    world_->set_prefs(std::move(store));
    world_->set_build_list(settings.build_list);
    install_services(*world_, settings);
    register_game_scripts(world_->scripts());
    add_scene_files(*world_, setup.content_dir);
    ConsoleOptions console_options;
    console_options.frame = life.frame;
    console_options.echo = false;
    console_ = std::make_unique<Console>(*world_, transcript_, console_options);
    if (!store_ok) {
        watch_->fail("start", store_error);
        return;
    }
    world_->load_scene(start_scene);
    // A zero-length step runs the scene's first frame without advancing time. This frame is part
    // of the life's frame count.
    world_->step(0.0f);
    if (world_->scene_index() < 0) {
        watch_->fail("start", "the start scene \"" + start_scene + "\" could not be loaded");
        return;
    }
    // The first frame may already have broken a rule; such a game counts as not started.
    started_ = !watch_->failure();
}

// The console refers to the world and goes first. The sinks are cleared before the world so that
// lines logged during its teardown reach none of them. `watch_` and `store_` dangle once the world
// is gone.
SoakGame::~SoakGame() {
    console_.reset();
    world_->log().clear_sinks();
    world_.reset();
}

// Each pass plays one console line, after a store kill if one is due. A game that did not start
// skips the loop but still fills in the result, so the caller gets the failure and the counts in
// the same form.
SoakLifeResult play_soak_life(const SoakSetup& setup, const SoakLife& start, const SoakLifePlan& plan,
                              std::set<std::string>& quit_buttons, const SoakRecorder& recorder) {
    SoakLifeResult result;
    SoakLife& life = result.life;
    life = start;
    life.lines.clear();
    SoakStats& stats = result.stats;
    // Told before the game is built, so a crash during setup still leaves a record of the life.
    if (recorder.life_started) recorder.life_started(life);
    SoakGame game(setup, life, plan.store_folder);
    World& world = game.world();
    Console& console = game.console();
    SoakWatch& watch = game.watch();
    SoakPlayer player(
        plan.player_seed, [&console](std::string_view line) { return console.check_line(line).empty(); },
        &quit_buttons);
    // Kills draw from their own stream, so changing their timing or number does not shift the
    // random player's choices for the same seed.
    SoakRandom kill_random(mix_seed(plan.player_seed));
    double next_kill = kill_random.between(kKillGapMin, kKillGapMax);
    life.end = "time is up";
    // Time is checked between commands, so the last command can run past `plan.seconds`.
    while (game.started() && console.played_seconds() < plan.seconds) {
        if (console.played_seconds() >= next_kill) {
            if (!game.store().kill_and_reopen(kill_random.between(kKillDelayMinMs, kKillDelayMaxMs))) {
                watch.fail("store", game.store().error());
                break;
            }
            // A comment line marks the spot in the recording; `replay_soak_life` skips it, so a
            // replay performs no kill there.
            life.lines.push_back("# the store was killed and reopened here");
            if (recorder.line_played) recorder.line_played(life.lines.back());
            // Counted from now, not from the time the kill was due: a long command that passes
            // several due times causes one kill, not a burst.
            next_kill = console.played_seconds() + kill_random.between(kKillGapMin, kKillGapMax);
        }
        std::string line = player.next(world);
        // A rejected line is dropped before it is recorded or counted, and the player is asked
        // again.
        if (!console.check_line(line).empty()) continue;
        life.lines.push_back(line);
        if (recorder.line_played) recorder.line_played(line);
        ++stats.commands;
        const CommandLine parsed = parse_command_line(line);
        // Words are compared after parsing: `click Play` gives two words, and the second is the
        // button's name.
        const bool click = parsed.ok() && parsed.words.size() == 2 && parsed.words[0] == "click";
        if (click) {
            ++stats.clicks;
            // Noted before the line runs, so the watch knows of the click while it checks the
            // frames that follow from it.
            watch.note_click(parsed.words[1]);
        }
        CommandResult outcome;
        try {
            outcome = console.run_line(line);
        } catch (const std::exception& error) {
            watch.fail("exception", std::string("an exception left the frame: ") + error.what());
        } catch (...) {
            watch.fail("exception", "an exception of unknown type left the frame");
        }
        // Checked before `outcome` is read: after an exception it still holds its defaults, and a
        // broken rule takes precedence over a failed command or a quit.
        if (watch.failure()) break;
        // A failed command ends the life without setting a failure, so `play_soak_world` goes on
        // with another life.
        if (!outcome.ok) {
            life.end = "a command failed: " + outcome.error;
            ++stats.commands_failed;
            break;
        }
        if (outcome.quit) {
            // Later lives share this set, so the player knows the button from then on. A quit
            // caused by another command adds nothing.
            if (click) quit_buttons.insert(parsed.words[1]);
            life.end = "the game asked to quit";
            break;
        }
    }
    result.started = game.started();
    life.frames = world.frame_count();
    life.end_scene = world.scene_name();
    stats.seconds = console.played_seconds();
    stats.game_seconds = world.time();
    stats.frames = world.frame_count();
    stats.kills = game.store().kills();
    stats.writes_before_kills = game.store().writes_before_kills();
    stats.coin_changes = watch.coin_changes();
    stats.ledger = watch.ledger().counts();
    stats.coins_booked = watch.ledger().sum();
    stats.lives = 1;
    stats.coverage = watch.coverage();
    for (const auto& [scene, coverage] : watch.coverage())
        stats.scenes.insert(scene);
    stats.allowed_lines = watch.allowed_seen();
    stats.actions = player.actions_in_use();
    result.failure = watch.failure();
    // Replaces the reason set in the loop, and must come before the tally and the recorder call
    // below, which both use it.
    if (result.failure) life.end = "broke a rule";
    ++stats.life_ends[life.end];
    if (recorder.life_ended) recorder.life_ended(life);
    return result;
}

SoakWorldResult play_soak_world(const SoakSetup& setup, const SoakWorldPlan& plan,
                                const SoakRecorder& recorder) {
    SoakWorldResult result;
    result.world = plan.world;
    // Mixes the world index into the seed, so each world draws its own sequence and the same seed
    // and index give the same one again.
    SoakRandom world_random(mix_seed(mix_seed(plan.seed) ^ static_cast<std::uint64_t>(plan.world)));
    const std::vector<std::string>& build = setup.settings.build_list;
    std::set<std::string> quit_buttons;
    // Each life gets the time that is left: with 120 s planned and a first life of 45 s, the
    // second may play 75 s.
    for (int life_index = 0; result.stats.seconds < plan.seconds && !result.failure; ++life_index) {
        SoakLife life;
        life.index = life_index;
        // Shifting the 64-bit draw by 33 keeps its top 31 bits, so the seed is at most 2147483647.
        life.ad_seed = world_random.next() >> 33;
        life.start_scene = build.empty() ? "" : build.front();
        // The draw covers the whole list and can land on the first scene again: with 5 scenes,
        // about 0.25 x 4/5 = 0.2 of later lives start elsewhere.
        if (life_index > 0 && build.size() > 1 && world_random.chance(kOtherStartChance))
            life.start_scene = build[world_random.below(build.size())];
        if (world_random.chance(kOtherFrameChance))
            life.frame = kOtherFrames[world_random.below(std::size(kOtherFrames))];
        // The braces evaluate left to right. Adding, removing or reordering draws from
        // `world_random` changes the lives that a given seed produces.
        const SoakLifePlan life_plan{world_random.next(), plan.seconds - result.stats.seconds,
                                     plan.store_folder / ("life-" + std::to_string(life_index))};
        SoakLifeResult played = play_soak_life(setup, life, life_plan, quit_buttons, recorder);
        result.stats.add(played.stats);
        if (played.failure) {
            result.failure = played.failure;
            result.failing_life = std::move(played.life);
        }
        // A life that did not start adds no seconds, so going on could repeat the loop without
        // end.
        if (!played.started) break;
    }
    return result;
}

SoakReplay replay_soak_life(const SoakSetup& setup, const SoakLife& life,
                            const std::filesystem::path& store_folder) {
    SoakReplay replay;
    SoakGame game(setup, life, store_folder);
    if (game.started()) {
        Playthrough playthrough;
        for (std::size_t i = 0; i < life.lines.size(); ++i) {
            const CommandLine parsed = parse_command_line(life.lines[i]);
            // Drops blank and comment lines, such as the store kill notes; lines that fail to
            // parse stay in and reach the playthrough.
            if (parsed.ok() && parsed.words.empty()) continue;
            // Numbered by position in the recording, not in the filtered list: if the second of
            // three lines is a comment, the others keep numbers 1 and 3.
            playthrough.lines.push_back({"replay", static_cast<int>(i + 1), life.lines[i]});
        }
        try {
            run_playthrough(game.console(), playthrough, replay.command_failure);
        } catch (const std::exception& error) {
            // Reported under the same rule name and text as in live play, so both failures can be
            // compared.
            game.watch().fail("exception", std::string("an exception left the frame: ") + error.what());
        } catch (...) {
            game.watch().fail("exception", "an exception of unknown type left the frame");
        }
    }
    // Read even when the game did not start, in which case this is the setup failure.
    replay.failure = game.watch().failure();
    replay.frames = game.world().frame_count();
    replay.scene = game.world().scene_name();
    replay.coins = progress::coins(game.world().prefs());
    return replay;
}

}  // namespace hw
