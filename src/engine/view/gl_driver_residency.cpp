// Listing the loaded libraries and pinning the new ones.

#include "engine/view/gl_driver_residency.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

namespace hw::view {

LoadedLibraries LoadedLibraries::now() {
    LoadedLibraries loaded;
#ifndef __EMSCRIPTEN__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            return 0;
        },
        &loaded.paths_);
#endif
    return loaded;
}

std::set<std::string> keep_loaded_since(const LoadedLibraries& before) {
    std::set<std::string> kept;
#ifndef __EMSCRIPTEN__
    const LoadedLibraries after = LoadedLibraries::now();
    for (const std::string& path : after.paths()) {
        if (before.contains(path)) continue;
        // Already loaded: RTLD_NOLOAD only marks it never to be unloaded; the handle stays open.
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr) kept.insert(path);
    }
#else
    (void)before;
#endif
    return kept;
}

}  // namespace hw::view
