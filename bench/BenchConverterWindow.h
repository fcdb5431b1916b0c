#pragma once
// What the benchmarks that run the Audio Converter window share: a private
// settings store loaded as at start-up, MP3 settings, end-of-job events that
// do nothing, and a window filled with rows and ready to convert.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "base/common/AppIdentity.h"
#include "base/common/RegistryRoutines.h"
#include "base/jobs/EndEvents.h"
#include "base/settings/StoredValues.h"
#include "base/settings/TargetFormatSettings.h"
#include "components/winctl/cGrid.h"
#include "gui/jobs/g_frmConverter.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/g_frmAudioProp.h"

namespace bench {

// Before the application object: the offscreen platform unless one is named,
// no shut-down, and the settings store and home folders under root.
inline void useProgramFolders(const QString& root)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TREVANTO_NO_SHUTDOWN", "1");
    qputenv("TREVANTO_CONFIG_DIR", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("TREVANTO_HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/xdg")));
    QDir().mkpath(root + QStringLiteral("/home"));
}

// After it: the identity, the settings keys, and the settings loaded as
// start-up loads them.
inline void loadProgramSettings()
{
    app::InitAppIdentity();
    for (const char* sub : {"General", "Events", "ID3 Tags", "Display", "Formats\\WAV", "Formats\\ACM",
                            "Formats\\MP3", "Formats\\WMA", "Formats\\OGG", "Formats\\APE"}) {
        app::RegistryRoutines store = app::SettingsStore(QLatin1String(sub));
        store.CreateKey();
    }
    app::frmOptions().Load();
    app::g_frmAudioProp().Load();
}

// MP3 at 128 kbit/s, 44.1 kHz joint stereo, quality 5, without a VBR header.
inline void useMp3Settings()
{
    app::g_lMp3Bitrate = 128;
    app::g_lMp3Samplerate = 44100;
    app::g_lMp3Mode = 1;
    app::g_lMp3Quality = 5;
    app::g_bMp3VBRTag = false;
    app::g_bMp3ABR = false;
}

class NoEndEvents final : public app::JobEndActions {
    void playSound(const QString&) override {}
    void openFolder(const QString&) override {}
    void startProgram(const app::CommandLine&) override {}
    void showCountdown(int32_t) override {}
};

// Loads w and gives it one row per source (each of the length time, as
// "HH:MM:SS"), the destination folder out, the target at position target of
// its list, overwriting and no end-of-job events.
inline void prepareConverterWindow(app::g_frmConverter& w, const QStringList& sources, const QString& out,
                                   int target, const QString& time)
{
    w.Load();
    w.txtToPath->setEditText(out + QLatin1Char('/'));
    w.cboTargetFormat->setCurrentIndex(target);
    w.cboFileName->setCurrentIndex(0);
    w.chkOverWrite->setChecked(true);
    for (QCheckBox* b : {w.chkPlaySound, w.chkOpenDestFolder, w.chkTurnOffComputer, w.chkNoticeApp})
        b->setChecked(false);
    app::cGrid& g = *w.cGrid1;
    for (const QString& s : sources) {
        const int r = g.Rows() + 1;
        g.SetCell(r, g.ColumnIndex(QStringLiteral("Item Name")), QFileInfo(s).fileName());
        g.SetCell(r, g.ColumnIndex(QStringLiteral("Time")), time);
        g.SetCell(r, g.ColumnIndex(QStringLiteral("Range")), QStringLiteral("All"));
        g.SetCell(r, g.ColumnIndex(QStringLiteral("COL_FILE")), s);
        g.SetCell(r, g.ColumnIndex(QStringLiteral("COL_RANGE_ALL")), QStringLiteral("1"));
    }
}

} // namespace bench
