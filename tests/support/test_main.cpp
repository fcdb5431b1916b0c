// Entry point of every test executable.
//
// Each run gets its own settings folder, program folder and autostart folder,
// so no test ever reads or writes the user's real ones, and windows run on
// the offscreen platform unless a display was asked for.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIODELAY", "0");

    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    testenv::setRoot(root.path());

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that a test did not script fails that test instead of blocking.
    testsupport::InstallStrictMessagesForAllTests();
    return RUN_ALL_TESTS();
}
