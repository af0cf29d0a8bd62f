// Leak checks in sanitizer builds: allocations that system libraries hold
// until exit are not the baker's. The same list is given to the baker
// program when a test runs it (data/system-leaks.supp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}
