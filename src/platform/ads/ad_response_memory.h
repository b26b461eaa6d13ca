#pragma once
// The response id each placement class remembers, kept per world.

#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace hw {

/// The latest response id of each placement class, shared by every instance of that class. It
/// lives on the world's ad network, so it outlives scene loads for the life of the world (the
/// game's process holds one world) without being global state shared between worlds.
class AdResponseMemory {
public:
    /// The id placement class P remembered last, or none before its first response.
    template <class Placement>
    std::optional<std::string> latest() const {
        auto it = ids_.find(typeid(Placement));
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    /// Replaces the id placement class P remembers.
    template <class Placement>
    void remember(std::string response_id) {
        ids_[typeid(Placement)] = std::move(response_id);
    }

private:
    std::unordered_map<std::type_index, std::string> ids_;
};

}  // namespace hw
