/*
 * Supplies the fuzz targets with scratch files and a way to fail. Errors that would make further
 * inputs meaningless, and failed checks, go through Stop, which prints its message and aborts.
 * WriteFile returns false instead, leaving the caller to decide, and the destructor ignores
 * errors.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace Fuzz {

namespace {

[[noreturn]] void Stop(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace

ScratchFolder::ScratchFolder(std::string_view label)
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern then holds
    // the real path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/piecewise-fuzz-" + std::string(label) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        Stop("fuzz: cannot make a scratch folder from " + pattern);
    m_Path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

void ScratchFolder::Empty() const
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_Path, error)) {
        std::filesystem::remove_all(entry.path(), error);
        if (error)
            Stop("fuzz: cannot empty " + m_Path.string() + ": " + error.message());
    }
    if (error)
        Stop("fuzz: cannot list " + m_Path.string() + ": " + error.message());
}

bool WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only at that point still returns false.
    out.close();
    return static_cast<bool>(out);
}

void Check(bool holds, std::string_view what)
{
    if (!holds)
        Stop("fuzz check failed: " + std::string(what));
}

} // namespace Fuzz
