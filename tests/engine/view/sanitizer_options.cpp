// The leak checker's list for the view tests. Mesa's drivers and SDL's GL loader keep a few
// allocations for the life of the process; they are unloaded when each test's context goes, which
// leaves those allocations without names, so the drivers are kept loaded for the whole program and
// their lasting allocations are left out by library name. Read in sanitizer builds; unused otherwise.

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n";
}

namespace {

/// Opens the GL drivers once for the test program and never closes them.
struct DriversStayLoaded {
    DriversStayLoaded() {
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};

const DriversStayLoaded kDriversStayLoaded;

}  // namespace
