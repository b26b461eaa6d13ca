#pragma once
// The handle of a background scene load.

#include <memory>
#include <string>

namespace hw {

/// Shared state of one background load; the world advances it, the caller reads it.
struct SceneLoadState {
    std::string scene_name;
    int scene_index = -1;
    float progress = 0.0f;
    bool done = false;
    bool allow_activation = true;
    bool valid = false;
};

/// A background scene load started by World::load_scene_async. Its progress rises to exactly
/// 0.9 while activation is held back; once allowed, the scene switch happens at the start of the
/// next frame and the load reports done with progress 1. Cheap to copy; outlives the scene that
/// started it. A load of an unknown scene never progresses.
class AsyncSceneLoad {
public:
    AsyncSceneLoad() : state_(std::make_shared<SceneLoadState>()) {}
    explicit AsyncSceneLoad(std::shared_ptr<SceneLoadState> state) : state_(std::move(state)) {}

    /// Fraction loaded, 0 to 1; stays at exactly 0.9 until activation is allowed.
    float progress() const { return state_->progress; }
    /// True once the new scene replaced the old ones.
    bool is_done() const { return state_->done; }
    /// Holds activation back (false) or lets it happen (true).
    void set_allow_activation(bool allow) { state_->allow_activation = allow; }
    /// Whether activation may happen.
    bool allow_activation() const { return state_->allow_activation; }
    /// The scene being loaded.
    const std::string& scene_name() const { return state_->scene_name; }

private:
    std::shared_ptr<SceneLoadState> state_;
};

}  // namespace hw
