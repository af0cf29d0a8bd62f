#pragma once
/// What the fuzz targets share: the libFuzzer entry point each target defines,
/// a private scratch folder for readers that take files, and a check that
/// stops the run the way a crash does, so that a wrong result is found and
/// kept like any crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

/// Runs one input through the target's reader. Defined once by every target;
/// called by libFuzzer in the fuzz build and by the corpus replay otherwise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace Fuzz {

/// A folder of its own under $TMPDIR (else /tmp), made on construction and
/// removed with everything in it on destruction. Targets keep one for the
/// whole run (a function-local static) and empty it before each input.
class ScratchFolder {
public:
    /// Makes "<tmp>/piecewise-fuzz-<label>-XXXXXX"; aborts when it cannot.
    explicit ScratchFolder(std::string_view label);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return m_Path; }
    /// Removes everything inside the folder, keeping the folder.
    void Empty() const;

private:
    std::filesystem::path m_Path;
};

/// The input as text (bytes as they are, not checked for UTF-8).
inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes `bytes` as the whole of `file`; returns false when it cannot (a name
/// the file system refuses).
bool WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// Stops the run with "fuzz check failed: <what>" when `holds` is false. The
/// abort is reported, and the input saved, as a crash.
void Check(bool holds, std::string_view what);

} // namespace Fuzz
