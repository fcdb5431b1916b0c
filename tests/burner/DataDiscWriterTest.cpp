// Both data-disc engines driven through the one writer interface on the
// virtual writer: the writers they list, the disc check, the jobs they
// refuse, the one event set each burn raises, and the disc read back with
// xorriso.
#include "burner/BurnerHarness.h"
#include "components/burner/DataDiscWriter.h"

#include <QDirIterator>
#include <QMap>

namespace {

using app::burn::DataDiscJob;
using app::burn::DataDiscWriter;
using Stage = DataDiscWriter::BurnStage;
using namespace burntest;

// One engine behind the interface, with what its burn says.
struct Engine {
    app::cAudioDataBurner one;
    app::cBurner two;
    app::burn::AudioDataDiscWriter writer1{one};
    app::burn::BurnerDataDiscWriter writer2{two};
    DataDiscWriter& writer(bool engine1) { return engine1 ? static_cast<DataDiscWriter&>(writer1) : writer2; }
};

class DataDiscWriterTest : public VirtualWriterTest {
protected:
    // Every event of the writer as text, in order.
    void listen(DataDiscWriter& w)
    {
        QObject::connect(&w, &DataDiscWriter::Stage, [this](Stage s) { events << QString("stage %1").arg(int(s)); });
        QObject::connect(&w, &DataDiscWriter::AddingFile,
                         [this](const QString& p) { events << "adding " + QFileInfo(p).fileName(); });
        QObject::connect(&w, &DataDiscWriter::FileCount,
                         [this](qint32 f, qint32 d) { events << QString("count %1 %2").arg(f).arg(d); });
        QObject::connect(&w, &DataDiscWriter::Progress, [this](int) { progressed = true; });
        QObject::connect(&w, &DataDiscWriter::Finished, [this] { events << "finished"; });
        QObject::connect(&w, &DataDiscWriter::Failed,
                         [this](const QString& code, const QString& m) { events << "failed " + code + " " + m; });
    }
    bool waitEnd()
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!events.isEmpty() && (events.last() == "finished" || events.last().startsWith("failed")))
                return true;
        }
        return false;
    }
    DataDiscJob jobFor(DataDiscWriter& w)
    {
        DataDiscJob job;
        for (const app::burn::WriterEntry& e : w.writers()) {
            if (e.text.startsWith("V:")) {
                job.driveLetter = "V";
                job.writerId = e.id;
            }
        }
        job.volumeName = "DISC";
        job.applicationId = job.publisherId = "Trevanto";
        return job;
    }

    QStringList events;
    bool progressed = false;
};

TEST_F(DataDiscWriterTest, BothEnginesBurnTheFilesWithOneEventSet)
{
    ASSERT_TRUE(writeBytes(work + "/a.mp3", 300000, 1));
    ASSERT_TRUE(writeBytes(work + "/b.ogg", 4097, 2));
    const struct {
        bool engine1;
        QStringList events;
        bool canAbort;
    } cases[] = {
        {true, {"stage 1", "stage 2", "finished"}, true},
        {false,
         {"stage 0", "count 2 0", "adding a.mp3", "adding b.ogg", "stage 1", "stage 2", "stage 3", "stage 4",
          "finished"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine1 ? "engine 1" : "engine 2");
        drive->insertMedium(app::burn::MediumKind::CdR);
        events.clear();
        Engine e;
        DataDiscWriter& w = e.writer(c.engine1);
        listen(w);
        EXPECT_TRUE(w.available());
        EXPECT_EQ(w.canAbort(), c.canAbort);
        const DataDiscJob job = jobFor(w);
        ASSERT_EQ(job.driveLetter, "V");
        EXPECT_EQ(w.checkDisc("V"), DataDiscWriter::DiscCheck::Ready);
        w.clearFiles();
        ASSERT_TRUE(w.addFile(work + "/a.mp3"));
        ASSERT_TRUE(w.addFile(work + "/b.ogg"));
        w.start(job);
        EXPECT_TRUE(w.isBurning());
        ASSERT_TRUE(waitEnd()) << events.join('\n').toStdString();
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(progressed);
        EXPECT_FALSE(w.isBurning());
        const QMap<QString, QByteArray> disc = extractJoliet(drive->lastImage(), testenv::freshDir(QStringLiteral("out")));
        EXPECT_EQ(disc.keys(), QStringList({"a.mp3", "b.ogg"}));
        QFile a(work + "/a.mp3");
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(disc.value("a.mp3"), a.readAll());
    }
}

// What each engine refuses before it writes, and how a failed burn ends.
TEST_F(DataDiscWriterTest, RefusalsAndFailures)
{
    ASSERT_TRUE(writeBytes(work + "/a.mp3", 1000, 1));
    Engine e;
    // Engine 1 checks the disc before a run; engine 2 leaves that to its burn.
    drive->insertMedium(app::burn::MediumKind::CdR, -1, false);
    EXPECT_EQ(e.writer1.checkDisc("V"), DataDiscWriter::DiscCheck::NotBlank);
    EXPECT_EQ(e.writer2.checkDisc("V"), DataDiscWriter::DiscCheck::Ready);
    drive->openTray();
    EXPECT_EQ(e.writer1.checkDisc("V"), DataDiscWriter::DiscCheck::NotReady);
    // Engine 2 needs a file system; engine 1 always writes ISO 9660 + Joliet.
    DataDiscJob none;
    none.iso9660 = none.joliet = none.udf = false;
    EXPECT_FALSE(e.writer2.canWrite(none));
    EXPECT_TRUE(e.writer1.canWrite(none));
    EXPECT_FALSE(e.writer1.addFile(work + "/missing.mp3"));
    EXPECT_TRUE(e.writer1.addFile(work + "/a.mp3"));

    // A DVD in engine 1's CD-only writer: Failed with the control's code.
    drive->insertMedium(app::burn::MediumKind::DvdR);
    listen(e.writer1);
    e.writer1.start(jobFor(e.writer1));
    ASSERT_TRUE(waitEnd());
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith("failed ")) << events[0].toStdString();
    EXPECT_TRUE(events[0].contains("DVD-R")) << events[0].toStdString();
    EXPECT_FALSE(e.writer1.isBurning());
    EXPECT_TRUE(written().filter(".iso").isEmpty());
}

} // namespace
