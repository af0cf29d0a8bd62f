// Leak checks in sanitizer builds: SDL's video and input start D-Bus, which
// keeps what it allocated for its connection until the process ends (SDL 2
// never shuts D-Bus down), so those allocations are not the game's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

// Keeps the tally of those suppressed leaks out of the game's output.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
