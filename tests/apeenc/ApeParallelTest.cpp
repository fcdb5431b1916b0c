// Frames encoded on several threads: the same bytes as on one, decoded
// exactly, and an abort that leaves nothing behind.
#include <gtest/gtest.h>

#include "ApeTestTools.h"
#include "components/apeenc/ApeFormat.h"
#include "components/apeenc/ApeWriter.h"
#include "support/ApeSignals.h"
#include "support/TestEnv.h"

#include <QFile>
#include <atomic>

using apesignals::Kind;
using app::ape::ApeTags;
using app::ape::ApeWriter;
using app::ape::detail::blocksPerFrame;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ApeParallel, OneAndEightWorkersWriteTheSameBytesAtEveryLevel)
{
    const QString dir = testenv::freshDir(QStringLiteral("parallel"));
    // Mono: a whole frame of the longest level and a part, so 17 frames at
    // the short levels keep the window of frames in flight turning over.
    // Stereo: a few frames of the short levels, a part of one of the long.
    const struct {
        const char* name;
        int rate, channels;
        size_t frames;
    } inputs[] = {
        {"mono", 8000, 1, blocksPerFrame(4) + 12345},
        {"stereo", 44100, 2, 4 * blocksPerFrame(0) + 777},
    };
    const ApeTags tags{QStringLiteral("Parallel"), {}, {}, {}, {}, {}, QStringLiteral("2")};
    for (const auto& in : inputs) {
        const auto pcm = apesignals::generate(Kind::Music, in.rate, in.channels, in.frames, 5);
        for (int level = 0; level < app::ape::detail::kLevelCount; ++level) {
            SCOPED_TRACE(testing::Message() << in.name << " level " << level);
            const QString one = dir + QStringLiteral("/%1-%2-one.ape").arg(in.name).arg(level);
            const QString eight = dir + QStringLiteral("/%1-%2-eight.ape").arg(in.name).arg(level);
            ASSERT_EQ(apetest::encodeFile(one, pcm, in.rate, in.channels, level, tags, 4099, 1), QString());
            ASSERT_EQ(apetest::encodeFile(eight, pcm, in.rate, in.channels, level, tags, 4099, 8), QString());
            const QByteArray a = readAll(one);
            ASSERT_FALSE(a.isEmpty());
            EXPECT_TRUE(a == readAll(eight)) << "the files differ";

            const apetest::Decoded dec = apetest::decodeWithFfmpeg(eight);
            ASSERT_EQ(dec.error, QString());
            EXPECT_EQ(dec.channels, in.channels);
            EXPECT_EQ(apetest::firstMismatch(dec.pcm, pcm), -1);
        }
    }
}

TEST(ApeParallel, AnAbortWhileWorkersEncodeLeavesNoFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("parallel-abort"));
    const size_t frames = 3 * blocksPerFrame(4) + 1000;
    const auto pcm = apesignals::generate(Kind::Noise, 44100, 2, frames, 9);
    std::atomic<bool> abort{false};
    ApeWriter w;
    w.setWorkers(8);
    w.setAbortFlag(&abort);
    QString error;
    const QString path = dir + QStringLiteral("/aborted.ape");
    ASSERT_TRUE(w.open(path, 44100, 2, 16, 4, &error));
    // Three frames go to the workers and write() returns while they encode.
    ASSERT_TRUE(w.write(pcm.data(), frames, &error)) << error.toStdString();
    abort = true;
    EXPECT_FALSE(w.finish(ApeTags{}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("aborted"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    // The same writer then completes a file once the flag is down.
    abort = false;
    const QString ok = dir + QStringLiteral("/ok.ape");
    ASSERT_TRUE(w.open(ok, 44100, 2, 16, 2, &error));
    ASSERT_TRUE(w.write(pcm.data(), 200000, &error));
    ASSERT_TRUE(w.finish(ApeTags{}, &error)) << error.toStdString();
    const apetest::Decoded dec = apetest::decodeWithFfmpeg(ok);
    ASSERT_EQ(dec.error, QString());
    EXPECT_EQ(apetest::firstMismatch(dec.pcm, std::vector<int16_t>(pcm.begin(), pcm.begin() + 400000)), -1);
}

} // namespace
