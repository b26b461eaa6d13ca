// Loading scene files through the build list: check everything, then build.

#include "engine/scene/file_scene_source.h"

#include <algorithm>
#include <exception>

#include "engine/audio/clip_decoder.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_checker.h"
#include "platform/audio/audio.h"

namespace hw {

namespace {

// Turns a scene name into a checked model, and that model into objects in a world. check_scene
// parks its result in prepared_, and build_scene takes it out and uses it up, or runs the check
// itself when nothing fitting is there. Both rest on prepare, which reloads changed materials,
// reuses or compiles the model and runs the checker over it. Checker and builder are handed
// assets_, whose callbacks lead back to clip_problem and clip. A sound decoded by the check waits
// in checked_clips_, so the build need not decode it again.
constexpr std::string_view kClipExtensions[] = {".wav", ".flac", ".ogg"};
/// Largest sound file a check decodes (a few minutes of music are far below it).
constexpr std::size_t kMaxClipBytes = std::size_t{512} << 20;

void log_problems(World& world, const ProblemList& problems) {
    for (const std::string& line : problems.lines())
        world.log().error(line);
}

}  // namespace

FileSceneSource::FileSceneSource(std::shared_ptr<const ContentFiles> files, FileSceneOptions options)
    : files_(std::move(files)), options_(std::move(options)) {
    // The version is taken before the load. If the file changes between the two calls, the older
    // version stays here and refresh_materials reads the file again.
    materials_version_ = files_->version(std::string(MaterialLibrary::kFile));
    materials_ = MaterialLibrary::load(*files_, options_.json, material_problems_);
    // Points at the member itself. refresh_materials assigns into materials_, so the pointer stays
    // good across reloads.
    assets_.materials = &materials_;
    assets_.clip_problem = [this](const World* world, std::string_view name) {
        return clip_problem(world, name);
    };
    assets_.clip = [this](World& world, std::string_view name) { return clip(world, name); };
}

bool FileSceneSource::has_scene(std::string_view name) const {
    return is_safe_content_name(name) && files_->exists(SceneLibrary::scene_path(name));
}

void FileSceneSource::refresh_materials() {
    const std::string version = files_->version(std::string(MaterialLibrary::kFile));
    // An empty version never counts as unchanged. Two empty versions in a row skip the reload only
    // while the file does not exist either.
    if (version == materials_version_ && !version.empty()) return;
    if (version.empty() && materials_version_.empty() && !files_->exists(std::string(MaterialLibrary::kFile)))
        return;
    ProblemList problems;
    materials_ = MaterialLibrary::load(*files_, options_.json, problems);
    material_problems_ = std::move(problems);
    materials_version_ = version;
}

std::optional<FileSceneSource::Prepared> FileSceneSource::prepare(World& world, std::string_view name,
                                                                  ProblemList& problems) {
    const std::string path = SceneLibrary::scene_path(name);
    if (!is_safe_content_name(name)) {
        problems.add(SceneProblem{std::string(name), false, {}, 0, "", "not a scene name"});
        return std::nullopt;
    }
    refresh_materials();
    Prepared prepared{std::string(name),
                      std::make_unique<SceneLibrary>(*files_, world.scripts(), options_.layers, options_.json,
                                                     options_.scene),
                      nullptr};
    // Set before compile_scene runs, so that the library has the shared parses when it needs them.
    prepared.library->share_parses(&parses_);
    prepared.model = parses_.find_compiled(path, world.scripts(), *files_);
    if (!prepared.model) {
        ProblemList found;
        std::shared_ptr<const SceneModel> compiled = prepared.library->compile_scene(path, found);
        // Only a compile without problems is kept. A kept model comes back from find_compiled
        // without a problem list, so keeping a faulty one would hide its problems from the next
        // check.
        if (compiled && found.empty())
            parses_.keep_compiled(path, world.scripts(), compiled, prepared.library->files_read());
        problems.merge(found);
        prepared.model = std::move(compiled);
    }
    // A model that compiled with problems is still checked, so one pass reports both kinds.
    if (prepared.model) {
        SceneChecker checker(*prepared.library, assets_, &world, problems);
        checker.check(*prepared.model);
    }
    // Any entry in problems fails the call, even one the caller put there beforehand, so callers
    // pass in an empty list.
    if (!prepared.model || !problems.empty()) return std::nullopt;
    return prepared;
}

ProblemList FileSceneSource::problems_of(World& world, std::string_view name) {
    ProblemList problems = material_problems_;
    ProblemList found;
    prepare(world, name, found);
    problems.merge(found);
    return problems;
}

// Leaves prepared_ alone and catches no exceptions, so a throw from the check or the build reaches
// the caller.
ProblemList FileSceneSource::build_into(World& world, std::string_view name) {
    ProblemList problems;
    std::optional<Prepared> prepared = prepare(world, name, problems);
    if (!prepared) return problems;
    SceneBuilder builder(*prepared->library, assets_, world, problems);
    builder.build_scene(*prepared->model);
    return problems;
}

bool FileSceneSource::check_scene(World& world, std::string_view name) {
    // Dropped first, so that no failing path below leaves an older result for build_scene to pick
    // up.
    prepared_.reset();
    const auto& list = world.build_list();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        world.log().error("scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    try {
        ProblemList problems;
        std::optional<Prepared> prepared = prepare(world, name, problems);
        log_problems(world, problems);
        if (!prepared) return false;
        prepared_ = std::move(prepared);
        return true;
    } catch (const std::exception& error) {
        world.log().error("scene \"" + std::string(name) + "\" could not be checked: " + error.what());
        return false;
    }
}

bool FileSceneSource::build_scene(World& world, std::string_view name) {
    std::optional<Prepared> prepared;
    // The result is moved out, so one check serves one build. A result for another name is
    // dropped, and check_scene then runs for this name, build list test included.
    if (prepared_ && prepared_->name == name) prepared.swap(prepared_);
    prepared_.reset();
    if (!prepared) {
        if (!check_scene(world, name)) return false;
        prepared.swap(prepared_);
    }
    ProblemList problems;
    SceneBuilder builder(*prepared->library, assets_, world, problems);
    bool built = false;
    try {
        built = builder.build_scene(*prepared->model);
    } catch (const std::exception& error) {
        world.log().error("scene \"" + std::string(name) + "\" could not be built: " + error.what());
    }
    log_problems(world, problems);
    // After a failed or throwing build, the templates the builder had created are destroyed here.
    // References that are already empty are skipped.
    if (!built)
        for (const ObjectRef& created : builder.created_templates())
            if (created) world.destroy(created);
    return built;
}

std::string FileSceneSource::clip_file(std::string_view name) const {
    if (!is_safe_content_name(name)) return {};
    // The order of the list decides: with both step.wav and step.ogg present, the name "step"
    // gives audio/step.wav.
    for (std::string_view extension : kClipExtensions) {
        std::string relative = "audio/" + std::string(name) + std::string(extension);
        if (files_->exists(relative)) return relative;
    }
    return {};
}

// Returns "" when the clip is usable. The cheap answers come first: a clip the Audio service
// knows, then one decoded by an earlier check. Only then is the file read and decoded, and
// failures are not remembered, so a later check tries again.
std::string FileSceneSource::clip_problem(const World* world, std::string_view name) {
    if (const Audio* audio = world ? world->service<Audio>() : nullptr)
        if (audio->clip(name)) return {};
    if (checked_clips_.count(name) != 0) return {};
    const std::string file = clip_file(name);
    if (file.empty()) return "no audio clip named \"" + std::string(name) + "\"";
    std::string error;
    const std::optional<std::string> bytes = files_->read(file, kMaxClipBytes, error);
    if (!bytes) return "audio clip \"" + std::string(name) + "\" cannot be read: " + error;
    DecodedClip decoded = decode_clip_bytes(*bytes, std::string(name), files_->display_name(file));
    if (!decoded.clip) return "audio clip \"" + std::string(name) + "\" cannot be decoded: " + decoded.error;
    checked_clips_.emplace(std::string(name),
                           CheckedClip{std::move(decoded.clip), std::move(decoded.warning)});
    return {};
}

std::shared_ptr<const AudioClip> FileSceneSource::clip(World& world, std::string_view name) {
    Audio* audio = world.service<Audio>();
    if (audio)
        if (std::shared_ptr<const AudioClip> known = audio->clip(name)) return known;
    if (auto checked = checked_clips_.find(name); checked != checked_clips_.end()) {
        // Written at the first use and then cleared, so a clip used many times warns once.
        if (!checked->second.warning.empty()) world.log().warning("audio clip " + checked->second.warning);
        checked->second.warning.clear();
        if (audio) audio->add_clip(checked->second.clip);
        return checked->second.clip;
    }
    const std::string file = clip_file(name);
    if (file.empty()) return nullptr;
    if (audio && !options_.audio_root.empty()) return audio->load_clip((options_.audio_root / file).string());
    auto it = stand_in_clips_.find(name);
    if (it == stand_in_clips_.end()) {
        auto stand_in = std::make_shared<AudioClip>();
        stand_in->name = std::string(name);
        it = stand_in_clips_.emplace(std::string(name), std::move(stand_in)).first;
    }
    if (audio) audio->add_clip(it->second);
    return it->second;
}

std::shared_ptr<FileSceneSource> install_file_scenes(World& world, const std::filesystem::path& content_root,
                                                     FileSceneOptions options) {
    // Must happen before options is moved into the source below.
    if (options.audio_root.empty()) options.audio_root = content_root;
    auto source = std::make_shared<FileSceneSource>(std::make_shared<DiskContentFiles>(content_root),
                                                    std::move(options));
    world.add_scene_source(source);
    return source;
}

}  // namespace hw
