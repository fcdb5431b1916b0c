#pragma once
// The Audio CD Maker driven headless: the job-window fixture (settings, the
// scripted message boxes, end-step recorders) with the virtual writer V over
// a fresh folder and a blank 80-minute CD-R in it.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "burner/BurnerHarness.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "gui/burning/g_frmCDBurner.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"

namespace burningtest {

// The end steps in order, each with whether the writer's tray was open and
// Burn enabled when it ran.
class OrderedEndSteps final : public app::JobEndActions {
public:
    OrderedEndSteps(app::burn::VirtualDrive* drive, app::g_frmCDBurner* window) : m_drive(drive), m_window(window)
    {
        app::JobWindow::setEndActions(this);
    }
    ~OrderedEndSteps() override { app::JobWindow::setEndActions(nullptr); }
    QStringList steps;
    void playSound(const QString& file) override { add(QStringLiteral("sound ") + file); }
    void openFolder(const QString& folder) override { add(QStringLiteral("folder ") + folder); }
    void startProgram(const app::CommandLine& c) override { add(QStringLiteral("program ") + c.program); }
    void showCountdown(int32_t seconds) override { add(QStringLiteral("countdown %1").arg(seconds)); }

private:
    void add(const QString& step)
    {
        steps << step + (m_drive->medium().trayOpen ? QStringLiteral(" [tray open]") : QString())
                     + (m_window->cmdConvert->isEnabled() ? QString() : QStringLiteral(" [burning]"));
    }
    app::burn::VirtualDrive* m_drive;
    app::g_frmCDBurner* m_window;
};

class BurnerTest : public jobstest::JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        burnDir = testenv::freshDir(QStringLiteral("burn"));
        qputenv("TREVANTO_BURN_DIR", QFile::encodeName(burnDir));
        app::burn::DriveRegistry::instance().rescan();
        drive = app::burn::DriveRegistry::instance().virtualDrive();
        ASSERT_NE(drive, nullptr);
        drive->setLoadedMedium(app::burn::MediumKind::CdR);
        drive->insertMedium(app::burn::MediumKind::CdR);
        app::burn::VirtualDrive::setTrackGate({});
        src = testenv::freshDir(QStringLiteral("src"));
    }
    void TearDown() override
    {
        // Stop a held burn first: the gate holds its lock until the abort.
        if (w && w->IsJobRunning()) {
            w->cAudioBurner1.Abort();
            w->cmdConvert->setEnabled(true);
        }
        app::burn::VirtualDrive::setTrackGate({});
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }

    // A loaded window with every Events box clear, balloons recorded.
    void open()
    {
        w = std::make_unique<app::g_frmCDBurner>();
        app::JobWindowHost host;
        host.tray = &tray;
        host.noticeAppPlaceholders = [] {
            return app::NoticeAppPlaceholders("last item", "2 MB", "00:02:00", "today");
        };
        w->setHost(host);
        QObject::connect(&tray, &app::cSysTray::BalloonShown,
                         [this](const QString& m, const QString&, int, int) { balloons << m; });
        w->Load();
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp,
                             w->chkOpenCDdrive})
            b->setChecked(false);
    }

    // A 44.1 kHz 16-bit stereo noise file of so many seconds.
    QString wav(const QString& name, double seconds, quint32 seed = 1)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.noise = true;
        spec.seed = seed;
        return fixtures::makeWav(src, name, spec);
    }

    // A job row of the file (a range when rangeLength >= 0).
    void addRow(const QString& file, int rangeStart = 0, int rangeLength = -1)
    {
        jobstest::ItemSpec item;
        item.name = QFileInfo(file).completeBaseName();
        item.file = file;
        if (rangeLength >= 0) {
            item.rangeAll = "0";
            item.rangeStart = QString::number(rangeStart);
            item.rangeLength = QString::number(rangeLength);
            item.range = "part";
        }
        jobstest::addItem(*w->cGrid1, item);
    }

    QStringList log() const { return jobstest::logMessages(w->logText()); }

    bool waitIdle()
    {
        return jobstest::waitFor([&] { return !w->IsJobRunning(); });
    }

    QString burnDir;
    QString src;
    app::burn::VirtualDrive* drive = nullptr;
    app::cSysTray tray;
    QStringList balloons;
    std::unique_ptr<app::g_frmCDBurner> w;
};

} // namespace burningtest
