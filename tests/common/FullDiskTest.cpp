// Every writer that replaces a user's file, on a disk that fills up: each
// save runs in a child process whose files may not grow past 0 or 4096
// bytes while it writes (the file-size limit with SIGXFSZ ignored, which
// fails a write as a full disk does, for root too). Each call reports the
// failure, the old file keeps its bytes, and no temporary file is left
// beside it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/FileCopyClass.h"
#include "base/common/NotesFile.h"
#include "base/common/PathHistory.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryImport.h"
#include "base/common/RegistryRoutines.h"
#include "base/common/RegistryValue.h"
#include "base/common/TextFiles.h"
#include "base/lists/ItemsListFile.h"
#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"
#include "components/burner/CdAudio.h"
#include "components/burner/VirtualDrive.h"
#include "components/cdrip/RipWorker.h"
#include "components/converter/ConvertWorker.h"
#include "components/editor/SelectionWriter.h"
#include "components/tts/cWaveTTS.h"
#include "support/AudioFixtures.h"
#include "support/CappedChild.h"
#include "support/CdImage.h"
#include "support/MemoryBoxes.h"
#include "support/TestEnv.h"

using namespace app;

namespace {

// A file that cannot be read gives "<missing>", so it never matches real content, empty content
// included.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Parent folders are made first, so prepared paths such as Main/List.flst need no separate setup.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Hidden entries are listed and sorted by name, so a leftover temporary file shows up in the
// comparison.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A conversion or rip as its control ends it: the finished temporary file
// renamed over the destination.
bool endOutput(const conv::ConvertOutcome& outcome, const QString& destination, QString& why)
{
    // Any outcome other than Done fails with the outcome's own text as the reason.
    if (outcome.kind != conv::ConvertOutcome::Kind::Done) {
        why = outcome.text;
        return false;
    }
    // The commit renames the finished temporary file over the destination, the step that replaces
    // the old file.
    return conv::commitOutput(outcome.tempPath, destination, &why);
}

// An MP3 file of 6004 bytes without tags.
QString mp3File(const QString& dir)
{
    // Four header bytes and 6000 filler bytes, more than the 4096-byte cap, so retagging must
    // write past the cap.
    const QString path = dir + QStringLiteral("/song.mp3");
    return writeBytes(path, QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(6000, 'U')) ? path : QString();
}

// Gives the file's tag a new title, as the tags editor does.
template <class Tag>
bool retitle(const QString&, const QString& path, QString& why)
{
    // The first parameter is unused; it is there so the function has the save signature. A
    // TagError becomes the reason and a false result.
    try {
        Tag tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("New title"));
        tag.Update();
        return true;
    } catch (const TagError& e) {
        why = e.displayText();
        return false;
    }
}

// The settings key "General".
RegistryRoutines generalKey()
{
    // Points at the "General" key under the program's settings root in HKEY_LOCAL_MACHINE.
    RegistryRoutines reg;
    reg.setHkey(HKEY_LOCAL_MACHINE);
    reg.setKeyRoot(SettingsKeyRoot());
    reg.setSubkey(QStringLiteral("General"));
    return reg;
}

// One kind of save: prepare runs with no cap, and save runs once without the cap and once with it.
struct SaveCase {
    const char* name;
    // Makes the file with its old bytes (and what the save needs); returns its path.
    std::function<QString(const QString& dir)> prepare;
    // The save, in the capped child: true when it reported success.
    std::function<bool(const QString& dir, const QString& path, QString& why)> save;
};

// The old content, in CRLF form, that each capped save must leave in place.
const QByteArray kOld = "the old bytes\r\n";

std::vector<SaveCase> saveCases()
{
    // An empty path tells the test that preparation failed.
    auto oldFile = [](const QString& path) { return writeBytes(path, kOld) ? path : QString(); };
    // The old file name in dir, beside a WAV file "source.wav".
    auto besideAWav = [oldFile](const char* name) {
        return [oldFile, name](const QString& dir) {
            fixtures::makeWav(dir, QStringLiteral("source.wav"));
            return oldFile(dir + QLatin1Char('/') + QLatin1String(name));
        };
    };
    return {
        {"settings store",
         [](const QString&) {
             // Creating the key with a small value makes sure the hive file exists before the
             // save; the returned path is that hive.
             RegistryRoutines reg = generalKey();
             reg.CreateKey();
             reg.SetRegistryValue(QStringLiteral("lWidth"), RegValue(QStringLiteral("9000")), REG_SZ);
             return HiveFilePath(HKEY_LOCAL_MACHINE);
         },
         [](const QString&, const QString&, QString&) {
             // A 6000-character value makes the rewritten hive larger than the 4096-byte cap.
             return generalKey().SetRegistryValue(QStringLiteral("txtAppNotice"),
                                                  RegValue(QString(6000, QLatin1Char('s'))), REG_SZ);
         }},
        {"settings import",
         [](const QString& dir) {
             // The import file is written here, before the cap, so only the hive it updates is
             // written under the cap.
             generalKey().CreateKey();
             const QString big = QString(6000, QLatin1Char('i'));
             writeBytes(dir + QStringLiteral("/import.reg"),
                        (QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\")
                         + SettingsKeyRoot() + QStringLiteral("\\General]\r\n\"txtAppNotice\"=\"") + big
                         + QStringLiteral("\"\r\n"))
                            .toUtf8());
             // The file to protect is the hive the import writes, not the .reg file.
             return HiveFilePath(HKEY_LOCAL_MACHINE);
         },
         [](const QString& dir, const QString&, QString& why) {
             return ImportRegFile(dir + QStringLiteral("/import.reg"), &why);
         }},
        {"list file", [=](const QString& dir) { return oldFile(dir + QStringLiteral("/Main/List.flst")); },
         [](const QString&, const QString& path, QString&) {
             // 100 records of about 54 bytes each make roughly 5,400 bytes, more than the cap.
             QByteArray records;
             for (int i = 0; i < 100; ++i)
                 records += "<ITEM><COL_FILE>/music/song " + QByteArray::number(i) + ".wav</COL_FILE></ITEM>\r\n";
             return WriteListBytes(path, records + "\r\n");
         }},
        {"notes", [=](const QString&) { return oldFile(NotesFilePath()); },
         [](const QString&, const QString& path, QString&) { return WriteTextFile(QString(6000, QLatin1Char('n')), path); }},
        {"path history",
         [](const QString&) {
             QByteArray lines;
             // Each prepared line is 310 bytes: "/music/", 300 letters and "/\r\n".
             for (int i = 0; i < kPathHistoryMax; ++i)
                 lines += "/music/" + QByteArray(300, char('a' + i)) + "/\r\n";
             return writeBytes(PathHistoryFile(), lines) ? PathHistoryFile() : QString();
         },
         [](const QString&, const QString&, QString&) {
             testenv::MemoryComboBox box;
             box.setText(QStringLiteral("/music/new/"));
             // The save rewrites the history file with the new path in the box.
             return SavePathHistory(box);
         }},
        {"tag rewrite (ID3v2, new tag area)", mp3File, retitle<cMP3ID3v2>},
        {"tag append (ID3v1)", mp3File, retitle<cMP3ID3v1>},
        {"file copy",
         [=](const QString& dir) {
             // The 100000-byte source is far larger than either cap.
             writeBytes(dir + QStringLiteral("/source.wav"), QByteArray(100000, 'c'));
             return oldFile(dir + QStringLiteral("/copy.wav"));
         },
         [](const QString& dir, const QString& path, QString& why) {
             FileCopyClass copy;
             // Copy reports its result through Sucessfull and ErrorText, not through a return
             // value.
             copy.Copy(dir + QStringLiteral("/source.wav"), path);
             why = copy.ErrorText();
             return copy.Sucessfull();
         }},
        {"converter output", besideAWav("out.mp3"),
         [](const QString& dir, const QString& path, QString& why) {
             // The abort flag is never set and progress is ignored; only the outcome matters.
             conv::ConvertJob job;
             job.source = dir + QStringLiteral("/source.wav");
             job.destination = path;
             job.target = conv::kTargetMp3;
             const std::atomic<bool> abort{false};
             return endOutput(conv::runConversion(job, abort, [](int) {}), path, why);
         }},
        {"ripper output",
         [=](const QString& dir) {
             // The disc image sits in its own subfolder, so its files are not part of the listing
             // of the folder that holds track.wav.
             QDir().mkpath(dir + QStringLiteral("/disc"));
             cdimage::writeBinCue(dir + QStringLiteral("/disc"), QStringLiteral("disc"),
                                  {cdimage::audio(cdimage::makePcm(44100 * 4, 1))});
             return oldFile(dir + QStringLiteral("/track.wav"));
         },
         [](const QString& dir, const QString& path, QString& why) {
             conv::ConvertJob job;
             // runRip takes the disc and track from its own arguments, not from job.source.
             job.source = QStringLiteral("Track01");
             job.destination = path;
             job.target = conv::kTargetWav;
             const std::atomic<bool> abort{false};
             const QString cue = dir + QStringLiteral("/disc/disc.cue");
             return endOutput(cdrip::runRip(cue, 1, job, abort, [](int) {}), path, why);
         }},
        {"CUE sheet", [=](const QString& dir) { return oldFile(dir + QStringLiteral("/disc.cue")); },
         [](const QString&, const QString& path, QString& why) {
             // 99 track starts, each 300 after the one before, with a long BIN name, to make a
             // large sheet.
             QList<qint64> starts;
             for (int i = 0; i < 99; ++i)
                 starts << qint64(i) * 300;
             return burn::writeCueSheet(path, QStringLiteral("a disc named at length.bin"), starts, &why);
         }},
        {"speech file", [=](const QString& dir) { return oldFile(dir + QStringLiteral("/speech.wav")); },
         [](const QString&, const QString& path, QString& why) {
             cWaveTTS tts;
             // SpeakToFile returns 0 on success; the code number becomes the reason.
             const qint32 code = tts.SpeakToFile(QStringLiteral("A full disk keeps the old file."), path);
             why = QString::number(code);
             return code == 0;
         }},
        {"analyser selection", besideAWav("part.wav"),
         [](const QString& dir, const QString& path, QString& why) {
             // Writes frames 0 to 20000 of the source to path, one step at a time.
             editor::SelectionWriter writer;
             if (writer.open(dir + QStringLiteral("/source.wav"), &why) != 0
                 || writer.begin(path, 0, 20000, &why) != 0)
                 return false;
             // step returns more than 0 while work remains and 0 when done; a negative value ends
             // the loop as a failure.
             int step = 1;
             while (step > 0)
                 step = writer.step(&why);
             return step == 0 && writer.finish(&why) == 0;
         }},
    };
}

} // namespace

TEST(FullDisk, EveryReplacedFileKeepsItsOldBytesAndTheSaveReportsTheFailure)
{
    // When this returns true the children have already run the rest of the test, one for each cap,
    // so this process stops here.
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const rlim_t cap = testenv::childFileSizeCap();
    // The program identity is set before any case asks for settings or program paths.
    InitAppIdentity();
    for (const SaveCase& c : saveCases()) {
        SCOPED_TRACE(testing::Message() << c.name << ", files capped at " << cap << " bytes");
        // Each case starts from a reset installation and a fresh folder, so no files carry over
        // from the case before.
        testenv::resetInstallation();
        QDir().mkpath(ProgramFolder());
        const QString dir = testenv::freshDir(QStringLiteral("full"));
        const QString path = c.prepare(dir);
        ASSERT_FALSE(path.isEmpty());
        const QByteArray old = readAll(path);
        const QStringList before = entries(QFileInfo(path).path());

        // The same save succeeds without the cap, so the cap is what fails it.
        QString why;
        // The same save succeeds without a cap, so the capped failure below comes from the cap
        // alone.
        ASSERT_TRUE(c.save(dir, path, why)) << why.toStdString();
        // The uncapped save has just replaced the file, so its old bytes are written back.
        ASSERT_TRUE(writeBytes(path, old));

        bool saved = true;
        {
            // The cap holds only inside this block, so the checks below run without it.
            testenv::FileSizeCap full(cap);
            saved = c.save(dir, path, why);
        }
        EXPECT_FALSE(saved) << "reported as saved";
        EXPECT_EQ(readAll(path), old);
        // The same listing as before the save means no temporary file was left beside the old one.
        EXPECT_EQ(entries(QFileInfo(path).path()), before);
    }
}

// The virtual writer's disc image is a new file: a disk that fills up fails
// the burn, and neither the BIN nor the CUE stays behind.
TEST(FullDisk, ABurnThatRunsOutOfRoomFailsAndLeavesNoImage)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const QString dir = testenv::freshDir(QStringLiteral("full-burn"));
    // Four seconds of 44100 Hz stereo 16-bit audio is 705600 bytes of samples, well past either
    // cap.
    const QString source = fixtures::makeWav(dir, QStringLiteral("track.wav"), fixtures::WavSpec{44100, 2, 16, 4.0});
    ASSERT_FALSE(source.isEmpty());
    const QString images = testenv::freshDir(QStringLiteral("full-burn-images"));
    burn::VirtualDrive drive(QLatin1Char('V'), images);
    QString error;
    burn::WriteStatus end;
    {
        testenv::FileSizeCap full(testenv::childFileSizeCap());
        std::unique_ptr<burn::WriteSession> session = drive.writeAudio({{source}}, burn::kFastestSpeed, &error);
        ASSERT_TRUE(session) << error.toStdString();
        // A 60-second deadline makes a burn that never ends fail the test instead of hanging it.
        QDeadlineTimer deadline(60000);
        while (end.stage != burn::WriteStatus::Stage::Failed && end.stage != burn::WriteStatus::Stage::Done
               && !deadline.hasExpired()) {
            const QList<burn::WriteStatus> s = session->poll();
            // Only the newest status from each poll is kept; the loop needs only the last stage.
            if (!s.isEmpty())
                end = s.last();
            QThread::msleep(10);
        }
    }
    EXPECT_EQ(end.stage, burn::WriteStatus::Stage::Failed);
    EXPECT_TRUE(end.errorText.startsWith(QStringLiteral("Cannot write"))) << end.errorText.toStdString();
    // An empty images folder shows that neither the BIN nor the CUE stayed behind.
    EXPECT_EQ(entries(images), QStringList());
}
