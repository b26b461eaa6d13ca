#pragma once
// The bundled materials (content/materials.json): named looks that scene files refer to.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/content_files.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_problem.h"
#include "platform/render/material.h"

namespace hw {

/// Materials by name as the materials file describes them. A scene that names one gets a shared
/// copy registered with the world's Assets service. Plain value; not thread-safe.
class MaterialLibrary {
public:
    /// The file the library is read from, relative to the content folder.
    static constexpr std::string_view kFile = "materials.json";

    /// Reads `materials.json` from `files`; a missing file gives an empty library, a malformed
    /// one adds its problems to `problems` and keeps the entries that were sound.
    static MaterialLibrary load(const ContentFiles& files, const JsonLimits& limits, ProblemList& problems);
    /// Reads the library from `text`, known as `file_name` in messages.
    static MaterialLibrary parse(std::string_view text, const std::string& file_name,
                                 const JsonLimits& limits, ProblemList& problems);

    /// The material named `name`, or nullptr.
    const Material* find(std::string_view name) const;
    /// Adds (or replaces) a material under its own name.
    void add(Material material) { materials_[material.name()] = std::move(material); }
    /// Number of materials.
    std::size_t size() const { return materials_.size(); }

private:
    std::map<std::string, Material, std::less<>> materials_;
};

}  // namespace hw
