// Every script class of the game is placed in some bundled scene or template, so that each one is
// played by the bundled game and not only by its own tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ads/register_ads_scripts.h"
#include "camera/register_camera_scripts.h"
#include "character/register_character_scripts.h"
#include "flow/register_flow_scripts.h"
#include "garage/register_garage_scripts.h"
#include "levels/register_levels_scripts.h"
#include "music/register_music_scripts.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

/// Names of the classes that the scene and template files of `content` place as scripts.
std::set<std::string> classes_named_in(const fs::path& content) {
    std::set<std::string> named;
    // The files are searched as text, not parsed. Spaces around the colon are allowed, and the
    // name runs to the next quote, so `"class" : "Foo"` yields Foo.
    const std::regex class_entry("\"class\"\\s*:\\s*\"([^\"]+)\"");
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code code;
        // Subfolders are searched too, so a scene may be filed at any depth below the two folders.
        for (fs::recursive_directory_iterator it(content / folder, code), end; !code && it != end;
             it.increment(code)) {
            if (it->path().extension() != ".json") continue;
            std::ifstream stream(it->path(), std::ios::binary);
            std::stringstream text;
            text << stream.rdbuf();
            // The matches point into this string, so it has to be a named object that outlives the
            // loop over them.
            const std::string body = text.str();
            for (std::sregex_iterator match(body.begin(), body.end(), class_entry), done; match != done;
                 ++match)
                named.insert((*match)[1].str());
        }
    }
    return named;
}

TEST(ScriptCoverage, EveryScriptClassIsPlacedInTheBundledContent) {
    testing::BundledGame game;
    const std::set<std::string> named = classes_named_in(testing::bundled_content());
    std::string missing;
    // Missing names are collected rather than checked one by one, so a single failure lists them
    // all. Built-in component names found in the files do no harm, since only registered scripts
    // are looked up.
    for (const auto& [name, type] : game.world->scripts().by_name())
        if (!named.contains(name)) missing += " " + name;
    EXPECT_EQ(missing, "") << "script classes no bundled scene or template places";
}

TEST(ScriptCoverage, EveryScriptClassLivesInAFilePairNamedAfterIt) {
    struct Folder {
        const char* name;
        void (*add)(ScriptRegistry&);
    };
    // Each row ties a source folder to the function that registers its scripts. A folder that
    // isn't listed here isn't checked, so a new script folder needs its own row.
    const Folder folders[] = {
        {"ads", register_ads_scripts},
        {"camera", register_camera_scripts},
        {"character", register_character_scripts},
        {"flow", register_flow_scripts},
        {"garage", register_garage_scripts},
        {"levels", register_levels_scripts},
        {"music", register_music_scripts},
    };
    std::string misnamed;
    for (const Folder& folder : folders) {
        // A fresh registry for each folder holds that folder's classes alone. With a shared one,
        // classes of an earlier folder would be looked for in the wrong place.
        ScriptRegistry registry;
        folder.add(registry);
        // With an empty registry the loop below would have nothing to check and the folder would
        // pass unnoticed.
        EXPECT_FALSE(registry.by_name().empty()) << folder.name;
        const fs::path dir = fs::path(HARVELWIND_SOURCE_DIR) / "src" / folder.name;
        // A class Foo registered for `levels` needs both src/levels/Foo.h and src/levels/Foo.cpp,
        // spelled exactly like the registered name. Each missing file is listed separately.
        for (const auto& [name, type] : registry.by_name())
            for (const char* extension : {".h", ".cpp"})
                if (!fs::exists(dir / (name + extension)))
                    misnamed += " " + std::string(folder.name) + "/" + name + extension;
    }
    EXPECT_EQ(misnamed, "") << "script classes whose files are named otherwise";
}

}  // namespace
}  // namespace hw
