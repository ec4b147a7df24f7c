// Built into the executable in the sanitizer build only.
//
// SDL and EGL unload the X and GL driver libraries when the window closes. What those libraries
// keep for the life of the process is then reported at exit from addresses that no loaded library
// owns, which no suppression by library name can match, so a window-closing run failed on leaks
// that are not ours. Unloading nothing keeps those names in the report: scripts/lsan.supp suppresses
// them by name, and a leak of our own still fails the run.
extern "C" int dlclose(void*) { return 0; }
