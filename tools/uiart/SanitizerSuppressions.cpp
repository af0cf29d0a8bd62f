// Leak checks in sanitizer builds: allocations that system libraries hold
// until exit are not the baker's. Fontconfig keeps its cache once cairo has
// drawn the contact sheet's labels; libxml2 keeps the entities of a document
// type that librsvg read.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}

// Keeps the tally of those suppressed leaks out of the build's output.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
