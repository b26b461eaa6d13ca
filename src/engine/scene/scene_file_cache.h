#pragma once
// Parsed scene and template files kept between loads, read again when the file changes.

#include <map>
#include <memory>
#include <string>

#include "engine/scene/content_files.h"
#include "engine/scene/scene_model.h"

namespace hw {

/// The parsed files of one content folder, by relative path, each with the version of the file it
/// was parsed from (ContentFiles::version). A file is parsed once per version: a scene loaded
/// again, or a template placed by several scenes, reuses the parse; a file edited on disk is read
/// again at its next use. Only files that parsed as JSON are kept, so a broken file reports its
/// problem on every load. Scenes compiled without a problem are kept too, for as long as the
/// files they were compiled from stay the same. Owned by a FileSceneSource; main thread only.
class SceneFileCache {
public:
    /// The parsed file at `relative` when it was parsed from `version` (non-empty); else nullptr.
    std::shared_ptr<const SceneFile> find(const std::string& relative, const std::string& version) const;
    /// Keeps `file` as the parse of `relative` at `version`; an empty version keeps nothing.
    void keep(const std::string& relative, const std::string& version, std::shared_ptr<const SceneFile> file);
    /// Number of files kept.
    std::size_t size() const { return files_.size(); }

    /// The model compiled from the scene file at `relative` for `registry`, while every file it
    /// was compiled from is still the one parsed from the file's current version in `files`;
    /// else nullptr.
    std::shared_ptr<const SceneModel> find_compiled(const std::string& relative,
                                                    const ScriptRegistry& registry,
                                                    const ContentFiles& files) const;
    /// Keeps `model`, compiled without a problem for `registry` from `sources` (every file the
    /// compile read, by relative path), as the model of the scene file at `relative`.
    void keep_compiled(const std::string& relative, const ScriptRegistry& registry,
                       std::shared_ptr<const SceneModel> model,
                       const std::map<std::string, std::shared_ptr<const SceneFile>>& sources);

private:
    struct Entry {
        std::string version;
        std::shared_ptr<const SceneFile> file;
    };
    struct Compiled {
        const ScriptRegistry* registry = nullptr;
        std::shared_ptr<const SceneModel> model;
        std::map<std::string, std::shared_ptr<const SceneFile>> sources;
    };
    std::map<std::string, Entry, std::less<>> files_;
    std::map<std::string, Compiled, std::less<>> compiled_;
};

}  // namespace hw
