// Where the diagnostic files go: the base folder when the program runs from it, else the user's
// state folder; OVError.txt follows the folder named at start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TestSupport.h"
#include "diag/OVErrorLog.h"
#include "game/Vocabulary.h"

namespace {

namespace fs = std::filesystem;
using namespace ov;

// Sets an environment variable for the scope (unset for nullopt) and restores it.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DiagnosticsFolder, TheProgramsOwnFolderElseTheStateFolder) {
    const ovtest::TempDir dir;
    const std::string program = (dir.path() / "bin").string();
    const std::string base = (dir.path() / "games").string();
    fs::create_directories(program);
    fs::create_directories(base);
    const EnvVar home("HOME", (dir.path() / "home").string());
    {
        const EnvVar state("XDG_STATE_HOME", (dir.path() / "state").string());
        // Run from its own folder (spelt with or without the final slash): everything stays there.
        EXPECT_EQ(DiagnosticsFolder(program, program), program + "/");
        EXPECT_EQ(DiagnosticsFolder(program + "/", program), program + "/");
        // A base folder elsewhere: the state folder, made.
        const std::string expected = (dir.path() / "state" / "orvanta-viewer").string() + "/";
        EXPECT_EQ(DiagnosticsFolder(base, program), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
    for (const std::optional<std::string>& unset :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        // Without XDG_STATE_HOME (or empty): ~/.local/state.
        const EnvVar state("XDG_STATE_HOME", unset);
        EXPECT_EQ(DiagnosticsFolder(base, program),
                  (dir.path() / "home/.local/state/orvanta-viewer").string() + "/");
    }
    {
        // A state folder that cannot be made: the base folder.
        ovtest::WriteFile(dir.path() / "file", "x");
        const EnvVar state("XDG_STATE_HOME", (dir.path() / "file").string());
        EXPECT_EQ(DiagnosticsFolder(base, program), base + "/");
    }
}

TEST(DiagnosticsFolder, ErrorLinesGoToTheNamedFolder) {
    const ovtest::TempDir dir;
    SetErrorFileFolder(dir.path().string());
    AppendErrorLine("first");
    AppendErrorLine("second");
    EXPECT_EQ(ErrorFilePath(), (dir.path() / "OVError.txt").string());
    EXPECT_EQ(ovtest::ReadFile(dir.path() / "OVError.txt"), "first\r\nsecond\r\n");
    SetErrorFileFolder("");
    EXPECT_EQ(ErrorFilePath(), "OVError.txt");
}

}  // namespace
