// `harvelwind schema` prints the JSON Schema of scene files exactly as the golden copy holds it, so
// a change to the component tables or the scripts' fields that alters the format shows here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/app_process.h"

namespace hw {
namespace {

TEST(SchemaOutput, IsTheGoldenSchemaByteForByte) {
    const std::string golden_path = std::string(HARVELWIND_SOURCE_DIR) + "/tests/harvelwind/golden/schema.json";
    std::ifstream in(golden_path, std::ios::binary);
    ASSERT_TRUE(in) << golden_path;
    std::ostringstream golden;
    golden << in.rdbuf();
    const testing::AppRun run = testing::run_app({"schema"});
    ASSERT_EQ(run.status, 0) << run.out;
    if (run.out != golden.str()) {
        const std::string written = (std::filesystem::path(::testing::TempDir()) / "schema.json").string();
        std::ofstream(written, std::ios::binary) << run.out;
        ADD_FAILURE() << "harvelwind schema differs from " << golden_path << "; its output was written to "
                      << written << " (copy it over the golden file when the format changes on purpose)";
    }
}

}  // namespace
}  // namespace hw
