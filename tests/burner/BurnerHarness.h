#pragma once
// The virtual writer in a fresh folder for each test, and recorders of the
// three writer controls' events.
#include "components/burner/DriveRegistry.h"
#include "components/burner/VirtualDrive.h"
#include "components/burner/cAudioBurner.h"
#include "components/burner/cAudioDataBurner.h"
#include "components/burner/cBurner.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <functional>

namespace burntest {

// Each test gets the virtual writer V over an empty folder, with a blank
// 80-minute CD-R in it and the tray loading blank CD-Rs.
class VirtualWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        burnDir = testenv::freshDir(QStringLiteral("burn"));
        qputenv("TREVANTO_BURN_DIR", QFile::encodeName(burnDir));
        app::burn::DriveRegistry::instance().rescan();
        drive = app::burn::DriveRegistry::instance().virtualDrive();
        ASSERT_NE(drive, nullptr);
        drive->setLoadedMedium(app::burn::MediumKind::CdR);
        drive->insertMedium(app::burn::MediumKind::CdR);
        app::burn::VirtualDrive::setTrackGate({});
        work = testenv::freshDir(QStringLiteral("src"));
    }
    void TearDown() override { app::burn::VirtualDrive::setTrackGate({}); }

public:
    // The files the virtual writer left in its folder.
    QStringList written() const { return QDir(burnDir).entryList(QDir::Files, QDir::Name); }

    QString burnDir;
    QString work;
    app::burn::VirtualDrive* drive = nullptr;
};

// Events as "Name" or "Name:arg,arg", each with whether it came on the UI
// thread while no control call was running.
class Recorder {
public:
    QStringList log;
    bool offThread = false;
    std::function<void(const QString&)> onEvent;

    void add(const QString& e)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offThread = true;
        log << e;
        if (onEvent)
            onEvent(e);
    }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& e : log)
            n += e == prefix || e.startsWith(prefix + QLatin1Char(':'));
        return n;
    }
    int indexOf(const QString& prefix, int from = 0) const
    {
        for (int i = from; i < log.size(); ++i) {
            if (log[i] == prefix || log[i].startsWith(prefix + QLatin1Char(':')))
                return i;
        }
        return -1;
    }
    // Runs the event loop until an event of one of the names arrives (60 s bound).
    bool waitFor(const QStringList& names, int from = 0)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            for (const QString& n : names) {
                if (indexOf(n, from) >= 0)
                    return true;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        return false;
    }

    void watch(app::cAudioBurner& c)
    {
        using C = app::cAudioBurner;
        QObject::connect(&c, &C::TrackProgress, &c, [this](qint16 p, qint16 t) { add(QStringLiteral("TrackProgress:%1,%2").arg(p).arg(t)); });
        QObject::connect(&c, &C::Progress, &c, [this](qint16 p, qint16) { add(QStringLiteral("Progress:%1").arg(p)); });
        QObject::connect(&c, &C::ClosingSession, &c, [this] { add(QStringLiteral("ClosingSession")); });
        QObject::connect(&c, &C::ClosingTrack, &c, [this](qint32 t) { add(QStringLiteral("ClosingTrack:%1").arg(t)); });
        QObject::connect(&c, &C::CachingTrack, &c, [this] { add(QStringLiteral("CachingTrack")); });
        QObject::connect(&c, &C::WritingTrack, &c, [this] { add(QStringLiteral("WritingTrack")); });
        QObject::connect(&c, &C::Finished, &c, [this] { add(QStringLiteral("Finished")); });
        QObject::connect(&c, &C::Error, &c, [this](qint32 code, const QString& m) { add(QStringLiteral("Error:%1,%2").arg(code).arg(m)); });
    }
    void watch(app::cAudioDataBurner& c)
    {
        using C = app::cAudioDataBurner;
        QObject::connect(&c, &C::ClosingSession, &c, [this] { add(QStringLiteral("ClosingSession")); });
        QObject::connect(&c, &C::Finished, &c, [this] { add(QStringLiteral("Finished")); });
        QObject::connect(&c, &C::BurnStarted, &c, [this] { add(QStringLiteral("BurnStarted")); });
        QObject::connect(&c, &C::Progress, &c, [this](qint16 p) { add(QStringLiteral("Progress:%1").arg(p)); });
        QObject::connect(&c, &C::Error, &c, [this](qint32 code, const QString& m) { add(QStringLiteral("Error:%1,%2").arg(code).arg(m)); });
    }
    void watch(app::cBurner& c)
    {
        using C = app::cBurner;
        QObject::connect(&c, &C::Error, &c, [this](const QString& code, const QString& m) { add(QStringLiteral("Error:%1,%2").arg(code, m)); });
        QObject::connect(&c, &C::BurnerDoneBurn, &c, [this] { add(QStringLiteral("BurnerDoneBurn")); });
        QObject::connect(&c, &C::BurnerCanceled, &c, [this] { add(QStringLiteral("BurnerCanceled")); });
        QObject::connect(&c, &C::BurnerEnd, &c, [this] { add(QStringLiteral("BurnerEnd")); });
        QObject::connect(&c, &C::Progress, &c, [this](qint32 p) { add(QStringLiteral("Progress:%1").arg(p)); });
        QObject::connect(&c, &C::BurnerFinalization, &c, [this] { add(QStringLiteral("BurnerFinalization")); });
        QObject::connect(&c, &C::BurnerInitializing, &c, [this] { add(QStringLiteral("BurnerInitializing")); });
        QObject::connect(&c, &C::BurnerCompleted, &c, [this] { add(QStringLiteral("BurnerCompleted")); });
        QObject::connect(&c, &C::StartBurning, &c, [this] { add(QStringLiteral("StartBurning")); });
        QObject::connect(&c, &C::FileCount, &c, [this](qint32 f, qint32 d) { add(QStringLiteral("FileCount:%1,%2").arg(f).arg(d)); });
        QObject::connect(&c, &C::AddingFile, &c, [this](const QString& p) { add(QStringLiteral("AddingFile:%1").arg(p)); });
    }
};

// Writes a file of `size` bytes of a fixed pseudo-random pattern.
inline bool writeBytes(const QString& path, qint64 size, quint32 seed = 7)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(65536, Qt::Uninitialized);
    quint32 x = seed;
    while (size > 0) {
        const qint64 n = std::min<qint64>(size, block.size());
        for (qint64 i = 0; i < n; ++i) {
            x = x * 1664525u + 1013904223u;
            block[int(i)] = char(x >> 24);
        }
        if (f.write(block.constData(), n) != n)
            return false;
        size -= n;
    }
    return true;
}

// Changes one byte of a written image where the given bytes of a source
// first appear in it (a fault the read-back must catch); false when they do
// not appear or the file cannot be changed.
inline bool changeImageAt(const QString& image, const QByteArray& near, qint64 skip = 0)
{
    QFile f(image);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray all = f.readAll();
    const qsizetype at = all.indexOf(near);
    if (at < 0 || !f.seek(at + skip))
        return false;
    const char changed = char(~all.at(at + skip));
    return f.write(&changed, 1) == 1 && f.flush();
}

// Every file below root (hidden ones too) by its relative path, with its bytes.
inline QMap<QString, QByteArray> filesBelow(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(p), f.readAll());
    }
    return out;
}

// An ISO image's Joliet tree, extracted by xorriso into the folder into.
inline QMap<QString, QByteArray> extractJoliet(const QString& iso, const QString& into)
{
    const fixtures::ToolResult r = fixtures::run(
        QStringLiteral("xorriso"),
        {QStringLiteral("-abort_on"), QStringLiteral("FAILURE"), QStringLiteral("-rockridge"), QStringLiteral("off"),
         QStringLiteral("-joliet"), QStringLiteral("on"), QStringLiteral("-osirrox"), QStringLiteral("on"),
         QStringLiteral("-indev"), iso, QStringLiteral("-extract"), QStringLiteral("/"), into});
    EXPECT_TRUE(r.ok()) << r.err.toStdString();
    return filesBelow(into);
}

// A field of an ISO image's primary volume descriptor as xorriso reports it.
inline QString isoField(const QString& iso, const QString& field)
{
    const fixtures::ToolResult r =
        fixtures::run(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-pvd_info")});
    for (const QString& line : QString::fromUtf8(r.out + r.err).split(QLatin1Char('\n'))) {
        if (line.startsWith(field))
            return line.section(QLatin1Char(':'), 1).trimmed();
    }
    return {};
}

} // namespace burntest
