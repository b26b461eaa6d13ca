// check, schema and dump: which files a target stands for, and what each command prints.

#include "engine/scene/scene_commands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>

#include "engine/scene/file_scene_source.h"
#include "engine/scene/scene_checker.h"
#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_model.h"
#include "engine/scene/scene_schema.h"
#include "platform/game_object.h"

namespace hw {

namespace {

namespace fs = std::filesystem;

/// The virtual scene path a stray file (outside any content folder) is read under.
constexpr const char* kStrayScene = "scenes/(file).json";

// The kind picks the check in check_group: scenes are compiled and then checked, templates are
// checked by name, and a materials file reports what the scene source found in the materials. The
// layout check takes scenes and skips the other two.
enum class FileKind { kScene, kTemplate, kMaterials };

/// One file to check, within the content folder it belongs to.
struct CheckedFile {
    FileKind kind;
    // Joined with a forward slash, as in "scenes/Intro.json". Both check commands sort by it and
    // drop repeats by it, so it must be spelled the same however the user typed the target.
    std::string relative;  ///< path within the content folder
    // Empty for a materials file.
    std::string name;      ///< scene or template name
};

/// The files of one content folder to check, plus the stray files read as scenes.
struct ContentGroup {
    // For a stray this is the bundled content folder, not the folder the file lies in, so its
    // templates and assets are looked up there.
    fs::path root;
    std::vector<CheckedFile> files;
    std::vector<fs::path> strays;
};

std::string stem(const fs::path& path) {
    return path.stem().string();
}

// Sorts one file into its group by the name of the folder directly above it. "/c/scenes/a.json"
// joins group "/c" as "scenes/a.json", while "/c/scenes/old/a.json" is a stray because its parent
// is "old".
void add_file(std::map<std::string, ContentGroup>& groups, const fs::path& file, const fs::path& bundled) {
    // The root taken from this path is the map key, so "c/scenes/a.json" and "./c/scenes/a.json"
    // must come out alike to share a group. The normalizing works on the text alone and does not
    // follow symbolic links.
    const fs::path absolute = fs::absolute(file).lexically_normal();
    const std::string folder = absolute.parent_path().filename().string();
    const bool json = absolute.extension() == ".json";
    // Tested before the materials name, so a "materials.json" inside a scenes folder counts as a
    // scene.
    if (json && (folder == "scenes" || folder == "templates")) {
        const fs::path root = absolute.parent_path().parent_path();
        ContentGroup& group = groups[root.string()];
        group.root = root;
        const FileKind kind = folder == "scenes" ? FileKind::kScene : FileKind::kTemplate;
        group.files.push_back({kind, folder + "/" + absolute.filename().string(), stem(absolute)});
        return;
    }
    if (absolute.filename() == "materials.json") {
        const fs::path root = absolute.parent_path();
        ContentGroup& group = groups[root.string()];
        group.root = root;
        group.files.push_back({FileKind::kMaterials, "materials.json", ""});
        return;
    }
    // The prefix keeps this key apart from the absolute folder paths used as keys above, so a
    // group holds either content files or strays, not both.
    ContentGroup& group = groups["stray:" + absolute.string()];
    group.root = bundled;
    group.strays.push_back(absolute);
}

// Looks directly inside the two folders and not below them, then for the materials file beside
// them. Any of the three may be absent.
void add_content_folder(std::map<std::string, ContentGroup>& groups, const fs::path& root,
                        const fs::path& bundled) {
    std::error_code code;
    for (const char* folder : {"scenes", "templates"}) {
        std::vector<fs::path> found;
        // The error code overloads keep a missing or unreadable folder from throwing: the loop
        // just ends. The next call resets the code, so a content folder without "scenes" still has
        // its templates listed.
        for (fs::directory_iterator it(root / folder, code), end; !code && it != end; it.increment(code))
            if (it->path().extension() == ".json") found.push_back(it->path());
        // Directory iteration has no fixed order; sorting gives the same order on every run.
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found)
            add_file(groups, file, bundled);
    }
    if (fs::is_regular_file(root / "materials.json", code))
        add_file(groups, root / "materials.json", bundled);
}

bool is_content_folder(const fs::path& folder) {
    std::error_code code;
    return fs::is_directory(folder / "scenes", code) || fs::is_directory(folder / "templates", code) ||
           fs::is_regular_file(folder / "materials.json", code);
}

/// Checks the files of one group; returns how many files it checked. Their names as problems
/// name them are added to `names`.
std::size_t check_group(World& world, const ContentGroup& group, const LayerNames& layers,
                        ProblemList& problems, std::set<std::string>& names) {
    // Filled before any check runs, so that check_command can tell problems in the files asked for
    // from problems in templates those files merely use.
    for (const CheckedFile& file : group.files)
        names.insert(file.relative);
    for (const fs::path& stray : group.strays)
        names.insert(stray.string());
    auto disk = std::make_shared<DiskContentFiles>(group.root);
    auto files = std::make_shared<OverlayContentFiles>(disk);
    FileSceneOptions options;
    options.layers = layers;
    FileSceneSource source(files, options);
    // One library and one checker serve all content files of the group, so a template placed by
    // ten scenes is parsed and checked once. The library holds references to the overlay, the
    // registry and the layers, which therefore have to outlive it.
    SceneLibrary library(*files, world.scripts(), source.options().layers, options.json, options.scene);
    SceneChecker checker(library, source.assets(), &world, problems);
    checker.set_check_mesh_names(true);
    std::size_t checked = 0;
    // A null model means the file could not be read or parsed, and the library has already added
    // the reason. A model can also come back with problems recorded; it is still checked, so one
    // run reports both sorts.
    auto check_scene = [&](const std::string& relative) {
        if (std::unique_ptr<SceneModel> model = library.compile_scene(relative, problems))
            checker.check(*model);
    };
    for (const CheckedFile& file : group.files) {
        ++checked;
        if (file.kind == FileKind::kScene) {
            check_scene(file.relative);
        } else if (file.kind == FileKind::kTemplate) {
            // The checker turns the name back into a path under "templates/", so a name that fails
            // this test is reported here and not looked up.
            if (is_safe_content_name(file.name))
                checker.check_template(file.name);
            else
                problems.add(SceneProblem{file.relative, false, {}, 0, "", "not a template name"});
        } else {
            problems.merge(source.material_problems());
        }
    }
    for (const fs::path& stray : group.strays) {
        ++checked;
        // Every stray is read under the same virtual path, and a library caches parses by path. A
        // shared overlay and library would hand the second stray the first one's content, so each
        // gets its own pair over the common disk files.
        auto single = std::make_shared<OverlayContentFiles>(disk);
        single->map(kStrayScene, stray);
        SceneLibrary stray_library(*single, world.scripts(), layers, options.json, options.scene);
        SceneChecker stray_checker(stray_library, source.assets(), &world, problems);
        stray_checker.set_check_mesh_names(true);
        if (std::unique_ptr<SceneModel> model = stray_library.compile_scene(kStrayScene, problems))
            stray_checker.check(*model);
    }
    return checked;
}

/// The groups of files `targets` stand for; false (message on `err`) when one does not exist.
bool collect_targets(const std::vector<std::string>& targets, const fs::path& bundled_content,
                     std::map<std::string, ContentGroup>& groups, std::ostream& err) {
    std::error_code code;
    if (targets.empty()) add_content_folder(groups, bundled_content, bundled_content);
    for (const std::string& target : targets) {
        const fs::path path(target);
        // A content folder contributes its known places only; any other folder is searched to the
        // bottom. With "work/game/scenes/a.json" and "work/notes.json", target "work" yields a
        // scene in group "work/game" and a stray.
        if (fs::is_directory(path, code)) {
            if (is_content_folder(path)) {
                add_content_folder(groups, path, bundled_content);
                continue;
            }
            std::vector<fs::path> found;
            for (fs::recursive_directory_iterator it(path, code), end; !code && it != end; it.increment(code))
                if (it->is_regular_file(code) && it->path().extension() == ".json")
                    found.push_back(it->path());
            std::sort(found.begin(), found.end());
            for (const fs::path& file : found)
                add_file(groups, file, bundled_content);
        } else if (fs::is_regular_file(path, code)) {
            // A file named outright is taken whatever its extension, unlike files found in a
            // folder; without ".json" it becomes a stray.
            add_file(groups, path, bundled_content);
        } else {
            err << "check: no such file or folder: " << target << "\n";
            return false;
        }
    }
    return true;
}

/// Pairs every object of the scene built in `world` with the file node it came from.
void place_objects(const std::vector<GameObject*>& objects,
                   const std::vector<std::unique_ptr<ObjectNode>>& nodes,
                   std::unordered_map<const GameObject*, const ObjectNode*>& places) {
    for (std::size_t i = 0; i < objects.size() && i < nodes.size(); ++i) {
        // Objects and nodes are paired by position, with the name as a cross-check. A mismatch
        // leaves out that object and everything under it, rather than tying it to the wrong place
        // in the file.
        if (!objects[i] || !nodes[i] || objects[i]->name() != nodes[i]->name) continue;
        places[objects[i]] = nodes[i].get();
        std::vector<GameObject*> children(objects[i]->children().begin(), objects[i]->children().end());
        place_objects(children, nodes[i]->children, places);
    }
}

}  // namespace

int check_command(World& world, const std::vector<std::string>& targets, const fs::path& bundled_content,
                  const LayerNames& layers, std::ostream& out, std::ostream& err) {
    std::map<std::string, ContentGroup> groups;
    if (!collect_targets(targets, bundled_content, groups, err)) return 2;
    ProblemList problems;
    std::size_t checked = 0;
    std::set<std::string> checked_names;
    for (auto& [key, group] : groups) {
        auto& files = group.files;
        // std::unique removes only neighbouring repeats, hence the sort. Naming a folder and also
        // a scene inside it lists that scene twice but checks it once.
        std::sort(files.begin(), files.end(),
                  [](const CheckedFile& a, const CheckedFile& b) { return a.relative < b.relative; });
        files.erase(
            std::unique(files.begin(), files.end(),
                        [](const CheckedFile& a, const CheckedFile& b) { return a.relative == b.relative; }),
            files.end());
        checked += check_group(world, group, layers, problems, checked_names);
    }
    if (problems.empty()) {
        out << "checked " << checked << (checked == 1 ? " file" : " files") << ": no problems\n";
        return 0;
    }
    std::vector<std::string> files_with_problems;
    for (const SceneProblem& problem : problems.sorted())
        if (std::find(files_with_problems.begin(), files_with_problems.end(), problem.file) ==
            files_with_problems.end())
            files_with_problems.push_back(problem.file);
    for (const std::string& line : problems.lines())
        out << line << "\n";
    const auto files = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); };
    // Say a.json is the one file checked, and it and a template it places have three problems.
    // Then among_checked is 1 and used is 1, and the line reads "3 problems in 2 files (1 of 1
    // file checked, 1 file it uses)".
    const auto among_checked = static_cast<std::size_t>(
        std::count_if(files_with_problems.begin(), files_with_problems.end(),
                      [&](const std::string& file) { return checked_names.count(file) > 0; }));
    const std::size_t used = files_with_problems.size() - among_checked;
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in ";
    if (used == 0)
        out << files_with_problems.size() << " of " << files(checked) << "\n";
    else
        out << files(files_with_problems.size()) << " (" << among_checked << " of " << files(checked)
            << " checked, " << files(used) << (checked == 1 ? " it uses" : " they use") << ")\n";
    return 1;
}

int layout_check_command(const std::function<std::unique_ptr<World>()>& make_world,
                         const std::vector<std::string>& targets, const fs::path& bundled_content,
                         const LayerNames& layers, const LayoutScreen& screen, std::ostream& out,
                         std::ostream& err) {
    std::map<std::string, ContentGroup> groups;
    if (!collect_targets(targets, bundled_content, groups, err)) return 2;
    LayoutFindings findings;
    std::size_t checked = 0;
    const auto check_one = [&](const fs::path& root, const std::string& relative, const std::string& name,
                               const fs::path* stray) {
        ++checked;
        auto disk = std::make_shared<DiskContentFiles>(root);
        auto files = std::make_shared<OverlayContentFiles>(disk);
        if (stray) files->map(kStrayScene, *stray);
        FileSceneOptions options;
        options.layers = layers;
        options.audio_root = root;
        FileSceneSource source(files, options);
        std::unique_ptr<World> world = make_world();
        SceneLibrary library(*files, world->scripts(), layers, options.json, options.scene);
        ProblemList problems;
        std::unique_ptr<SceneModel> model = library.compile_scene(relative, problems);
        // A scene with problems in its file is not laid out; those problems are reported in place
        // of layout findings, and the scene still counts as checked.
        if (!model || !problems.empty()) {
            findings.problems.merge(problems);
            return;
        }
        // Held until the lambda returns, so the layout is measured before any awake runs. Being
        // declared after the world, it also closes before the world is destroyed.
        auto scope = world->build_scope();
        ProblemList built = source.build_into(*world, name);
        if (!built.empty()) {
            findings.problems.merge(built);
            return;
        }
        // The map points into both the world and the model, so it is good only while this call
        // keeps the two alive.
        std::unordered_map<const GameObject*, const ObjectNode*> places;
        place_objects(world->scene_roots(), model->roots, places);
        check_scene_layout(*world, places, screen, findings);
    };
    for (auto& [key, group] : groups) {
        std::sort(group.files.begin(), group.files.end(),
                  [](const CheckedFile& a, const CheckedFile& b) { return a.relative < b.relative; });
        std::string last;
        for (const CheckedFile& file : group.files) {
            if (file.kind != FileKind::kScene || file.relative == last) continue;
            last = file.relative;
            check_one(group.root, file.relative, file.name, nullptr);
        }
        // The name "(file)" expands through scene_path to exactly kStrayScene, the path the stray
        // is mapped to. The two must change together.
        for (const fs::path& stray : group.strays)
            check_one(group.root, kStrayScene, "(file)", &stray);
    }
    for (const std::string& note : findings.notes)
        out << note << "\n";
    const auto files_text = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " scene" : " scenes"); };
    if (findings.problems.empty()) {
        out << "laid out " << files_text(checked) << " at " << screen.text << ": no problems\n";
        return 0;
    }
    for (const std::string& line : findings.problems.lines())
        out << line << "\n";
    out << findings.problems.size()
        << (findings.problems.size() == 1 ? " layout problem" : " layout problems") << " in "
        << files_text(checked) << " at " << screen.text << "\n";
    return 1;
}

int schema_command(const ScriptRegistry& registry, const LayerNames& layers, std::ostream& out) {
    out << write_json(scene_schema(registry, layers));
    return 0;
}

int dump_command(World& world, const std::string& scene, const fs::path& content, const LayerNames& layers,
                 std::ostream& out, std::ostream& err) {
    std::error_code code;
    auto disk = std::make_shared<DiskContentFiles>(content);
    auto files = std::make_shared<OverlayContentFiles>(disk);
    std::string name = scene;
    const fs::path as_path(scene);
    // An existing file wins over a scene of the same name. Otherwise the name is tested before it
    // is joined into a path, and the scene must exist on disk.
    if (fs::is_regular_file(as_path, code)) {
        name = "(file)";
        files->map(kStrayScene, fs::absolute(as_path));
    } else if (!is_safe_content_name(scene) || !disk->exists(SceneLibrary::scene_path(scene))) {
        err << "dump: no scene named \"" << scene << "\" (no file "
            << (content / SceneLibrary::scene_path(scene)).string() << ")\n";
        return 2;
    }
    FileSceneOptions options;
    options.layers = layers;
    options.audio_root = content;
    FileSceneSource source(files, options);
    ProblemList dump_problems;
    std::string text;
    {
        // The dump is taken while the scope is open, so it shows the values from the file and not
        // what scripts make of them on waking.
        auto scope = world.build_scope();
        ProblemList problems = source.build_into(world, name);
        if (!problems.empty()) {
            for (const std::string& line : problems.lines())
                err << line << "\n";
            return 1;
        }
        text = dump_scene_text(world, layers, dump_problems);
    }
    // Only the scene goes to `out`; warnings go to `err` and leave the result at 0, so redirected
    // output stays plain JSON.
    out << text;
    for (const std::string& line : dump_problems.lines())
        err << "warning: " << line << "\n";
    return 0;
}

}  // namespace hw
