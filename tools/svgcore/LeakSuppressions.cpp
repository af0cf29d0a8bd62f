// Leak checks in sanitizer builds: allocations that system libraries hold
// until exit are not the tools'. Fontconfig keeps its cache once cairo has
// drawn text (the contact sheets' labels); libxml2 keeps the entities of a
// document type that librsvg read. Linked into every program that renders
// drawings, the tools and their tests alike.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:xmlParseEntityValue\n";
}

// Keeps the tally of those suppressed leaks out of the programs' output.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
