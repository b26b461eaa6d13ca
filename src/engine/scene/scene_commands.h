#pragma once
// The developer commands on scene files: check, schema and dump.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/layer_names.h"
#include "engine/scene/layout_check.h"
#include "platform/world.h"

namespace hw {

/// `harvelwind check [FILES or DIRS]`: checks every scene file, template file and materials file
/// named (a folder stands for the .json files in and below it; nothing named stands for the whole
/// of `bundled_content`) against the script classes and services of `world`, which it does not
/// change. A file under a "scenes" or "templates" folder belongs to the content folder above it;
/// any other file is checked as a scene with the templates of `bundled_content`. Prints every
/// problem, one per line, then a count, and returns 1; prints one summary line and returns 0 when
/// there is none; returns 2 (message on `err`) when a target does not exist.
int check_command(World& world, const std::vector<std::string>& targets,
                  const std::filesystem::path& bundled_content, const LayerNames& layers, std::ostream& out,
                  std::ostream& err);

/// `harvelwind check --layout WxH[@scale] [FILES or DIRS]`: loads each scene file named (as for
/// check; templates and materials are skipped) into a fresh world from `make_world`, lays out its
/// screen-space canvases at `screen` and prints every finding (see check_scene_layout) with its
/// file, line and column, then a count, and returns 1; prints the notes and one summary line and
/// returns 0 when there is none; returns 2 when a target does not exist.
int layout_check_command(const std::function<std::unique_ptr<World>()>& make_world,
                         const std::vector<std::string>& targets,
                         const std::filesystem::path& bundled_content, const LayerNames& layers,
                         const LayoutScreen& screen, std::ostream& out, std::ostream& err);

/// `harvelwind schema`: prints the JSON Schema of scene and template files for the script classes
/// of `registry`. Returns 0.
int schema_command(const ScriptRegistry& registry, const LayerNames& layers, std::ostream& out);

/// `harvelwind dump SCENE`: loads scene `scene` (a build-list name of `content`, or a scene
/// file) into `world` (which should hold no scene) and prints it back in the scene format, as
/// it stands before any script ran. Problems of the file go to `err` and return 1; references
/// the format cannot hold are listed on `err` as warnings.
int dump_command(World& world, const std::string& scene, const std::filesystem::path& content,
                 const LayerNames& layers, std::ostream& out, std::ostream& err);

}  // namespace hw
