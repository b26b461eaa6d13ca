#pragma once
// The explicit table of script classes a world knows, by name (for scene files) and by type.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/script.h"

namespace hw {

/// Script classes by name and by C++ type. Each gameplay folder fills it with one explicit
/// `register_<folder>_scripts(registry)` call; no static initialisers. Owned by the World;
/// entries live as long as the registry and never move.
class ScriptRegistry {
public:
    /// Registers script class T under `name` (the name scene files use); registering the same
    /// class again returns the existing entry. Two classes under one name is a programming error
    /// and throws std::logic_error.
    template <class T>
    const ScriptType& add(std::string name) {
        if (auto it = by_type_.find(typeid(T)); it != by_type_.end()) return *it->second;
        if (by_name_.count(name)) throw std::logic_error("two script classes registered as " + name);
        auto type = std::make_unique<ScriptType>(ScriptType::make<T>(name));
        const ScriptType& entry = *type;
        by_name_.emplace(std::move(name), type.get());
        by_type_.emplace(typeid(T), type.get());
        owned_.push_back(std::move(type));
        return entry;
    }
    /// The entry of script class T, registering it under its C++ name when code attaches a
    /// class that no scene file names.
    template <class T>
    const ScriptType& type_of() {
        if (auto it = by_type_.find(typeid(T)); it != by_type_.end()) return *it->second;
        return add<T>(typeid(T).name());
    }
    /// The class registered under `name`, or nullptr.
    const ScriptType* find(std::string_view name) const {
        auto it = by_name_.find(std::string(name));
        return it == by_name_.end() ? nullptr : it->second;
    }
    /// Every registered class, ordered by name.
    const std::map<std::string, const ScriptType*>& by_name() const { return by_name_; }

private:
    std::map<std::string, const ScriptType*> by_name_;
    std::unordered_map<std::type_index, const ScriptType*> by_type_;
    std::vector<std::unique_ptr<ScriptType>> owned_;
};

}  // namespace hw
