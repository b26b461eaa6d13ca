// Parsed scene and template files kept between loads.

#include "engine/scene/scene_file_cache.h"

namespace hw {

// Holds two linked maps: parses, checked by version, and compiled models, valid while the parses
// they came from are still the ones held for the current versions. Since keep_compiled checks its
// sources against the first map, parses have to go through keep before the model built from them.
std::shared_ptr<const SceneFile> SceneFileCache::find(const std::string& relative,
                                                      const std::string& version) const {
    if (version.empty()) return nullptr;
    auto it = files_.find(relative);
    if (it == files_.end() || it->second.version != version) return nullptr;
    return it->second.file;
}

void SceneFileCache::keep(const std::string& relative, const std::string& version,
                          std::shared_ptr<const SceneFile> file) {
    // Also drops an earlier parse, so a file that stopped parsing does not hold on to its last
    // good one.
    if (version.empty() || !file) {
        files_.erase(relative);
        return;
    }
    files_[relative] = Entry{version, std::move(file)};
}

std::shared_ptr<const SceneModel> SceneFileCache::find_compiled(const std::string& relative,
                                                                const ScriptRegistry& registry,
                                                                const ContentFiles& files) const {
    auto it = compiled_.find(relative);
    if (it == compiled_.end() || it->second.registry != &registry) return nullptr;
    // Compares pointers, not contents: a file parsed again gives a new object, which retires the
    // models built from the old one.
    for (const auto& [source, parse] : it->second.sources)
        if (find(source, files.version(source)) != parse) return nullptr;
    return it->second.model;
}

void SceneFileCache::keep_compiled(const std::string& relative, const ScriptRegistry& registry,
                                   std::shared_ptr<const SceneModel> model,
                                   const std::map<std::string, std::shared_ptr<const SceneFile>>& sources) {
    for (const auto& [source, parse] : sources) {
        // A model with a source that was replaced or not kept would fail find_compiled, so it is
        // refused and any older model dropped.
        auto known = files_.find(source);
        if (known == files_.end() || known->second.file != parse) {
            compiled_.erase(relative);
            return;
        }
    }
    compiled_[relative] = Compiled{&registry, std::move(model), sources};
}

}  // namespace hw
