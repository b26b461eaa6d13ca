// The GL driver a context brings in stays loaded after the context and SDL's video are gone.

#include "engine/view/gl_driver_residency.h"

#include <gtest/gtest.h>

#include "engine/view/gl_test_context.h"

namespace hw::testing {
namespace {

// Compares the libraries loaded in the process before, during and after a GL context's life, to
// show that those the context brought in outlive it.
TEST(GlDriverResidency, TheDriverAContextLoadedStaysAfterTheContextGoes) {
    const view::LoadedLibraries before = view::LoadedLibraries::now();
    std::set<std::string> brought_in;
    {
        GlTestContext context;
        ASSERT_TRUE(context.ok()) << context.error;
        for (const std::string& path : view::LoadedLibraries::now().paths())
            if (!before.contains(path)) brought_in.insert(path);
    }
    // Libraries kept by an earlier context are already in `before`, which leaves nothing new to
    // follow here.
    if (brought_in.empty()) GTEST_SKIP() << "an earlier test of this program loaded the driver already";
    const view::LoadedLibraries after = view::LoadedLibraries::now();
    for (const std::string& path : brought_in)
        EXPECT_TRUE(after.contains(path)) << path << " was unloaded with the context";
}

TEST(GlDriverResidency, NothingNewLoadedKeepsNothing) {
    // The snapshot is taken right before the call, so no library counts as new.
    EXPECT_TRUE(view::keep_loaded_since(view::LoadedLibraries::now()).empty());
}

}  // namespace
}  // namespace hw::testing
