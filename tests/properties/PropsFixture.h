#pragma once
// The real main window on a fresh installation with real list files and
// small WAV files, and the properties windows registered as start-up does.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/lists/ItemsListFile.h"
#include "components/platform/Timer.h"
#include "components/winctl/cGrid.h"
#include "gui/mainwindow/PropertiesLaunch.h"
#include "gui/lists/g_frmDirProperties.h"
#include "mainwindow/MainWindowFixture.h"
#include "support/AudioFixtures.h"

namespace propstest {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A record of the file; with a start, a range from it of that length.
inline QString record(const QString& file, const QString& start = {}, const QString& length = {},
                      const QStringList& tags = QStringList(7))
{
    app::ListRecord r;
    r.incIcon = 1;
    r.itemName = QFileInfo(file).fileName();
    r.file = file;
    r.rangeAll = start.isEmpty() ? QStringLiteral("1") : QStringLiteral("0");
    r.rangeStart = start;
    r.rangeLength = length;
    r.tags = tags;
    return app::BuildListRecord(r);
}

class PropsTest : public mainwintest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        app::cTimer::setManualMode(true);
        media = testenv::freshDir(QStringLiteral("media"));
        app::registerPropertiesWindows();
    }
    void TearDown() override
    {
        delete &app::g_frmDirProperties();
        app::frmMain::setItemEditor({});
        MainWindowTest::TearDown();
        app::cTimer::setManualMode(false);
    }

    QString wav(const QString& name, double seconds, int channels = 1)
    {
        fixtures::WavSpec spec;
        spec.seconds = seconds;
        spec.sampleRate = 8000;
        spec.channels = channels;
        return fixtures::makeWav(media, name, spec);
    }

    // Writes a list file into the lists folder.
    void writeList(const QString& name, const QString& records)
    {
        QDir().mkpath(listsFolder());
        QFile f(listsFolder() + name + ".flst");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((records + "\r\n").toUtf8());
    }

    // A list "L" holding the records, opened by the load as the first list.
    class app::frmMain& loadList(const QString& records)
    {
        writeList(QStringLiteral("L"), records);
        listPath = listsFolder() + "L.flst";
        auto& w = loadMain();
        // The rows keep the tags their records hold, not the files' own.
        app::g_bCopyID3FromSource = false;
        w.cTreeView1_NodeClick(w.cTreeView1->SelectedNode());
        return w;
    }

    // The text of a field of record n (1-based) of a list file.
    static QString stored(const QString& path, int n, const QString& field)
    {
        const auto records = app::ParseListText(app::ReadListFile(path)).records;
        if (n < 1 || n > records.size())
            return QStringLiteral("<no record>");
        return app::UnescapeListValue(app::GetTagValue(field, records.at(n - 1).text));
    }

    static QString cell(class app::frmMain& w, int row, const char* key)
    {
        return w.cGrid1->Cell(row, w.cGrid1->ColumnIndex(QLatin1String(key))).Text();
    }

    QString media;
    QString listPath;
};

} // namespace propstest
