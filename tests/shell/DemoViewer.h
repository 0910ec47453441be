#pragma once
// What the main-window tests over the demo game share: the demo game written by the generator,
// and a main window that asks nothing (no message boxes, no treaty questions, no timers).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/OVViewerU.h"
#include "starmap/ThreeD.h"
#include "windows/OVPlayerForm.h"

namespace ovtest {

/// Writes the demo game into base (OVGEN_PATH, the generator the test was built with).
inline void WriteDemoGame(const std::filesystem::path& base) {
    const std::string cmd =
        std::string("\"") + OVGEN_PATH + "\" demo \"" + base.string() + "\" > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
}

/// The main window's timers stopped and its questions and messages answered silently.
inline void Quieten(ov::TForm1& form) {
    form.ThreeD1->StopTimers();
    form.ThreeD1->ErrorBox = [](const QString&) {};
    form.ShowMessage = [](const QString&) {};
    form.frmPlayer->AskTreaty = [](const ov::TreatyQuestion&) { return std::nullopt; };
}

}  // namespace ovtest
