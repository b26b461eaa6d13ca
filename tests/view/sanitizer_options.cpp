// Sanitizer settings of the view tests. Mesa's drivers and SDL's GL loader keep a few allocations
// made while a context is created until the process ends; the drivers are built without frame
// pointers, so the leak checker cannot tell whose they are (tracing every allocation with the slow
// unwinder makes shader compilation minutes long). Leak checking is therefore off for this test
// program only; address and undefined-behaviour checks stay on. Unused outside sanitizer builds.

extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
