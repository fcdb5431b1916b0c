#pragma once
// Driving the CD tools headless: the main window as a plain items grid with
// a selected node, disc images as drives, and an end-step recorder that
// also records the eject.
#include <QDir>

#include "jobs/JobFixture.h"
#include "support/CdImage.h"
#include "support/TestEnv.h"
#include "base/lists/TreeNodeKey.h"
#include "gui/ripping/CDLaunch.h"
#include "gui/ripping/g_frmCDRipper.h"

namespace riptest {

// The main window as the CD tools see it.
class CDSource final : public app::ICDSource {
public:
    CDSource()
    {
        app::JobWindow shape(app::JobWindowSpec{});
        shape.SetupJobGrid(grid);
    }
    app::cGrid grid;
    QString totalTime = QStringLiteral("0");
    QString totalSize = QStringLiteral("0 bytes");
    QString nodeKey;
    QString nodeText;
    QString listName;
    QStringList calls;
    quint64 listing = 1;
    app::JobWindowHost host;

    app::cGrid& itemsGrid() override { return grid; }
    QString GetTotalTime(bool markedOnly) override { return markedOnly ? totalTime : QString(); }
    QString GetTotalSize(bool markedOnly) override { return markedOnly ? totalSize : QString(); }
    QString selectedNodeText() override { return nodeText; }
    app::JobWindowHost jobHost() override { return host; }
    QWidget* ownerWindow() override { return nullptr; }
    void setBusy(bool b) override { calls << (b ? QStringLiteral("busy") : QStringLiteral("idle")); }
    QString selectedNodeKey() override { return nodeKey; }
    void setSelectedNodeText(const QString& t) override
    {
        nodeText = t;
        calls << QStringLiteral("caption ") + t;
    }
    void afterLabelEdit(const QString& t) override { calls << QStringLiteral("afterLabelEdit ") + t; }
    void setListName(const QString& t) override
    {
        listName = t;
        calls << QStringLiteral("listName ") + t;
    }
    quint64 listingSerial() override { return listing; }
    void leaveTopMost() override { calls << QStringLiteral("leaveTopMost"); }

    // The drive node of a device, selected, captioned as the tree does.
    void selectDrive(const QString& device)
    {
        nodeKey = app::DriveNodeKey(device);
        nodeText = app::DriveCaption(device);
    }
    // One row per track of the device, as the list model lists a disc.
    void listTracks(const QString& device, int tracks, int secondsEach, const QList<int>& marked)
    {
        grid.Clear();
        for (int t = 1; t <= tracks; ++t) {
            jobstest::ItemSpec s;
            s.name = QStringLiteral("Track%1.cda").arg(t, 2, 10, QLatin1Char('0'));
            s.file = device + QLatin1Char('/') + s.name;
            s.time = QTime(0, 0).addSecs(secondsEach).toString(QStringLiteral("HH:mm:ss"));
            s.marked = marked.contains(t);
            jobstest::addItem(grid, s);
        }
    }
};

class RipEndRecorder final : public app::JobEndActions {
public:
    RipEndRecorder() { app::JobWindow::setEndActions(this); }
    ~RipEndRecorder() override { app::JobWindow::setEndActions(nullptr); }
    QStringList steps;
    void playSound(const QString& file) override { steps << QStringLiteral("sound ") + file; }
    void openFolder(const QString& folder) override { steps << QStringLiteral("folder ") + folder; }
    void startProgram(const app::CommandLine& c) override { steps << QStringLiteral("program ") + c.program; }
    void showCountdown(int32_t seconds) override { steps << QStringLiteral("countdown %1").arg(seconds); }
    void ejectDisc(const std::function<bool()>& eject) override
    {
        steps << (eject() ? QStringLiteral("eject") : QStringLiteral("eject failed"));
    }
};

// Images written into a fresh folder and listed as drives for the controls
// made while it lives.
class ImageDrives {
public:
    ImageDrives() : dir(testenv::freshDir(QStringLiteral("ripwin"))) {}
    ~ImageDrives() { qunsetenv("TREVANTO_CD_IMAGES"); }
    QString add(const QString& name, const QList<cdimage::Track>& tracks)
    {
        const QString cue = cdimage::writeBinCue(dir, name, tracks);
        paths << cue;
        publish();
        return cue;
    }
    // A drive whose image file is not there (an empty drive).
    QString addMissing(const QString& name)
    {
        const QString cue = dir + QLatin1Char('/') + name + QStringLiteral(".cue");
        paths << cue;
        publish();
        return cue;
    }
    // A drive whose image cannot be opened.
    QString addBroken(const QString& name)
    {
        const QString cue = dir + QLatin1Char('/') + name + QStringLiteral(".cue");
        QFile f(cue);
        if (f.open(QIODevice::WriteOnly))
            f.write("this is not a cue sheet\n");
        paths << cue;
        publish();
        return cue;
    }
    QString dir;
    QStringList paths;

private:
    void publish() { qputenv("TREVANTO_CD_IMAGES", paths.join(QLatin1Char(':')).toLocal8Bit()); }
};

} // namespace riptest
