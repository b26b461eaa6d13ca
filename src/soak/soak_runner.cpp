// `harvelwind soak`: many worlds of random play in parallel processes, failures shrunk to the
// console script that replays them, and a summary.

#include "soak/soak_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "harness/command_line_parse.h"
#include "harness/interface_view.h"
#include "soak/soak_shrink.h"

namespace hw {

namespace {

using Json = nlohmann::json;

/// A frame length written so that reading it back gives the same float.
std::string frame_text(float frame) {
    // Nine significant digits are enough to tell any two floats apart, so the text reads back as
    // the same value: a frame of 1/60 s becomes 0.0166666675. Fewer digits could change the frame
    // length, and a replay would then step through different times than the life it repeats.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(frame));
    return text;
}

/// Exit codes of a replay process: the failure came back / it did not.
constexpr int kReplayFailed = 10;
// Both codes differ from the 0, 3 and 4 a world process ends with. replay_fails_in_child decides
// on these two directly and treats every other ending as a possible crash.
constexpr int kReplayClean = 11;
/// Lines of the failing script printed with the failure (the file holds all of them).
constexpr std::size_t kTailLines = 12;
/// Wall seconds between two progress lines.
constexpr double kProgressSeconds = 10.0;

// The sets become JSON arrays. The key names are repeated by hand in from_json, which reads them
// with `at`, so a key added or renamed here must change there too.
Json to_json(const SceneCoverage& coverage) {
    return Json{{"buttons_seen", coverage.buttons_seen},
                {"buttons_pressed", coverage.buttons_pressed},
                {"triggers_seen", coverage.triggers_seen},
                {"triggers_reached", coverage.triggers_reached},
                {"triggers_all", coverage.triggers_all}};
}

// Carries a world's result from the child process to the parent, which share no memory after the
// fork. The child writes this object to its result file and collect_world turns it back with
// from_json. A statistic left out here would be missing from the parent's totals.
Json to_json(const SoakWorldResult& result) {
    const SoakStats& stats = result.stats;
    Json coverage = Json::object();
    for (const auto& [scene, seen] : stats.coverage)
        coverage[scene] = to_json(seen);
    Json json{{"world", result.world},
              {"seconds", stats.seconds},
              {"game_seconds", stats.game_seconds},
              {"frames", stats.frames},
              {"commands", stats.commands},
              {"clicks", stats.clicks},
              {"lives", stats.lives},
              {"kills", stats.kills},
              {"writes_before_kills", stats.writes_before_kills},
              {"coin_changes", stats.coin_changes},
              {"ledger", stats.ledger},
              {"coins_booked", stats.coins_booked},
              {"commands_failed", stats.commands_failed},
              {"scenes", stats.scenes},
              {"coverage", coverage},
              {"allowed_lines", stats.allowed_lines},
              {"life_ends", stats.life_ends},
              {"actions", stats.actions}};
    // "failure" and "life" are written together or not at all. from_json tests only for "failure"
    // and then reads "life" with `at`, which throws if it is absent.
    if (result.failure) {
        const SoakFailure& failure = *result.failure;
        json["failure"] = Json{{"kind", failure.kind},
                               {"detail", failure.detail},
                               {"scene", failure.scene},
                               {"frame", failure.frame}};
        const SoakLife& life = result.failing_life;
        json["life"] = Json{{"index", life.index},     {"start_scene", life.start_scene},
                            {"ad_seed", life.ad_seed}, {"frame", life.frame},
                            {"lines", life.lines},     {"end", life.end}};
    }
    return json;
}

// The reverse of to_json. A missing key or a value of the wrong type throws, and collect_world
// catches that and reports the world as a crash instead of using a half-filled result.
SoakWorldResult from_json(const Json& json) {
    SoakWorldResult result;
    result.world = json.at("world").get<int>();
    SoakStats& stats = result.stats;
    stats.seconds = json.at("seconds").get<double>();
    stats.game_seconds = json.at("game_seconds").get<double>();
    stats.frames = json.at("frames").get<std::uint64_t>();
    stats.commands = json.at("commands").get<std::uint64_t>();
    stats.clicks = json.at("clicks").get<std::uint64_t>();
    stats.lives = json.at("lives").get<int>();
    stats.kills = json.at("kills").get<int>();
    stats.writes_before_kills = json.at("writes_before_kills").get<std::uint64_t>();
    stats.coin_changes = json.at("coin_changes").get<std::map<std::string, int>>();
    stats.ledger = json.at("ledger").get<std::map<std::string, int>>();
    stats.coins_booked = json.at("coins_booked").get<std::int64_t>();
    stats.commands_failed = json.at("commands_failed").get<int>();
    stats.scenes = json.at("scenes").get<std::set<std::string>>();
    for (const auto& [scene, seen] : json.at("coverage").items()) {
        // Indexing the map creates the scene's entry, and the reference fills it in place, so a
        // scene whose sets are all empty still appears in the summary.
        SceneCoverage& coverage = stats.coverage[scene];
        coverage.buttons_seen = seen.at("buttons_seen").get<std::set<std::string>>();
        coverage.buttons_pressed = seen.at("buttons_pressed").get<std::set<std::string>>();
        coverage.triggers_seen = seen.at("triggers_seen").get<std::set<std::string>>();
        coverage.triggers_reached = seen.at("triggers_reached").get<std::set<std::string>>();
        coverage.triggers_all = seen.at("triggers_all").get<std::set<std::string>>();
    }
    stats.allowed_lines = json.at("allowed_lines").get<std::map<std::string, int>>();
    stats.life_ends = json.at("life_ends").get<std::map<std::string, int>>();
    stats.actions = json.at("actions").get<std::vector<std::string>>();
    if (json.contains("failure")) {
        const Json& failure = json.at("failure");
        result.failure =
            SoakFailure{failure.at("kind").get<std::string>(), failure.at("detail").get<std::string>(),
                        failure.at("scene").get<std::string>(), failure.at("frame").get<std::uint64_t>()};
        const Json& life = json.at("life");
        result.failing_life.index = life.at("index").get<int>();
        result.failing_life.start_scene = life.at("start_scene").get<std::string>();
        result.failing_life.ad_seed = life.at("ad_seed").get<std::uint64_t>();
        result.failing_life.frame = life.at("frame").get<float>();
        result.failing_life.lines = life.at("lines").get<std::vector<std::string>>();
        result.failing_life.end = life.at("end").get<std::string>();
    }
    return result;
}

// Keeps writing from where the last call stopped, since write may take only part of the bytes, and
// gives up on an error. It has no buffer of its own: what was written stays in the file even if
// the process dies right after, which is what lets last_life recover the script of a crash.
void write_all(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written <= 0) return;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
}

/// Plays world `plan.world` in this (child) process: each life and line goes to `lines_file` as
/// it is played, the result to `result_file` at the end.
[[noreturn]] void world_process(const SoakSetup& setup, const SoakWorldPlan& plan,
                                const std::filesystem::path& lines_file,
                                const std::filesystem::path& result_file) {
    // Truncating matters when the user chose the folder: it is kept between runs, and a leftover
    // file of the same world would otherwise mix old lines with new ones.
    const int fd = ::open(lines_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    SoakRecorder recorder;
    // An "L" line opens a life with four words: start scene, ad seed, index and frame length.
    // last_life reads them back by position, so the order and the number of words must stay the
    // same on both sides.
    recorder.life_started = [fd](const SoakLife& life) {
        write_all(fd, "L " +
                          join_command_line({life.start_scene, std::to_string(life.ad_seed),
                                             std::to_string(life.index), frame_text(life.frame)}) +
                          "\n");
    };
    recorder.line_played = [fd](const std::string& line) { write_all(fd, "C " + line + "\n"); };
    int code = 0;
    try {
        const SoakWorldResult result = play_soak_world(setup, plan, recorder);
        std::ofstream out(result_file);
        out << to_json(result).dump() << "\n";
        // Closing before the test flushes the buffer, so a write that fails only at that point
        // still shows in the stream's state and gives status 3. The parent reads the result file
        // only after status 0.
        out.close();
        code = out ? 0 : 3;
    } catch (const std::exception& error) {
        // Play that throws, or a result that cannot be turned into JSON, ends with status 4. The
        // parent then reports a crash with the last life from the lines file.
        write_all(STDERR_FILENO, std::string("soak: world process: ") + error.what() + "\n");
        code = 4;
    }
    if (fd >= 0) ::close(fd);
    // The child must never return into play_worlds, where it would go on starting worlds as if it
    // were the parent and finally delete the shared folder through its copy of SoakFolder. _Exit
    // also skips exit handlers and the flushing of stdio buffers inherited from the parent.
    std::_Exit(code);
}

/// The life that was playing when a world's process died, read back from its lines file.
SoakLife last_life(const std::filesystem::path& lines_file) {
    SoakLife life;
    std::ifstream in(lines_file);
    std::string text;
    while (std::getline(in, text)) {
        if (text.rfind("L ", 0) == 0) {
            const CommandLine parsed = parse_command_line(text.substr(2));
            // Each "L" line starts over with an empty life, so after the whole file only the last
            // one is left, with just its own commands. If the four words cannot be read, the life
            // keeps its default start values but still collects the commands that follow.
            life = SoakLife{};
            if (parsed.ok() && parsed.words.size() == 4) {
                life.start_scene = parsed.words[0];
                life.ad_seed = std::stoull(parsed.words[1]);
                life.index = std::stoi(parsed.words[2]);
                life.frame = std::stof(parsed.words[3]);
            }
        } else if (text.rfind("C ", 0) == 0) {
            life.lines.push_back(text.substr(2));
        }
    }
    return life;
}

// Turns a wait status into the detail of a crash. The text is also compared in
// replay_fails_in_child, so equal endings must give equal text: on Linux a segmentation fault
// reads "the world's process was killed by signal 11 (SIGSEGV)".
std::string describe_status(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
#ifdef __GLIBC__
        // Gives the name without its prefix ("SEGV"), or null for a number it does not know; the
        // parentheses are then left out and the number alone identifies the signal.
        const char* abbreviation = sigabbrev_np(signal);
        const std::string name = abbreviation ? std::string("SIG") + abbreviation : std::string();
#else
        const char* description = strsignal(signal);
        const std::string name = description ? description : "";
#endif
        return "the world's process was killed by signal " + std::to_string(signal) +
               (name.empty() ? std::string() : " (" + name + ")");
    }
    if (WIFEXITED(status))
        return "the world's process ended with status " + std::to_string(WEXITSTATUS(status));
    return "the world's process ended abnormally";
}

/// Replays `life` in a child process; true when it broke a rule with `signature` (a crash when
/// the signature is "crash").
bool replay_fails_in_child(const SoakSetup& setup, const SoakLife& life, const std::string& signature,
                           const std::filesystem::path& store_folder) {
    // Empties the stdio buffers before the fork. Text still pending would be copied into the child
    // and could come out twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // No child means no evidence, so the answer is "did not fail": report_failure says the script
    // did not reproduce, and a shrink attempt does not count as breaking the rule.
    if (pid < 0) return false;
    if (pid == 0) {
        int code = kReplayClean;
        try {
            const SoakReplay replay = replay_soak_life(setup, life, store_folder);
            // Only the same signature counts. A candidate script that breaks some other rule is
            // reported as clean, which keeps shrinking from drifting away from the failure being
            // studied. An exception leaves the code at kReplayClean as well.
            if (replay.failure && replay.failure->signature() == signature) code = kReplayFailed;
        } catch (...) {
        }
        std::_Exit(code);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::error_code ignored;
    // Each replay gets its own store folder, and shrinking can run many of them, so the folder is
    // deleted as soon as the child has ended. Errors are ignored because they do not change the
    // verdict.
    std::filesystem::remove_all(store_folder, ignored);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kReplayFailed) return true;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kReplayClean) return false;
    // The child ended in neither expected way, so it died. That reproduces the failure only if the
    // world died in the same way: a world killed by signal 11 is not matched by a replay killed by
    // signal 6.
    return signature == "crash: " + describe_status(status);
}

// Builds a script that can be replayed in two ways, as its own comment lines explain.
// `result.failure` must be set. The soak_replay_header line has to come directly before the
// commands, because read_soak_script skips everything above it and takes everything below it as
// the life's lines.
std::string script_text(const SoakOptions& options, const SoakWorldResult& result, const SoakLife& life,
                        const std::string& file, bool shrunk) {
    const SoakFailure& failure = *result.failure;
    std::ostringstream text;
    text << "# harvelwind soak --seed " << options.seed << ": world " << result.world << ", life "
         << life.index << (shrunk ? " (shrunk)" : "") << "\n";
    text << "# broke " << failure.kind << ": " << failure.detail;
    if (!failure.scene.empty()) {
        text << " (scene \"" << failure.scene << "\"";
        // The frame number was counted in the full life. With commands removed the failure may
        // come at another frame, so the shrunk script leaves it out.
        if (!shrunk) text << ", frame " << failure.frame;
        text << ")";
    }
    text << "\n";
    text << "# replay: harvelwind play --fresh --seed " << life.ad_seed << " --scene "
         << join_command_line({life.start_scene}) << " --frame " << frame_text(life.frame)
         << " --playthrough " << file << "\n";
    text << "#    or: harvelwind soak --replay " << file << "\n";
    text << soak_replay_header(life) << "\n";
    for (const std::string& line : life.lines)
        text << line << "\n";
    return text.str();
}

bool write_text(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The separator goes in only once something has been joined, so there is none at the start or the
// end: "a" and "b" with ", " give "a, b", and an empty list gives "".
std::string join(const std::vector<std::string>& items, std::string_view separator) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : std::string(separator)) + item;
    return joined;
}

void print_summary(const SoakOptions& options, const SoakOutcome& outcome, int jobs, std::ostream& out) {
    const SoakStats& stats = outcome.stats;
    out << "soak: seed " << options.seed << ", " << outcome.worlds << " worlds on " << jobs << " jobs, "
        << fixed(stats.seconds, 1) << " s played (" << fixed(stats.game_seconds, 1) << " s of game time), "
        << stats.frames << " frames, " << stats.commands << " commands, " << stats.clicks << " clicks, "
        << stats.lives << " lives, " << stats.kills
        << " store kills (each a writer killed inside its writes, " << stats.writes_before_kills
        << " writes finished before them), " << stats.commands_failed << " lives ended by a failed command\n";
    out << "soak: scenes visited: "
        << join(std::vector<std::string>(stats.scenes.begin(), stats.scenes.end()), ", ") << "\n";
    out << "soak: coverage by scene (buttons pressed of those seen; triggers the player came inside of all "
           "the scene's triggers, and of those seen active):\n";
    for (const auto& [scene, coverage] : stats.coverage) {
        std::size_t pressed = 0;
        // Counts only pressed buttons that are also in the seen set, so the first number cannot
        // exceed the second. With a, b and c seen and b and d pressed, the line says 1/3.
        for (const std::string& path : coverage.buttons_seen)
            pressed += coverage.buttons_pressed.count(path);
        out << "   " << join_command_line({scene}) << ": buttons " << pressed << "/"
            << coverage.buttons_seen.size() << ", triggers " << coverage.triggers_reached.size() << "/"
            << coverage.triggers_all.size() << " (" << coverage.triggers_seen.size() << " seen active)\n";
    }
    if (!stats.allowed_lines.empty()) {
        out << "soak: allowed log lines seen:\n";
        for (const auto& [line, count] : stats.allowed_lines)
            out << "   " << count << " x " << line << "\n";
    }
    out << "soak: coin changes checked:";
    if (stats.coin_changes.empty()) out << " none";
    // Map keys are unique, so comparing with the first key picks out exactly the first entry,
    // which follows the colon after a space; the later ones are set off by commas.
    for (const auto& [kind, count] : stats.coin_changes)
        out << (kind == stats.coin_changes.begin()->first ? " " : ", ") << count << " x " << kind;
    out << "\n";
    out << "soak: the books (every coin change with its cause):";
    if (stats.ledger.empty()) out << " empty";
    for (const auto& [cause, count] : stats.ledger)
        out << (cause == stats.ledger.begin()->first ? " " : ", ") << count << " x " << cause;
    out << "; " << stats.coins_booked << " coins in all\n";
    out << "soak: how lives ended:\n";
    for (const auto& [end, count] : stats.life_ends)
        out << "   " << count << " x " << end << "\n";
    out << "soak: random player actions: " << join(stats.actions, ", ") << "\n";
    // Played seconds are summed over all worlds, so parallel jobs push this above the speed of one
    // world: 600 s played in 50 s of wall time on 4 jobs gives 12.0, and 3.0 per job. The test
    // avoids dividing by zero, and run_soak passes at least one job.
    const double per_wall = outcome.wall_seconds > 0.0 ? stats.seconds / outcome.wall_seconds : 0.0;
    out << "soak: " << fixed(outcome.wall_seconds, 1) << " s of wall time, " << fixed(per_wall, 1)
        << " s played per wall second (" << fixed(per_wall / jobs, 1) << " per job)\n";
    out << "soak: failures: " << outcome.failures << "\n";
}

/// A temporary folder removed when the soak ends, or the folder the user chose (kept).
class SoakFolder {
public:
    // The path stays empty when no temporary folder can be made, and run_soak takes that as its
    // error. `temporary_` is set only after mkdtemp has succeeded, so a folder named by the user
    // is not deleted by the destructor.
    explicit SoakFolder(const std::string& chosen) {
        if (!chosen.empty()) {
            path_ = chosen;
            std::error_code ignored;
            std::filesystem::create_directories(path_, ignored);
            return;
        }
        // Must be a writable array, not a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/harvelwind-soak-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            path_ = made;
            temporary_ = true;
        }
    }
    // One object owns the folder. A copy would delete it on its own destruction while the other
    // was still using it.
    SoakFolder(const SoakFolder&) = delete;
    SoakFolder& operator=(const SoakFolder&) = delete;
    ~SoakFolder() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        std::error_code ignored;
        if (temporary_) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Fills `setup` only when the settings load without errors; otherwise it prints each error on
// `err` and returns false, which both callers turn into status 2. An explicit settings path
// replaces the settings.toml of the content folder.
bool load_setup(const SoakOptions& options, SoakSetup& setup, std::ostream& err) {
    const std::filesystem::path content = options.content_dir;
    const std::filesystem::path settings_path = options.settings_path.empty()
                                                    ? content / "settings.toml"
                                                    : std::filesystem::path(options.settings_path);
    SettingsResult settings = load_settings(settings_path);
    if (!settings.ok()) {
        for (const std::string& error : settings.errors)
            err << error << "\n";
        return false;
    }
    setup.settings = settings.settings;
    setup.content_dir = options.content_dir;
    setup.plant = options.plant;
    return true;
}

}  // namespace

// "none" is a valid answer and gives kNone, while an unknown name gives no value, so a caller can
// tell "plant nothing" from a misspelt fault.
std::optional<SoakFault> parse_soak_fault(const std::string& name) {
    if (name == "none") return SoakFault::kNone;
    if (name == "double-payment") return SoakFault::kDoublePayment;
    if (name == "repeat-reward") return SoakFault::kRepeatReward;
    if (name == "slower-record") return SoakFault::kSlowerRecord;
    if (name == "stray-record") return SoakFault::kStrayRecord;
    if (name == "short-ghost") return SoakFault::kShortGhost;
    if (name == "trial-pays") return SoakFault::kTrialPays;
    return std::nullopt;
}

std::optional<double> parse_soak_duration(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod leaves `end` at the start when it read no number. It also accepts "inf" and "nan",
    // which the finite test refuses along with zero and negative values.
    if (end == text.c_str() || !std::isfinite(value) || value <= 0.0) return std::nullopt;
    // Whatever follows the number must be exactly one known unit. "1.5m" gives 90 seconds and a
    // bare "90" means seconds, while "1h30m" leaves "h30m" and is refused.
    const std::string unit(end);
    if (unit.empty() || unit == "s") return value;
    if (unit == "m") return value * 60.0;
    if (unit == "h") return value * 3600.0;
    return std::nullopt;
}

// Writes the one line that makes a script replayable. read_soak_script expects exactly these seven
// words in this order once the leading "# " is cut off, so the two must change together.
std::string soak_replay_header(const SoakLife& life) {
    return "# soak-replay --scene " + join_command_line({life.start_scene}) + " --seed " +
           std::to_string(life.ad_seed) + " --frame " + frame_text(life.frame);
}

bool read_soak_script(const std::string& path, SoakLife& life, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    bool header = false;
    std::string text;
    while (std::getline(in, text)) {
        // Drops the carriage return of a file saved with Windows line endings, which would
        // otherwise become part of the last word of each line.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (!header) {
            if (text.rfind("# soak-replay ", 0) != 0) continue;
            // The header is a comment line: its words are read from the text after "# ".
            const std::vector<std::string> parts = parse_command_line(text.substr(2)).words;
            if (parts.size() != 7 || parts[1] != "--scene" || parts[3] != "--seed" || parts[5] != "--frame") {
                error = path +
                        ": the soak-replay line must read `# soak-replay --scene NAME --seed N --frame DT`";
                return false;
            }
            life.start_scene = parts[2];
            char* end = nullptr;
            life.ad_seed = std::strtoull(parts[4].c_str(), &end, 10);
            // A number must use up its whole word: for "12x" parsing stops at the x and the word
            // is refused. The empty word needs its own test, because there `end` already points at
            // the terminating null and would look like a full match.
            if (parts[4].empty() || *end != '\0') {
                error = path + ": the seed must be a whole number, got \"" + parts[4] + "\"";
                return false;
            }
            life.frame = std::strtof(parts[6].c_str(), &end);
            // Written as a negated comparison so that NaN is refused too; `life.frame <= 0` would
            // let it through.
            if (parts[6].empty() || *end != '\0' || !(life.frame > 0.0f)) {
                error = path + ": the frame must be a number of seconds above 0, got \"" + parts[6] + "\"";
                return false;
            }
            header = true;
            continue;
        }
        // After the header every line is kept in order, blank lines and comment lines included.
        life.lines.push_back(text);
    }
    if (!header) {
        error =
            path + ": no `# soak-replay --scene NAME --seed N --frame DT` line (not a script the soak wrote)";
        return false;
    }
    return true;
}

// Returns 0 when no rule broke, 1 when one did and 2 when the settings or the script cannot be
// read. The replay runs in this very process, without a fork, so a script that reproduces a crash
// takes the command down with it, which leaves the crash open to a debugger.
int run_soak_replay(const SoakOptions& options, std::ostream& out, std::ostream& err) {
    SoakSetup setup;
    if (!load_setup(options, setup, err)) return 2;
    SoakLife life;
    std::string error;
    if (!read_soak_script(options.replay_file, life, error)) {
        err << "soak: " << error << "\n";
        return 2;
    }
    SoakFolder folder(options.prefs_dir);
    const SoakReplay replay = replay_soak_life(setup, life, folder.path() / "replay");
    // A command that failed is reported but does not decide the exit status; only a broken rule
    // does.
    if (!replay.command_failure.empty()) out << "soak: " << replay.command_failure << "\n";
    if (replay.failure) {
        out << "soak: replay broke " << replay.failure->kind << ": " << replay.failure->detail << " (scene \""
            << replay.failure->scene << "\", frame " << replay.failure->frame << ")\n";
        return 1;
    }
    out << "soak: replay played " << replay.frames << " frames, ending in \"" << replay.scene << "\" with "
        << replay.coins << " coins; no rule broke\n";
    return 0;
}

namespace {

/// A file of world `world` in the soak's folder ("" the world's store folder).
std::filesystem::path world_file(const SoakFolder& folder, int world, const char* suffix) {
    // The suffixes in use are ".lines", ".json" and "": world 3 has world-3.lines, world-3.json
    // and the store folder world-3. The number in the name keeps parallel processes out of each
    // other's files.
    return folder.path() / ("world-" + std::to_string(world) + suffix);
}

/// What the world process `world` left behind once it ended with `child_status`: its result, or a
/// crash with the life it was playing; its files are removed.
SoakWorldResult collect_world(const SoakFolder& folder, int world, int child_status) {
    SoakWorldResult result;
    result.world = world;
    bool read = false;
    if (WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0) {
        std::ifstream in(world_file(folder, world, ".json"));
        try {
            // The assignment happens only after parsing and conversion have both succeeded, so an
            // exception leaves `result` as it was, with its world number already set.
            result = from_json(Json::parse(in));
            read = true;
        } catch (const std::exception&) {
        }
    }
    if (!read) {
        result.failure = SoakFailure{"crash", describe_status(child_status), "", 0};
        // The lines file must be read here, before the removals below. The statistics of a crashed
        // world are lost with its process; only its last life is recovered.
        result.failing_life = last_life(world_file(folder, world, ".lines"));
    }
    std::error_code ignored;
    std::filesystem::remove(world_file(folder, world, ".json"), ignored);
    std::filesystem::remove(world_file(folder, world, ".lines"), ignored);
    std::filesystem::remove_all(world_file(folder, world, ""), ignored);
    return result;
}

/// Plays the worlds in at most `jobs` processes at once, counting each finished one into
/// `outcome` (with a progress line on `err` when asked); returns the failed ones by world number.
std::vector<SoakWorldResult> play_worlds(const SoakOptions& options, const SoakSetup& setup,
                                         const SoakFolder& folder, int jobs, SoakOutcome& outcome,
                                         std::ostream& out, std::ostream& err) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    // A wall-time limit replaces the world count altogether. It only stops new worlds from
    // starting: the loop below still waits for those already running, so a soak can last longer
    // than the limit.
    const auto more_worlds = [&](int next) {
        if (options.wall_seconds) return elapsed() < *options.wall_seconds;
        return next < options.worlds;
    };
    std::map<pid_t, int> running;
    std::vector<SoakWorldResult> failed;
    int next_world = 0;
    double last_progress = 0.0;
    while (!running.empty() || more_worlds(next_world)) {
        while (static_cast<int>(running.size()) < jobs && more_worlds(next_world)) {
            SoakWorldPlan plan{options.seed, next_world, options.seconds, world_file(folder, next_world, "")};
            // As before a replay's fork, nothing may be left pending in a buffer, or the child
            // would inherit a copy. The two streams are flushed separately because fflush covers
            // only stdio.
            std::fflush(nullptr);
            out.flush();
            err.flush();
            const pid_t pid = fork();
            if (pid < 0) {
                err << "soak: cannot start a world process (" << std::strerror(errno) << ")\n";
                // Leaves only the inner loop. If other worlds are running, one is waited for and
                // starting is tried again afterwards; if none are, the outer loop ends with the
                // worlds played so far.
                break;
            }
            if (pid == 0)
                world_process(setup, plan, world_file(folder, next_world, ".lines"),
                              world_file(folder, next_world, ".json"));
            // Only the parent gets here, since world_process does not return. The number advances
            // only after a successful fork, so a failed start does not skip a world.
            running[pid] = next_world++;
        }
        if (running.empty()) break;
        int child_status = 0;
        // Waits for whichever world ends first, which frees a job slot at once. Replay children
        // are started only after this function has returned, so they cannot be picked up here.
        const pid_t done = waitpid(-1, &child_status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const auto found = running.find(done);
        if (found == running.end()) continue;
        const int world = found->second;
        running.erase(found);
        SoakWorldResult result = collect_world(folder, world, child_status);
        ++outcome.worlds;
        outcome.stats.add(result.stats);
        // A failed world is reported at once, the others at most every kProgressSeconds. This
        // result is not yet in `failed`, hence the added 1 in the count, and the line must be
        // printed before the result is moved away below.
        if (options.progress && (result.failure || elapsed() - last_progress >= kProgressSeconds)) {
            last_progress = elapsed();
            err << "soak: " << outcome.worlds << " worlds done, " << fixed(outcome.stats.seconds, 0)
                << " s played, " << failed.size() + (result.failure ? 1 : 0) << " failures, "
                << fixed(elapsed(), 0) << " s of wall time";
            if (result.failure)
                err << "; world " << world << " broke " << result.failure->kind << ": "
                    << result.failure->detail;
            err << "\n";
        }
        if (result.failure) failed.push_back(std::move(result));
    }
    outcome.wall_seconds = elapsed();
    // Worlds finish in an order that depends on timing. Sorting by number makes the report's order
    // independent of it and has the lowest failing world of each signature tried first for
    // shrinking.
    std::sort(failed.begin(), failed.end(),
              [](const SoakWorldResult& a, const SoakWorldResult& b) { return a.world < b.world; });
    return failed;
}

/// Tells one failed world on `out`: what broke, its script (written to the failures folder) and
/// whether replaying it breaks the same rule again; the first world of each broken rule is shrunk
/// to the shortest script that still breaks it (`shrunk_by_signature` remembers which).
void report_failure(const SoakOptions& options, const SoakSetup& setup, const SoakFolder& folder,
                    const SoakWorldResult& result, std::map<std::string, int>& shrunk_by_signature,
                    SoakOutcome& outcome, std::ostream& out) {
    ++outcome.failures;
    const SoakFailure& failure = *result.failure;
    const SoakLife& life = result.failing_life;
    const std::string name =
        "seed-" + std::to_string(options.seed) + "-world-" + std::to_string(result.world);
    const std::filesystem::path full_file = std::filesystem::path(options.failures_dir) / (name + ".txt");
    out << "soak: FAILURE in world " << result.world << " (seed " << options.seed << ", life " << life.index
        << ", started in \"" << life.start_scene << "\", ad seed " << life.ad_seed << ", frames of "
        << frame_text(life.frame) << " s): " << failure.kind << ": " << failure.detail
        << (failure.scene.empty() ? "" : " (scene \"" + failure.scene + "\")") << "\n";
    write_text(full_file, script_text(options, result, life, full_file.string(), false));
    outcome.failure_files.push_back(full_file.string());
    out << "soak: the last commands (all " << life.lines.size() << " in " << full_file.string() << "):\n";
    // The comparison guards the unsigned subtraction, which would wrap around for a short script.
    // With 50 lines printing starts at index 38, so the last 12 appear; with 5 lines it starts at
    // 0.
    const std::size_t from = life.lines.size() > kTailLines ? life.lines.size() - kTailLines : 0;
    for (std::size_t i = from; i < life.lines.size(); ++i)
        out << "   " << life.lines[i] << "\n";
    const std::string signature = failure.signature();
    int replay_number = 0;
    // The test handed to shrink_lines: the same life with other commands, replayed in a child. The
    // counter gives every try a fresh store folder, so nothing one replay saved can affect the
    // next.
    const auto still_fails = [&](const std::vector<std::string>& lines) {
        SoakLife candidate = life;
        candidate.lines = lines;
        return replay_fails_in_child(setup, candidate, signature,
                                     folder.path() / ("replay-" + std::to_string(replay_number++)));
    };
    // The full script is tried first. Shrinking makes sense only if it fails again, because each
    // shorter candidate is judged by the same test.
    const bool reproduced = still_fails(life.lines);
    out << "soak: replaying the script " << (reproduced ? "breaks the same rule" : "does NOT break it again")
        << "\n";
    const auto first = shrunk_by_signature.find(signature);
    if (reproduced && options.shrink && first != shrunk_by_signature.end()) {
        out << "soak: the same rule broke in world " << first->second << ": shrunk there, not again\n";
    } else if (reproduced && options.shrink) {
        // Noted only once a world with this signature has reproduced. A world that fails to
        // reproduce therefore leaves the shrinking to the next one with the same signature.
        shrunk_by_signature[signature] = result.world;
        int tries = 0;
        SoakLife shrunk = life;
        shrunk.lines = shrink_lines(life.lines, still_fails, ShrinkBudget{}, &tries);
        const std::filesystem::path shrunk_file =
            std::filesystem::path(options.failures_dir) / (name + "-shrunk.txt");
        write_text(shrunk_file, script_text(options, result, shrunk, shrunk_file.string(), true));
        outcome.failure_files.push_back(shrunk_file.string());
        out << "soak: shrunk to " << shrunk.lines.size() << " of " << life.lines.size() << " commands in "
            << tries << " replays, " << shrunk_file.string() << ":\n";
        for (const std::string& line : shrunk.lines)
            out << "   " << line << "\n";
    }
    // Names the full script even when a shrunk one was written, so the line is valid in every
    // case.
    out << "soak: replay with: harvelwind soak --replay " << full_file.string() << "\n";
}

}  // namespace

// Checks the options, plays all worlds, then reports the failures one by one and sums up. `status`
// starts at 2, so each early return already carries the error code; a finished soak sets 1 if
// there were failures and 0 if not.
SoakOutcome run_soak(const SoakOptions& options, std::ostream& out, std::ostream& err, int& status) {
    SoakOutcome outcome;
    status = 2;
    if (options.worlds < 1 || !(options.seconds > 0.0) || options.jobs < 0) {
        err << "soak: --worlds must be at least 1, --seconds above 0 and --jobs at least 0\n";
        return outcome;
    }
    SoakSetup setup;
    if (!load_setup(options, setup, err)) return outcome;
    // hardware_concurrency may return 0 when the number is unknown, so at least one core is
    // assumed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Without an explicit --jobs there is no use for more processes than worlds: 8 cores and 3
    // worlds give 3 jobs. Under a wall-time limit the number of worlds is open, so all cores are
    // used.
    const int jobs =
        options.jobs > 0 ? options.jobs : (options.wall_seconds ? cores : std::min(cores, options.worlds));
    SoakFolder folder(options.prefs_dir);
    if (folder.path().empty()) {
        err << "soak: cannot make a folder for the worlds' stores\n";
        return outcome;
    }
    const std::vector<SoakWorldResult> failed = play_worlds(options, setup, folder, jobs, outcome, out, err);
    std::map<std::string, int> shrunk_by_signature;
    for (const SoakWorldResult& result : failed)
        report_failure(options, setup, folder, result, shrunk_by_signature, outcome, out);
    // Comes after the reports because report_failure is what counts `outcome.failures`, which both
    // the summary and the status read.
    print_summary(options, outcome, jobs, out);
    status = outcome.failures > 0 ? 1 : 0;
    return outcome;
}

}  // namespace hw
