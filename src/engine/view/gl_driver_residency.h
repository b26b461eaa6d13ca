#pragma once
// Keeping the OpenGL driver in memory once a context has brought it in.
//
// Mesa's drivers keep some allocations reachable only from their own globals for the life of the
// driver, and EGL closes the driver (dlclose) when the last display goes, with SDL's window. Those
// allocations then hang in the heap with nothing pointing at them (the leak checker reports them from
// an unloaded module), and the next window loads and sets up the whole driver again. The game keeps
// every library that a GL context loaded resident until the process ends instead.

#include <set>
#include <string>
#include <utility>

namespace hw::view {

/// The shared libraries the process has loaded, by path, at one moment.
class LoadedLibraries {
public:
    /// The libraries loaded right now (empty where the platform cannot list them, as in a browser).
    static LoadedLibraries now();
    /// True when `path` was loaded at that moment.
    bool contains(const std::string& path) const { return paths_.count(path) != 0; }
    /// Every path, sorted (a copy of its own when asked of a temporary, so a loop over
    /// `now().paths()` holds).
    const std::set<std::string>& paths() const& { return paths_; }
    std::set<std::string> paths() && { return std::move(paths_); }

private:
    std::set<std::string> paths_;
};

/// Keeps every library loaded since `before` (the GL driver and what it pulled in) loaded until the
/// process ends, whoever closes it. Returns the paths it kept; empty when nothing new was loaded.
std::set<std::string> keep_loaded_since(const LoadedLibraries& before);

}  // namespace hw::view
