// The leak checker's list for the window tests. Mesa's drivers, SDL's GL loader and the sound
// drivers keep a few allocations for the life of the process; they are unloaded when each test's
// window closes, which leaves their stacks without names, so they are kept loaded here. Read in
// sanitizer builds; unused otherwise. (The slow unwinder, fast_unwind_on_malloc=0, would name more
// of the drivers' frames but deadlocks in libgcc's unwinder under llvmpipe's JIT.)

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libpulse\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}

namespace {

/// Loads the GL drivers once for the whole test program and never lets them go.
struct KeepDriversLoaded {
    KeepDriversLoaded() {
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};

const KeepDriversLoaded kKeepDriversLoaded;

}  // namespace
