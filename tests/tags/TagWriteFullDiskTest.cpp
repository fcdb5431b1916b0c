// Tags written in place on a disk that refuses the write (a file-size cap in
// a child process, below the tag's place in the file).
#include "TagTestSupport.h"

#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"
#include "support/CappedChild.h"
#include "support/TestEnv.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace tagtest;
using app::TagError;

// The write that meets the cap fails, the old bytes go back where the write
// reached, and the error is the system's reason alone: the file keeps every
// byte and nothing says the tag may be damaged.
TEST(TagWriteFullDisk, InPlaceKeepsTheFileAndGivesTheReason)
{
    if (testenv::runInCappedChildren({0, 4096}))
        return;
    const QByteArray audio = fakeAudio(20000);
    const QByteArray record = v1Record("Old", "Artist", "Album", "1999", "", 1, 17);
    auto writeV1 = [](const QString& path) {
        app::cMP3ID3v1 tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("New title"));
        tag.Update();
    };
    auto writeV2 = [](const QString& path) {
        app::cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle(QString(300, QLatin1Char('n')));
        tag.Update();
    };
    struct Case {
        const char* name;
        QByteArray original;
        std::function<void(const QString&)> write;
    };
    const std::vector<Case> cases = {
        {"ID3v1 record rewritten", audio + record, writeV1},
        {"ID3v1 record appended", audio, writeV1},
        // An area of 8010 bytes: under a cap of 4096 half of the new tag is
        // written before the write fails.
        {"ID3v2 tag in its old area", id3Tag(3, frame23("TIT2", latin1Text("old")), 8000) + audio, writeV2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::freshDir(QStringLiteral("tagfull"));
        const QString path = dir + QStringLiteral("/f.mp3");
        writeFile(path, c.original);
        QString text;
        {
            // The cap limits writes only: the tag is read under it as well.
            testenv::FileSizeCap full(testenv::childFileSizeCap());
            try {
                c.write(path);
            } catch (const TagError& e) {
                text = e.description();
            }
        }
        EXPECT_EQ(text, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(readFile(path), c.original);
        EXPECT_EQ(folderEntries(dir), QStringList{"f.mp3"});
    }
}
