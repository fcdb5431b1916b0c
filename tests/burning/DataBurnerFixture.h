#pragma once
// The MP3/WMA CD Maker driven headless: the job-window fixture (settings,
// scripted message boxes, end-step recorders) with the virtual writer V over
// a fresh folder holding a blank 80-minute CD-R, the real converter control,
// and xorriso to read back the data discs the window burns.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "burner/BurnerHarness.h"
#include "components/converter/cAudioConverter.h"
#include "base/common/UserSettings.h"
#include "base/common/AppIdentity.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cSysTray.h"
#include "gui/burning/DataCDLaunch.h"
#include "gui/burning/g_frmDataBurner3.h"
#include "jobs/JobFixture.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

namespace burningtest {

using FileMap = QMap<QString, QByteArray>;

// Every file directly in a folder, by name, with its bytes.
inline FileMap filesIn(const QString& folder)
{
    FileMap out;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly))
            out.insert(fi.fileName(), f.readAll());
    }
    return out;
}

// The Joliet tree of an ISO image, extracted by xorriso: relative path -> bytes.
inline FileMap extractIso(const QString& iso)
{
    return burntest::extractJoliet(iso, testenv::freshDir(QStringLiteral("iso")));
}

using burntest::isoField;

class DataBurnerTest : public jobstest::JobTest {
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
        src = testenv::freshDir(QStringLiteral("src"));
    }
    void TearDown() override
    {
        if (w && w->IsJobRunning()) {
            w->cAudioDataBurner1.Abort();
            w->cAudioConverter1->Abort();
            jobstest::waitFor([&] { return w->cAudioConverter1->workIdle(); });
            w->cmdConvert->setEnabled(true);
        }
        if (w && w->IsLoaded())
            w->Unload();
        w.reset();
        JobTest::TearDown();
    }

    // A loaded window with the four program-wide Events boxes clear,
    // balloons recorded, the virtual writer chosen.
    void open()
    {
        w = std::make_unique<app::g_frmDataBurner3>();
        app::JobWindowHost host;
        host.tray = &tray;
        host.noticeAppPlaceholders = [] {
            return app::NoticeAppPlaceholders("last item", "2 MB", "00:02:00", "today");
        };
        w->setHost(host);
        if (!trayWatched)
            QObject::connect(&tray, &app::cSysTray::BalloonShown,
                             [this](const QString& m, const QString&, int, int) { balloons << m; });
        trayWatched = true;
        w->Load();
        for (QCheckBox* b : {w->chkPlaySound, w->chkOpenDestFolder, w->chkTurnOffComputer, w->chkNoticeApp})
            b->setChecked(false);
        chooseVirtualWriter();
    }

    void chooseVirtualWriter()
    {
        const int v = w->cboDrv->findText(QStringLiteral("V:"), Qt::MatchStartsWith);
        ASSERT_GE(v, 0);
        w->setDrivePosition(v);
    }

    static void storeEngine(const QString& position)
    {
        app::UserSettings::save(app::g_sProductName, "BurnerEngine", "cmbEngine", position);
    }
    static void setEngine2Available(bool available)
    {
        app::UserSettings::save(app::g_sProductName, "BurnerEngine", "Engine2Available", available ? "1" : "0");
    }

    // A 44.1 kHz 16-bit stereo noise file.
    QString wav(const QString& name, double seconds = 1.0, quint32 seed = 1, const QString& folder = QString())
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.noise = true;
        spec.seed = seed;
        return fixtures::makeWav(folder.isEmpty() ? src : folder, name, spec);
    }

    void addRow(const QString& file)
    {
        jobstest::ItemSpec item;
        item.name = QFileInfo(file).fileName();
        item.file = file;
        jobstest::addItem(*w->cGrid1, item);
    }

    void chooseFormat(const QString& text)
    {
        const int i = w->cboTargetFormat->findText(text);
        ASSERT_GE(i, 0);
        w->cboTargetFormat->setCurrentIndex(i);
    }

    QStringList log() const { return jobstest::logMessages(w->logText()); }
    // The data discs the virtual writer wrote in this test.
    QStringList isos() const { return QDir(burnDir).entryList({QStringLiteral("*.iso")}, QDir::Files); }
    QString temp() const { return app::g_frmDataBurner3::GetTempFolder(); }

    bool waitDone()
    {
        return jobstest::waitFor([&] { return w->lblCurrentTrack->text() == QLatin1String("Done."); });
    }
    bool waitIdle()
    {
        return jobstest::waitFor([&] { return !w->IsJobRunning(); });
    }

    QString burnDir;
    QString src;
    app::burn::VirtualDrive* drive = nullptr;
    app::cSysTray tray;
    QStringList balloons;
    bool trayWatched = false;
    std::unique_ptr<app::g_frmDataBurner3> w;
};

} // namespace burningtest
