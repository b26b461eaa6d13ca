// Every script class of the game is placed in some bundled scene or template, so that each one is
// played by the bundled game and not only by its own tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "bundled_game.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

/// Names of the classes that the scene and template files of `content` place as scripts.
std::set<std::string> classes_named_in(const fs::path& content) {
    std::set<std::string> named;
    const std::regex class_entry("\"class\"\\s*:\\s*\"([^\"]+)\"");
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code code;
        for (fs::recursive_directory_iterator it(content / folder, code), end; !code && it != end;
             it.increment(code)) {
            if (it->path().extension() != ".json") continue;
            std::ifstream stream(it->path(), std::ios::binary);
            std::stringstream text;
            text << stream.rdbuf();
            const std::string body = text.str();
            for (std::sregex_iterator match(body.begin(), body.end(), class_entry), done; match != done; ++match)
                named.insert((*match)[1].str());
        }
    }
    return named;
}

TEST(ScriptCoverage, EveryScriptClassIsPlacedInTheBundledContent) {
    testing::BundledGame game;
    const std::set<std::string> named = classes_named_in(testing::bundled_content());
    std::string missing;
    for (const auto& [name, type] : game.world->scripts().by_name())
        if (!named.contains(name)) missing += " " + name;
    EXPECT_EQ(missing, "") << "script classes no bundled scene or template places";
}

}  // namespace
}  // namespace hw
