// The materials file: {"materials": [{"name": ..., "color": [r, g, b, a], "colors": {...},
// "on_top": bool, "texture": "file.png", "texture_tile": [u, v], "texture_sides_only": false,
// "texture_bare_ends": 0}]}.

#include "engine/scene/material_library.h"

#include "engine/scene/field_reader.h"

namespace hw {

namespace {

/// Reads colours of the materials file and reports its problems; it holds no references.
class MaterialReadContext final : public ReadContext {
public:
    // Keeps references to the file name, line index and problem list, so all three must outlive
    // the context; parse creates it after them and uses it only within the call.
    MaterialReadContext(const std::string& file, const LineIndex& lines, ProblemList& problems)
        : file_(file), lines_(lines), problems_(problems) {}
    // Turns a byte offset into a line and column through the index, which must have been built
    // from the same text the offset refers to.
    void problem(std::size_t offset, const std::string& path, std::string message) override {
        problems_.add(SceneProblem{file_, true, lines_.position(offset), offset, path, std::move(message)});
    }
    // A default LayerNames, holding just the built-in names, is enough to satisfy the interface.
    const LayerNames& layer_names() const override { return layers_; }
    // Like the three overrides after it, reports the value and leaves the output reference
    // untouched.
    void resolve_object(const RefSpec&, const JsonValue& at, const std::string& path, ObjectRef&) override {
        problem(at.offset, path, "a material holds no references");
    }
    void resolve_component(const RefSpec&, const JsonValue& at, const std::string& path,
                           const ComponentRefField&) override {
        problem(at.offset, path, "a material holds no references");
    }
    void resolve_material(const std::string&, const JsonValue& at, const std::string& path,
                          std::shared_ptr<Material>&) override {
        problem(at.offset, path, "a material holds no references");
    }
    void resolve_clip(const std::string&, const JsonValue& at, const std::string& path,
                      std::shared_ptr<const AudioClip>&) override {
        problem(at.offset, path, "a material holds no references");
    }

private:
    const std::string& file_;
    const LineIndex& lines_;
    ProblemList& problems_;
    LayerNames layers_;
};

}  // namespace

// Reads the file and hands its text to parse. Only a missing file is silent; one that exists but
// cannot be read adds a problem and also gives an empty library.
MaterialLibrary MaterialLibrary::load(const ContentFiles& files, const JsonLimits& limits,
                                      ProblemList& problems) {
    const std::string name(kFile);
    if (!files.exists(name)) return {};
    std::string error;
    std::optional<std::string> text = files.read(name, limits.max_bytes, error);
    if (!text) {
        // There is no text to point into, so the problem carries no position.
        problems.add(SceneProblem{name, false, {}, 0, "", error});
        return {};
    }
    return parse(*text, name, limits, problems);
}

MaterialLibrary MaterialLibrary::parse(std::string_view text, const std::string& file_name,
                                       const JsonLimits& limits, ProblemList& problems) {
    MaterialLibrary library;
    // Built before parsing because a syntax error needs its offset turned into a line as well.
    const LineIndex lines(text);
    JsonParseResult parsed = parse_json(text, limits);
    if (!parsed.ok()) {
        // A syntax error anywhere loses the whole file, while the errors found further down cost
        // at most one entry or one value.
        problems.add(SceneProblem{file_name, true, lines.position(parsed.error_offset), parsed.error_offset,
                                  "", "malformed JSON: " + parsed.error});
        return library;
    }
    MaterialReadContext context(file_name, lines, problems);
    const JsonValue& root = *parsed.value;
    const JsonValue* list = root.find("materials");
    // A root that is not an object, or has no list, ends the read with a single problem at the
    // root.
    if (!root.is_object() || !list || !list->is_array()) {
        context.problem(root.offset, "", "expected an object with a \"materials\" list");
        return library;
    }
    // Unknown keys beside the list are reported, but the list is still read.
    for (const auto& member : root.members)
        if (member.key != "materials")
            context.problem(member.key_offset, member.key, "unknown key \"" + member.key + "\"");
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        const JsonValue& entry = list->items[i];
        // The index counts rejected entries too, so materials[2] is the third entry as written in
        // the file.
        const std::string path = "materials[" + std::to_string(i) + "]";
        const JsonValue* name = entry.find("name");
        // An empty name is refused like a missing one, since the name is the key scenes look a
        // material up by.
        if (!entry.is_object() || !name || !name->is_string() || name->text.empty()) {
            context.problem(entry.offset, path, "a material needs a \"name\"");
            continue;
        }
        // The first entry with a name wins. Without this test add would silently replace it with
        // the later one.
        if (library.find(name->text)) {
            context.problem(name->offset, path + ".name", "a second material named \"" + name->text + "\"");
            continue;
        }
        // Starts from the defaults of Material, so keys left out of the entry keep them.
        Material material(name->text);
        // A bad value is reported but does not drop the material, so scenes that name it can still
        // find it.
        for (const auto& member : entry.members) {
            const std::string member_path = path + "." + member.key;
            if (member.key == "name") continue;
            if (member.key == "color") {
                // White is the starting value handed to the reader, and the colour is set whatever
                // the reader reports.
                Color color = Color::kWhite;
                ValueReader(member.value, member_path, context).visit({}, color);
                material.set_color(color);
            } else if (member.key == "colors" && member.value.is_object()) {
                // Each key names a colour property and goes into the message path, as in
                // materials[0].colors.glow.
                for (const auto& property : member.value.members) {
                    Color color = Color::kWhite;
                    ValueReader(property.value, member_path + "." + property.key, context).visit({}, color);
                    material.set_color(property.key, color);
                }
            } else if (member.key == "texture") {
                // The texture settings share one struct, so this and the other texture keys copy
                // it, change their own part and store it back. That lets the keys come in any
                // order without erasing one another.
                SurfaceTexture texture = material.texture();
                ValueReader(member.value, member_path, context).visit({}, texture.file);
                material.set_texture(texture);
            } else if (member.key == "texture_tile") {
                Vector2 tile{1.0f, 1.0f};
                ValueReader(member.value, member_path, context).visit({}, tile);
                // Written as a negated test so that NaN fails too. [2, 0] passes, while [-1, 2] is
                // reported and leaves the tile sizes as they were.
                if (!(tile.x >= 0.0f && tile.y >= 0.0f && tile.x < 1e6f && tile.y < 1e6f)) {
                    context.problem(member.value.offset, member_path,
                                    "expected two sizes in metres, 0 or more (0: stretched over the width)");
                } else {
                    SurfaceTexture texture = material.texture();
                    texture.tile_u = tile.x;
                    texture.tile_v = tile.y;
                    material.set_texture(texture);
                }
            } else if (member.key == "texture_bare_ends") {
                SurfaceTexture texture = material.texture();
                ValueReader(member.value, member_path, context).visit({}, texture.bare_ends);
                // The value was read into a copy, so a rejected one is dropped by not storing that
                // copy.
                if (!(texture.bare_ends >= 0.0f && texture.bare_ends < 1e6f))
                    context.problem(member.value.offset, member_path, "expected metres, 0 or more");
                else
                    material.set_texture(texture);
            } else if (member.key == "texture_sides_only") {
                SurfaceTexture texture = material.texture();
                ValueReader(member.value, member_path, context).visit({}, texture.sides_only);
                material.set_texture(texture);
            } else if (member.key == "on_top" && member.value.is_bool()) {
                material.set_draws_on_top(member.value.boolean);
            } else if (member.key == "on_top") {
                // Reached only when the value is not a boolean, because the branch above takes
                // those. The "colors" branch below works the same way for values that are not
                // objects.
                context.problem(member.value.offset, member_path,
                                "expected true or false, got " + describe_json(member.value));
            } else if (member.key == "colors") {
                context.problem(member.value.offset, member_path,
                                "expected an object of named colours, got " + describe_json(member.value));
            } else {
                // Points at the key, not the value, since the key is what was not recognised.
                context.problem(member.key_offset, member_path, "unknown key \"" + member.key + "\"");
            }
        }
        // The name was found to be free above, so this adds an entry and does not replace one.
        library.add(std::move(material));
    }
    return library;
}

const Material* MaterialLibrary::find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    // The pointer returned stays valid when other materials are added, as map nodes do not move.
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace hw
