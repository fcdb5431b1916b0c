// A tag written in place counts as written only once it is synced to the
// disk: each write in place syncs the file it changed (and no other).
#include "TagTestSupport.h"

#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"
#include "support/SyncInterposer.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace tagtest;

// Each case writes the tag through the library while a SyncLog is alive, then checks that the file
// has the expected length, holds the new title, and that the log names exactly one path: this
// file's.
TEST(TagWriteSync, AWriteInPlaceSyncsTheFile)
{
    const QByteArray audio = fakeAudio(5000);
    const QByteArray record = v1Record("Old", "Artist", "Album", "1999", "", 1, 17);
    // The 2000 bytes of padding give "New title" room in the tag's old area, so the ID3v2 case is
    // a write in place that keeps the file's length.
    const QByteArray v2 = id3Tag(3, frame23("TIT2", latin1Text("old")), 2000);
    auto writeV1 = [](const QString& path) {
        app::cMP3ID3v1 tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("New title"));
        tag.Update();
    };
    auto writeV2 = [](const QString& path) {
        app::cMP3ID3v2 tag;
        tag.setMP3File(path);
        tag.setTitle(QStringLiteral("New title"));
        tag.Update();
    };
    struct Case {
        const char* name;
        QByteArray original;
        std::function<void(const QString&)> write;
        // The expected size after the write. Both ID3v1 cases end with one 128-byte record,
        // whether it was replaced or appended. The ID3v2 case keeps the original length, so its
        // tag must not have grown.
        qint64 length; // of the file written
    };
    const std::vector<Case> cases = {
        {"ID3v1 record rewritten", audio + record, writeV1, audio.size() + 128},
        {"ID3v1 record appended", audio, writeV1, audio.size() + 128},
        {"ID3v2 tag in its old area", v2 + audio, writeV2, v2.size() + audio.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = testenv::freshDir(QStringLiteral("tagsync"));
        const QString path = dir + QStringLiteral("/f.mp3");
        writeFile(path, c.original);
        QStringList synced;
        {
            // The log is scoped to the write alone, and its paths are read before it goes out of
            // scope, so only the syncs that Update makes are counted.
            testenv::SyncLog log;
            c.write(path);
            synced = log.paths();
        }
        const QByteArray now = readFile(path);
        EXPECT_EQ(now.size(), c.length);
        EXPECT_TRUE(now.contains("New title"));
        // Compared with the canonical path of the file. A list of one entry means no other path
        // was synced, and none was synced twice.
        EXPECT_EQ(synced, QStringList{QFileInfo(path).canonicalFilePath()});
    }
}
