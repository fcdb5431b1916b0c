// The configure step refuses a build configuration that cannot work, before
// it looks for anything else.
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

TEST(Configure, RefusesAFeaturedToolTheBuildDoesNotOfferAndASwitchThatIsNoNumber)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"-Dg_sFeaturedTool=lAppIncTTS"},
         "g_sFeaturedTool=lAppIncTTS names Text To Speech, which this build does not offer (g_lAppIncTTS=0). "
         "Switch it on with -Dg_lAppIncTTS=1 or -DTREVANTO_ALL_TOOLS=ON, or feature a tool that is on."},
        // The shipped featured tool with its switch turned off.
        {{"-Dg_lAppIncAudioBurner=0"},
         "g_sFeaturedTool=lAppIncAudioBurner names Audio CD Maker, which this build does not offer "
         "(g_lAppIncAudioBurner=0)."},
        // Only 1 counts as on.
        {{"-Dg_lAppIncConverter=2", "-Dg_sFeaturedTool=lAppIncConverter"},
         "g_sFeaturedTool=lAppIncConverter names Audio Converter, which this build does not offer "
         "(g_lAppIncConverter=2)."},
        {{"-Dg_lAppIncJoin=ON"},
         "g_lAppIncJoin must be a whole number (1 = the tool is offered, 0 = it is not), not \"ON\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString dir = testenv::freshDir(QStringLiteral("configure"));
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(TREVANTO_CMAKE),
                    QStringList{"-S", QStringLiteral(TREVANTO_SOURCE_DIR), "-B", dir} + c.args);
        ASSERT_TRUE(cmake.waitForFinished(120000));
        // CMake wraps long messages: compare with the blanks folded.
        const QString out = QString::fromUtf8(cmake.readAll()).simplified();
        EXPECT_EQ(cmake.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(cmake.exitCode(), 0);
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.message).simplified())) << out.toStdString();
        EXPECT_FALSE(QFile::exists(dir + "/generated/AppBuildConfig.h")) << "nothing is written";
    }
}

} // namespace
