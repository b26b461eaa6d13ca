// The sanitizer runtime's defaults for every program of a sanitizer build (linked in by CMakeLists.txt
// only then). ASAN_OPTIONS and LSAN_OPTIONS set at run time still come after these and win.
//
// intercept_tls_get_addr=0: GCC 12's runtime records each thread-local block a library loaded with
// dlopen gets (Mesa's GL driver and LLVM have them) and guesses the block's extent from the 16 bytes
// before it, a layout of old C libraries. With glibc 2.36 those blocks come from malloc, so whenever
// one lands 16 bytes past a page boundary the guess reads the allocator's own chunk header as an
// extent and the leak checker, scanning it at exit, dies ("DTLS 13 at 0x14e8-0x18000025ea", "Tracer
// caught signal 11"). Where it lands follows the program's earlier allocations, down to its command
// line and environment, so a test could pass when run by hand and die under ctest every time. The
// blocks are reachable through the thread's own block list on the heap all the same, so the leak
// checker still finds whatever they point to.

extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// libdbus-1: SDL opens a session-bus connection for the screensaver and input methods when its video
// starts; where no bus runs (CI's fresh root, a console), libdbus keeps the buffer of its failed
// connection in its own globals for the rest of the process. That block is the library's, not the
// game's, so it alone is not reported.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
