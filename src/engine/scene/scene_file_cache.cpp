// Parsed scene and template files kept between loads.

#include "engine/scene/scene_file_cache.h"

namespace hw {

std::shared_ptr<const SceneFile> SceneFileCache::find(const std::string& relative,
                                                      const std::string& version) const {
    if (version.empty()) return nullptr;
    auto it = files_.find(relative);
    if (it == files_.end() || it->second.version != version) return nullptr;
    return it->second.file;
}

void SceneFileCache::keep(const std::string& relative, const std::string& version,
                          std::shared_ptr<const SceneFile> file) {
    if (version.empty() || !file) {
        files_.erase(relative);
        return;
    }
    files_[relative] = Entry{version, std::move(file)};
}

}  // namespace hw
