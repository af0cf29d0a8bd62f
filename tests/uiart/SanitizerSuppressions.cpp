// Leak checks in sanitizer builds: allocations that system libraries hold
// until exit are not the baker's (the baker program carries the same list).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}
