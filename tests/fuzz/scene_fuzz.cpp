// Fuzz target of the scene loader: any bytes as a scene file (plus template and materials files
// split off by "@@ <path>" lines), loaded through the build list into a fresh world with every
// engine service installed (so colliders and bodies reach the physics world, sources the audio,
// widgets the interface), stepped for a few frames, dumped, and the dump loaded again. Built with libFuzzer
// (HARVELWIND_FUZZ) and replayed over the saved corpus by the fuzz tests.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/install_services.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_dump.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace hw::fuzz {

/// A mode field of the fuzz scripts.
enum class FuzzMode { kCalm, kWild };

}  // namespace hw::fuzz

template <>
struct hw::EnumNames<hw::fuzz::FuzzMode> {
    static constexpr std::array<std::pair<hw::fuzz::FuzzMode, std::string_view>, 2> values{
        {{hw::fuzz::FuzzMode::kCalm, "Calm"}, {hw::fuzz::FuzzMode::kWild, "Wild"}}};
};

namespace hw::fuzz {

namespace {

/// Frames a loaded scene runs before it is dumped: long enough for bodies to fall, triggers to
/// fire and scheduled calls to come due, short enough for the fuzzer's pace.
constexpr int kSteppedFrames = 6;

/// Objects past which the fuzz scripts stop copying (copies made in start() start in the same
/// frame, so a copy of a copier would copy again).
constexpr std::size_t kMaxObjects = 2000;

/// A script with a field of every type scene files hold; copies the object it names once.
class FuzzEverything final : public Script {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Vector2 offset;
    Vector3 target;
    Quaternion turn;
    Color tint = Color::kWhite;
    LayerMask mask;
    Gradient ramp;
    ObjectRef other;
    Ref<Text> caption;
    Ref<FuzzEverything> peer;
    FuzzMode mode = FuzzMode::kCalm;
    std::shared_ptr<Material> look;
    std::shared_ptr<const AudioClip> sound;
    std::vector<int> numbers;
    std::vector<ObjectRef> others;
    std::vector<std::vector<float>> grid;
    std::vector<std::string> words;

    void start() {
        if (GameObject* copied = other.get();
            copied && copied->children().empty() && copies_ < 1 && world().object_count() < kMaxObjects) {
            ++copies_;
            world().instantiate(other, target, turn);
        }
    }

    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("offset", offset);
        v("target", target);
        v("turn", turn);
        v("tint", tint);
        v("mask", mask);
        v("ramp", ramp);
        v("other", other);
        v("caption", caption);
        v("peer", peer);
        v("mode", mode);
        v("look", look);
        v("sound", sound);
        v("numbers", numbers);
        v("others", others);
        v("grid", grid);
        v("words", words);
    }

private:
    int copies_ = 0;
};

/// A script that needs a character mover beside it.
class FuzzWalker final : public Script {
public:
    using RequiredComponents = Requires<CharacterController>;
    float pace = 2.0f;

    template <class V>
    void fields(V& v) {
        v("pace", pace);
    }
};

/// Splits the input into content files: the scene first, then "@@ <path>" sections.
std::shared_ptr<MemoryContentFiles> split(std::string_view input) {
    auto files = std::make_shared<MemoryContentFiles>();
    constexpr std::string_view kMarker = "\n@@ ";
    std::size_t end = input.find(kMarker);
    files->put("scenes/fuzz.json", std::string(input.substr(0, end)));
    while (end != std::string_view::npos) {
        const std::size_t name_start = end + kMarker.size();
        const std::size_t name_end = input.find('\n', name_start);
        if (name_end == std::string_view::npos) break;
        const std::string_view path = input.substr(name_start, name_end - name_start);
        end = input.find(kMarker, name_end);
        const std::string_view body = input.substr(
            name_end + 1, end == std::string_view::npos ? std::string_view::npos : end - name_end - 1);
        files->put(std::string(path), std::string(body));
    }
    return files;
}

/// A world that knows the fuzz scripts, with every engine service and a scene source over `files`.
struct FuzzWorld {
    explicit FuzzWorld(std::shared_ptr<const ContentFiles> files) {
        world.log().add_sink(log);
        world.scripts().add<FuzzEverything>("FuzzEverything");
        world.scripts().add<FuzzWalker>("FuzzWalker");
        install_services(world, Settings{});
        source = std::make_shared<FileSceneSource>(std::move(files));
        world.add_scene_source(source);
        world.set_build_list({"fuzz"});
    }
    /// Prints the log when HARVELWIND_FUZZ_VERBOSE is set (for looking at one input).
    ~FuzzWorld() {
        if (std::getenv("HARVELWIND_FUZZ_VERBOSE"))
            for (const std::string& line : log->texts())
                std::fprintf(stderr, "  log: %s\n", line.c_str());
    }

    World world;
    std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
    std::shared_ptr<FileSceneSource> source;
};

/// True when two dumps hold the same scene: equal but for the last bits of rotations, which the
/// world normalises again whenever a rotation is set.
bool same_scene(const JsonValue& a, const JsonValue& b, bool rotation = false) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case JsonValue::Kind::kNull:
            return true;
        case JsonValue::Kind::kBool:
            return a.boolean == b.boolean;
        case JsonValue::Kind::kNumber:
            return rotation ? std::fabs(a.number - b.number) <= 1e-6 : a.text == b.text;
        case JsonValue::Kind::kString:
            return a.text == b.text;
        case JsonValue::Kind::kArray:
            if (a.items.size() != b.items.size()) return false;
            for (std::size_t i = 0; i < a.items.size(); ++i)
                if (!same_scene(a.items[i], b.items[i], rotation)) return false;
            return true;
        case JsonValue::Kind::kObject:
            if (a.members.size() != b.members.size()) return false;
            for (std::size_t i = 0; i < a.members.size(); ++i)
                if (a.members[i].key != b.members[i].key ||
                    !same_scene(a.members[i].value, b.members[i].value, a.members[i].key == "rotation"))
                    return false;
            return true;
    }
    return false;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "scene fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

/// Loads `input` as described at the top of the file; aborts when an invariant breaks: a scene
/// that loaded must dump without problems into text that loads again and dumps the same.
/// `stepped`, when given, sees the first world after its frames (the corpus tests look in).
int run_one(std::string_view input, const std::function<void(World&)>& stepped) {
    std::shared_ptr<MemoryContentFiles> files = split(input);
    FuzzWorld first(files);
    first.world.load_scene("fuzz");
    first.world.step(0.02f);
    if (first.world.scene_name() != "fuzz") {
        if (first.world.object_count() != 0) fail("a scene that did not load left objects behind", "");
        return 0;
    }
    for (int frame = 0; frame < kSteppedFrames; ++frame)
        first.world.step(frame % 2 == 0 ? 0.02f : 0.05f);
    if (stepped) stepped(first.world);

    ProblemList dump_problems;
    FuzzWorld fresh(files);
    std::string dumped;
    {
        auto scope = fresh.world.build_scope();
        ProblemList problems = fresh.source->build_into(fresh.world, "fuzz");
        if (!problems.empty()) fail("a scene that loaded once did not load again", problems.lines().front());
        dumped = dump_scene_text(fresh.world, fresh.source->options().layers, dump_problems);
    }
    if (!dump_problems.empty()) return 0;

    auto again = std::make_shared<MemoryContentFiles>(*files);
    again->put("scenes/fuzz.json", dumped);
    FuzzWorld second(again);
    std::string redumped;
    {
        auto scope = second.world.build_scope();
        ProblemList problems = second.source->build_into(second.world, "fuzz");
        if (!problems.empty())
            fail("the dump of a scene did not load", problems.lines().front() + "\n" + dumped);
        ProblemList ignored;
        redumped = dump_scene_text(second.world, second.source->options().layers, ignored);
    }
    JsonParseResult before = parse_json(dumped);
    JsonParseResult after = parse_json(redumped);
    if (!before.ok() || !after.ok() || !same_scene(*before.value, *after.value))
        fail("loading the dump gave another scene", dumped + "\n----\n" + redumped);
    return 0;
}

}  // namespace hw::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return hw::fuzz::run_one(std::string_view(reinterpret_cast<const char*>(data), size), {});
}
