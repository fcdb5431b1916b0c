// Probing files ahead on worker threads: each result belongs to its own file,
// however the probes finish and in whatever order they are taken.
#include "components/converter/SourcePrefetch.h"
#include "components/converter/cAudioConverter.h"
#include "support/AudioFixtures.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using app::cAudioConverter;
using app::conv::SourcePrefetch;

TEST(ConverterSourcePrefetch, EachResultBelongsToItsFileWhateverTheOrder)
{
    const QString dir = testenv::freshDir(QStringLiteral("prefetch"));
    QStringList paths;
    QList<int> lengths;
    for (int i = 0; i < 12; ++i) {
        fixtures::WavSpec spec;
        spec.seconds = 0.5 + 0.25 * i;
        paths << fixtures::makeWav(dir, QStringLiteral("f%1.wav").arg(i), spec);
        lengths << int(spec.seconds * 1000);
    }
    // A file that cannot be probed in the middle, and one left out.
    const QString garbage = dir + QStringLiteral("/garbage.mp3");
    {
        QFile g(garbage);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4000, 'z'));
    }
    paths[5] = garbage;
    paths[7].clear();
    const QString tagged = fixtures::encode(paths[3], dir + QStringLiteral("/tagged.mp3"),
                                            {"-c:a", "libmp3lame", "-metadata", "title=Third", "-metadata", "album=Prefetched"});
    ASSERT_FALSE(tagged.isEmpty());
    paths[3] = tagged;

    SourcePrefetch prefetch(paths, 4);
    ASSERT_EQ(prefetch.count(), 12);
    EXPECT_FALSE(prefetch.probes(7));
    EXPECT_FALSE(prefetch.probes(12));
    // Last first: the caller waits only for the one it asks for.
    for (int i = 11; i >= 0; --i) {
        SCOPED_TRACE(i);
        if (i == 7)
            continue;
        ASSERT_TRUE(prefetch.probes(i));
        app::conv::ProbedSource r = prefetch.take(i);
        EXPECT_FALSE(prefetch.probes(i)) << "each result is handed out once";
        if (i == 5) {
            EXPECT_NE(r.code, 0);
            continue;
        }
        ASSERT_EQ(r.code, 0);
        EXPECT_NEAR(r.info.durationMs, lengths[i], i == 3 ? 60 : 0);
    }

    // A prefetched probe leaves the control as its own probe does.
    SourcePrefetch again(QStringList{tagged, garbage});
    cAudioConverter used;
    cAudioConverter loaded;
    ASSERT_EQ(used.UseSourceInfo(tagged, again.take(0)), loaded.LoadSourceInfo(tagged));
    EXPECT_EQ(used.SrcDuration(), loaded.SrcDuration());
    EXPECT_EQ(used.SrcSamplesPerSec(), loaded.SrcSamplesPerSec());
    used.LoadSourceTags(tagged);
    EXPECT_EQ(used.TagTitle(), "Third");
    EXPECT_EQ(used.TagAlbum(), "Prefetched");
    EXPECT_NE(used.UseSourceInfo(garbage, again.take(1)), 0);
    EXPECT_EQ(used.SrcDuration(), 0) << "a failed probe clears the last one";

    // Dropped with most probes not taken (a cancelled add): it neither hangs nor leaks a worker.
    {
        SourcePrefetch many(QStringList(200, paths[0]), 2);
        EXPECT_EQ(many.take(0).code, 0);
    }
}
