// Preloaded into the processes of the sanitizer build's tests: a library that is closed stays
// loaded until the process ends. LeakSanitizer checks at the end, and memory that a closed
// library kept in its own data would look lost, from a caller with no name that no suppression
// can match: Mesa closes its driver as Qt on Wayland leaves, after it looked for OpenGL. Kiwa's
// own leaks are found as before, and a library's leaks now name it.
extern "C" int dlclose(void*) {
    return 0;
}
