#pragma once
// Scenes from files: content/scenes/<name>.json for every build-list name, checked in full before
// the current scene goes, with templates, materials and clips from the same content folder.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/content_files.h"
#include "engine/scene/layer_names.h"
#include "engine/scene/material_library.h"
#include "engine/scene/scene_assets.h"
#include "engine/scene/scene_file_cache.h"
#include "engine/scene/scene_model.h"
#include "platform/world.h"

namespace hw {

/// Settings of a FileSceneSource.
struct FileSceneOptions {
    LayerNames layers;
    JsonLimits json;
    SceneLimits scene;
    /// Folder that audio/<name>.wav|.flac|.ogg resolve against when the Audio service decodes
    /// them (usually the content folder); empty: clips come only from the Audio service, or are
    /// silent stand-ins named after the file when the world has no Audio service.
    std::filesystem::path audio_root;
};

/// The SceneSource of scene files. A scene name is only ever looked up as a build-list entry and
/// only as scenes/<name>.json inside the content files. check_scene reads and checks the whole
/// scene (its templates too) and logs every problem as one error line; a scene with problems is
/// not loaded. build_scene builds what check_scene checked. Scene, template and materials files
/// are parsed once per version of the file, and a scene is compiled once while the files it was
/// compiled from stay the same; every later check and build reuses them, and a file changed on
/// disk is read again at its next use. Shared by the world that installs it.
class FileSceneSource final : public SceneSource {
public:
    /// A source over `files` (which it keeps).
    explicit FileSceneSource(std::shared_ptr<const ContentFiles> files, FileSceneOptions options = {});
    FileSceneSource(const FileSceneSource&) = delete;
    FileSceneSource& operator=(const FileSceneSource&) = delete;

    bool has_scene(std::string_view name) const override;
    bool check_scene(World& world, std::string_view name) override;
    bool build_scene(World& world, std::string_view name) override;

    /// Every problem of scene `name` as loading it into `world` would find them (nothing is
    /// built); the problems of the materials file come first.
    ProblemList problems_of(World& world, std::string_view name);
    /// Checks scene `name` and, when it has no problem, builds it into `world` beside whatever is
    /// there, whether or not the build list names it (the dump command, tests). Call inside a
    /// build scope. Returns the problems; empty means built.
    ProblemList build_into(World& world, std::string_view name);
    /// The assets this source resolves names against.
    const SceneAssets& assets() const { return assets_; }
    /// The source's settings.
    const FileSceneOptions& options() const { return options_; }
    /// The content files.
    const ContentFiles& files() const { return *files_; }
    /// The bundled materials.
    const MaterialLibrary& materials() const { return materials_; }
    /// The parses kept between loads.
    const SceneFileCache& parses() const { return parses_; }
    /// The problems of the materials file, as of its latest reading.
    const ProblemList& material_problems() const { return material_problems_; }

private:
    struct Prepared {
        std::string name;
        std::unique_ptr<SceneLibrary> library;
        std::shared_ptr<const SceneModel> model;
    };
    std::optional<Prepared> prepare(World& world, std::string_view name, ProblemList& problems);
    std::shared_ptr<const AudioClip> clip(World& world, std::string_view name);
    std::string clip_problem(const World* world, std::string_view name);
    std::string clip_file(std::string_view name) const;
    void refresh_materials();

    std::shared_ptr<const ContentFiles> files_;
    FileSceneOptions options_;
    ProblemList material_problems_;
    MaterialLibrary materials_;
    std::string materials_version_;
    SceneFileCache parses_;
    SceneAssets assets_;
    std::optional<Prepared> prepared_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> stand_in_clips_;
    /// A clip a check decoded, and the warning its first build writes ("" once written).
    struct CheckedClip {
        std::shared_ptr<const AudioClip> clip;
        std::string warning;
    };
    std::map<std::string, CheckedClip, std::less<>> checked_clips_;
};

/// Adds a FileSceneSource over the content folder `content_root` to `world` and returns it.
std::shared_ptr<FileSceneSource> install_file_scenes(World& world, const std::filesystem::path& content_root,
                                                     FileSceneOptions options = {});

}  // namespace hw
