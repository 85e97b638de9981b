// SDL's start on a machine without a display leaves one D-Bus allocation behind; the
// sanitizer build of these tests is not to report the system library's leak as ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
