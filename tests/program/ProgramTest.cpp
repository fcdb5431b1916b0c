// The real program as a user meets it: started as its own process on a
// fresh installation, driven through its windows by a driver that Qt loads
// into it (driver/DriverPlugin.cpp), and ended by its own Exit.
//
// Every wait is bounded; a program that does not end in time is killed and
// fails the test.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QThread>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryRoutines.h"
#include "base/settings/StoredValues.h"
#include "components/platform/Twips.h"
#include "support/FramedDisplay.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

constexpr int kRunTimeoutMs = 60000;

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QStringList report;
    QString errors;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::resetInstallation();
        InitAppIdentity(); // the settings key this test reads and writes
        ASSERT_TRUE(QFileInfo(QStringLiteral(TREVANTO_PROGRAM)).isExecutable());
        // The set-up step, as a user installs: the shipped settings file.
        const QString setup = testenv::freshDir(QStringLiteral("setup"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TREVANTO_SOURCE_DIR "/install/trevanto.reg"), setup + "/trevanto.reg"));
        QProcess install;
        install.start(QStringLiteral(TREVANTO_PROGRAM), {QStringLiteral("--install"), setup});
        ASSERT_TRUE(install.waitForFinished(kRunTimeoutMs));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }

    static void setOption(const char* name, const char* value)
    {
        RegistryRoutines general = SettingsStore(QStringLiteral("General"));
        ASSERT_TRUE(WriteStoredText(general, QLatin1String(name), QLatin1String(value)));
    }

    // Starts the program with the driver's steps, waits for its end (killing
    // it after the time allowed) and returns what the driver reported.
    static ProgramRun runProgram(const QString& steps, const QProcessEnvironment& extra = {})
    {
        const QString report = testenv::freshDir(QStringLiteral("driver")) + "/report.txt";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TREVANTO_NO_SHUTDOWN", "1");
        env.insert("QT_PLUGIN_PATH", QStringLiteral(TREVANTO_DRIVER_PLUGINS));
        env.insert("QT_QPA_GENERIC_PLUGINS", "trevantodriver");
        env.insert("TREVANTO_TEST_DRIVER", steps);
        env.insert("TREVANTO_TEST_DRIVER_REPORT", report);
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(TREVANTO_PROGRAM), {});
        ProgramRun run;
        if (!program.waitForStarted(kRunTimeoutMs)) {
            run.errors = program.errorString();
            return run;
        }
        run.finished = program.waitForFinished(kRunTimeoutMs);
        if (!run.finished) {
            program.kill();
            program.waitForFinished(5000);
        } else {
            run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        }
        run.errors = QString::fromLocal8Bit(program.readAllStandardError());
        QFile f(report);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            run.report = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return run;
    }

    static QString describe(const ProgramRun& run) { return run.report.join(" | ") + "\nstderr: " + run.errors; }
};

// "Exit" from the Mode menu and from the tray menu, with and without the
// question, ends the process with status 0; "No" keeps it running until
// the close box ends it.
TEST_F(ProgramTest, ExitFromTheModeMenuAndTheTrayMenuEndsTheProgram)
{
    struct Case {
        const char* steps;
        bool ask;
    };
    const Case cases[] = {
        {"mode-exit", false},
        {"tray-exit", false},
        {"mode-exit;answer-yes", true},
        {"tray-exit;answer-yes", true},
        {"mode-exit;answer-no;wait=500;report;close;answer-yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        setOption("chkDisplayMSGWhenExit", c.ask ? "1" : "0");
        const ProgramRun run = runProgram(QString::fromLatin1(c.steps));
        ASSERT_TRUE(run.finished) << "the program kept running: " << describe(run).toStdString();
        EXPECT_EQ(run.exitCode, 0) << describe(run).toStdString();
        EXPECT_FALSE(run.report.filter(QRegularExpression("^timeout")).size()) << describe(run).toStdString();
        const QStringList asked = run.report.filter(QRegularExpression("^box "));
        EXPECT_EQ(asked.size(), c.ask ? qsizetype(QString::fromLatin1(c.steps).count("answer")) : 0)
            << describe(run).toStdString();
        if (c.ask) {
            EXPECT_TRUE(asked.value(0).startsWith("box Are you sure you want to exit '")) << describe(run).toStdString();
        }
        if (QString::fromLatin1(c.steps).contains("answer-no")) {
            EXPECT_EQ(run.report.filter(QRegularExpression("^size normal ")).size(), 1)
                << "after No the window is still there: " << describe(run).toStdString();
        }
    }
}

struct Sizes {
    QString state;
    QSize frame;
    QSize inside;
};

Sizes lastSizes(const ProgramRun& run)
{
    const QStringList lines = run.report.filter(QRegularExpression("^size "));
    const QStringList f = lines.value(lines.size() - 1).split(QLatin1Char(' '));
    if (f.size() != 6)
        return {};
    return {f[1], QSize(f[2].toInt(), f[3].toInt()), QSize(f[4].toInt(), f[5].toInt())};
}

QSize storedSize()
{
    const RegistryRoutines general = SettingsStore(QStringLiteral("General"));
    return QSize(ReadStoredText(general, QStringLiteral("lWidth")).toInt(),
                 ReadStoredText(general, QStringLiteral("lHeight")).toInt());
}

// Under a window manager the frame is known only after the window is
// mapped: ten starts and closes keep one normal size, and a window closed
// maximised stores its maximised size and opens normal at that size.
TEST_F(ProgramTest, TheWindowKeepsItsSizeOverTenStartsAndReopensAtItsMaximisedSize)
{
    testsupport::FramedDisplay display;
    ASSERT_TRUE(display.error().isEmpty()) << display.error().toStdString();
    setOption("chkDisplayMSGWhenExit", "0");

    QSize first;
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(start);
        const ProgramRun run = runProgram(QStringLiteral("report;close"), display.environment());
        ASSERT_TRUE(run.finished) << describe(run).toStdString();
        ASSERT_EQ(run.exitCode, 0) << describe(run).toStdString();
        const Sizes s = lastSizes(run);
        ASSERT_EQ(s.state, "normal") << describe(run).toStdString();
        EXPECT_NE(s.frame, s.inside) << "the window manager frames the window";
        if (start == 1) {
            first = s.frame;
            // The default size: 13140 x 7440 twips.
            EXPECT_NEAR(s.frame.width(), TwipsToPixels(13140), 1);
            EXPECT_NEAR(s.frame.height(), TwipsToPixels(7440), 1);
        }
        EXPECT_EQ(s.frame, first) << describe(run).toStdString();
        EXPECT_EQ(storedSize(), QSize(PixelsToTwips(first.width()), PixelsToTwips(first.height())));
    }

    const ProgramRun maximised = runProgram(QStringLiteral("maximise;report;close"), display.environment());
    ASSERT_TRUE(maximised.finished) << describe(maximised).toStdString();
    const Sizes big = lastSizes(maximised);
    ASSERT_EQ(big.state, "maximised") << describe(maximised).toStdString();
    EXPECT_GT(big.frame.width(), first.width());
    EXPECT_GT(big.frame.height(), first.height());
    EXPECT_EQ(storedSize(), QSize(PixelsToTwips(big.frame.width()), PixelsToTwips(big.frame.height())))
        << "the maximised size is stored";

    const ProgramRun reopened = runProgram(QStringLiteral("report;close"), display.environment());
    ASSERT_TRUE(reopened.finished) << describe(reopened).toStdString();
    const Sizes again = lastSizes(reopened);
    EXPECT_EQ(again.state, "normal") << describe(reopened).toStdString();
    EXPECT_EQ(again.frame, big.frame) << "a normal window of the maximised size";
}

} // namespace
