/*
 * Checks which data folder ResolveDataFolder picks from the command line, XDG_DATA_HOME, HOME and
 * the current folder, in that order, and that the folder exists afterwards. Environment and
 * current folder belong to the whole process, so the fixture moves into a temporary folder for
 * each test and puts both back at the end.
 */
#include "platform/engine/DataFolder.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "support/TestWorld.h"
#include "platform/engine/Log.h"

namespace {

namespace fs = std::filesystem;

/// Sets or clears an environment variable and puts the old value back.
class EnvironmentVariable {
public:
    // Keeps the pointer, so the name has to outlive the object. The old value is copied, as a
    // later setenv may invalidate what getenv returned.
    explicit EnvironmentVariable(const char* name) : m_Name(name)
    {
        if (const char* value = std::getenv(name))
            m_Old = value;
    }
    ~EnvironmentVariable()
    {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    // No value removes the variable; an empty string leaves it set but empty, which is a case of
    // its own below.
    void Set(const std::optional<std::string>& value) const
    {
        if (value)
            ::setenv(m_Name, value->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { fs::current_path(m_Root.Path()); }
    // Leaves the temporary folder before m_Root, destroyed after TearDown, goes away.
    void TearDown() override { fs::current_path(m_OldCurrent); }

    // Read while the fixture is constructed, before SetUp changes the current folder.
    fs::path m_OldCurrent = fs::current_path();
    Testing::TempFolder m_Root;
    EnvironmentVariable m_Xdg{"XDG_DATA_HOME"};
    EnvironmentVariable m_Home{"HOME"};
};

TEST_F(DataFolderTest, TheFolderIsChosenAndMade)
{
    const std::string root = m_Root.Path().string();
    struct Case {
        const char* name;
        std::optional<fs::path> commandLine;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // The trailing slash has to be dropped, since "rel/data/" and "rel/data" are unequal as paths.
    // Three cases share the folder under home, so the later two also show that an existing folder
    // is accepted.
    const Case cases[] = {
        {"the command line wins", root + "/chosen", root + "/xdg", root + "/home", "chosen"},
        {"a relative command line is under the current folder", fs::path("rel/data/"), root + "/xdg", root + "/home", "rel/data"},
        {"XDG_DATA_HOME when absolute", std::nullopt, root + "/xdg", root + "/home", "xdg/piecewise"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, "xdg", root + "/home", "home/.local/share/piecewise"},
        {"an empty XDG_DATA_HOME is ignored", std::nullopt, "", root + "/home", "home/.local/share/piecewise"},
        {"HOME without XDG_DATA_HOME", std::nullopt, std::nullopt, root + "/home", "home/.local/share/piecewise"},
        {"neither set", std::nullopt, std::nullopt, std::nullopt, "piecewise-data"},
        {"a relative HOME is ignored", std::nullopt, std::nullopt, "home", "piecewise-data"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_Xdg.Set(test.xdgDataHome);
        m_Home.Set(test.home);
        const fs::path expected = m_Root.Path() / test.expected;
        EXPECT_EQ(Engine::ResolveDataFolder(test.commandLine), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReported)
{
    // A regular file in the parent's place makes creation fail whatever rights the user has. The
    // wanted path is still returned, so the logged error is what tells of the failure.
    std::ofstream(m_Root.Path() / "file") << "not a folder";
    const fs::path wanted = m_Root.Path() / "file" / "data";
    Engine::Log::SetConsoleEnabled(false);
    Engine::Log::Capture capture;
    EXPECT_EQ(Engine::ResolveDataFolder(wanted), wanted);
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(capture.Count(Engine::Log::Level::Error, wanted.string()), 1);
}

} // namespace
