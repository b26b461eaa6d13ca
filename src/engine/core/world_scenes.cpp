// Scene build list, loads by name and index, reloads and background loads.

#include <algorithm>
#include <string>

#include "engine/core/world_state.h"
#include "platform/world.h"

namespace hw {

void World::set_build_list(std::vector<std::string> scene_names) {
    build_list_ = std::move(scene_names);
}

void World::add_scene_source(std::shared_ptr<SceneSource> source) {
    // Null sources are dropped here because apply_scene_load calls each stored source without a
    // check.
    if (source) state_->scene_sources.push_back(std::move(source));
}

void World::add_code_scene(std::string name, std::function<void(World&)> build) {
    state_->code_scenes->add(std::move(name), std::move(build));
}

// Gives -1 for a name that is not listed, and the first position if a name is listed twice.
static int build_index_of(const std::vector<std::string>& list, std::string_view name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Just notes the index; the switch happens in apply_scene_load at the start of the next step, so
// the caller's objects outlive the call. A later request before then replaces this one.
void World::request_scene(int index) {
    state_->pending_scene = index;
}

void World::load_scene(std::string_view name) {
    int index = build_index_of(build_list_, name);
    if (index < 0) {
        log_.error("Scene \"" + std::string(name) +
                   "\" couldn't be loaded because it is not in the build list");
        return;
    }
    request_scene(index);
}

void World::load_scene(int build_index) {
    if (build_index < 0 || build_index >= static_cast<int>(build_list_.size())) {
        log_.error("Scene with build index " + std::to_string(build_index) +
                   " couldn't be loaded because it is not in the build list");
        return;
    }
    request_scene(build_index);
}

void World::reload_scene() {
    if (scene_index_ < 0) {
        log_.error("reload_scene: no scene is loaded");
        return;
    }
    request_scene(scene_index_);
}

// The state is shared between the returned handle and the async_loads queue, where
// apply_scene_load advances its progress once per frame.
AsyncSceneLoad World::load_scene_async(std::string_view name) {
    auto load = std::make_shared<SceneLoadState>();
    load->scene_name = std::string(name);
    load->scene_index = build_index_of(build_list_, name);
    if (load->scene_index < 0) {
        log_.error("Scene \"" + std::string(name) +
                   "\" couldn't be loaded because it is not in the build list");
        // This load never enters the queue, so its progress does not move and it is never
        // activated.
        return AsyncSceneLoad(load);
    }
    load->valid = true;
    // With no frames to wait, the load starts at the activation threshold and can switch scenes in
    // the next apply_scene_load.
    if (settings_.async_load_frames == 0) load->progress = 0.9f;
    state_->async_loads.push_back(load);
    return AsyncSceneLoad(load);
}

void World::apply_scene_load() {
    // Taken and cleared before the switch, so a request made while the new scene is being built
    // stays pending for the next frame.
    int target = state_->pending_scene;
    state_->pending_scene = -1;
    std::shared_ptr<SceneLoadState> activated;
    for (auto& load : state_->async_loads) {
        if (load->done) continue;
        if (load->progress < 0.9f) {
            // With async_load_frames at 3, progress grows by 0.3 a frame, reaches 0.9 in the third
            // and can activate in the fourth.
            float step = 0.9f / static_cast<float>(std::max(1, settings_.async_load_frames));
            load->progress = std::min(0.9f, load->progress + step);
            // Snaps to exactly 0.9, since a sum that rounding left just below it would cost one
            // more frame.
            if (load->progress > 0.9f - 1e-6f) load->progress = 0.9f;
        } else if (load->allow_activation && !activated && target < 0) {
            // One load at most is activated per frame, the earliest in the queue that is allowed.
            // A direct request goes first and leaves the waiting loads queued.
            activated = load;
        }
    }
    if (activated) target = activated->scene_index;
    if (target < 0) return;

    // A copy, so the name stays valid if the build list is replaced while the scene is being
    // built.
    const std::string name = build_list_[static_cast<std::size_t>(target)];
    SceneSource* source = nullptr;
    // Searched from the back, so the source added last wins when several have the scene.
    for (auto it = state_->scene_sources.rbegin(); it != state_->scene_sources.rend(); ++it)
        if ((*it)->has_scene(name)) {
            source = it->get();
            break;
        }
    // Also takes the activated load out of the queue; otherwise it would be tried and reported
    // again every frame.
    const auto give_up = [&](const std::string& why) {
        log_.error(why);
        if (activated)
            state_->async_loads.erase(
                std::remove(state_->async_loads.begin(), state_->async_loads.end(), activated),
                state_->async_loads.end());
    };
    if (!source) return give_up("Scene \"" + name + "\" is in the build list but nothing can build it");
    // Asked before anything is unloaded, so a refusal leaves the current scene in place.
    if (!source->check_scene(*this, name))
        return give_up("Scene \"" + name + "\" was not loaded; the current scene stays");

    unload_scene_objects();

    scene_name_ = name;
    scene_index_ = target;
    ++scene_load_count_;
    {
        BuildScope scope(*this);
        if (!source->build_scene(*this, name)) {
            log_.error("Scene \"" + name + "\" failed to build; its objects were removed");
            // Walks a copy of the roots, so that removing objects may change scene_roots during
            // the loop.
            std::vector<GameObject*> partial = state_->scene_roots;
            for (GameObject* root : partial)
                remove_now(*root);
            state_->pending_awake.clear();
        }
    }
    bury_removed();
    if (activated) {
        activated->progress = 1.0f;
        activated->done = true;
    }
    auto finished = [](const std::shared_ptr<SceneLoadState>& load) { return load->done; };
    state_->async_loads.erase(
        std::remove_if(state_->async_loads.begin(), state_->async_loads.end(), finished),
        state_->async_loads.end());
    for (auto& [type, service] : state_->services)
        service->on_scene_loaded(*this);
}

}  // namespace hw
