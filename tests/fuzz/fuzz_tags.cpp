// libFuzzer target for the tag readers. Each input is an MP3 file held in
// memory: both tags are read from it, then the ID3v2 tag is written back and
// the checks are that the bytes behind the tag area stay as they were and
// that reading and writing the written file again changes nothing.
#include "MemoryFileSystem.h"

#include "base/tags/TagError.h"
#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 tagArea(const QByteArray& b)
{
    if (b.size() < 10 || !b.startsWith("ID3"))
        return 0;
    const auto version = uint8_t(b[3]);
    if (version < 2 || version > 4 || uint8_t(b[4]) == 0xFF)
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i) {
        if (uint8_t(b[i]) >= 0x80)
            return 0;
        size = (size << 7) | uint8_t(b[i]);
    }
    const bool footer = version == 4 && (uint8_t(b[5]) & 0x10);
    const qint64 area = 10 + size + (footer ? 10 : 0);
    return area <= b.size() ? area : 0; // one that runs past the end is no tag to the writer
}

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

// Reads every property, so each decoding path runs.
size_t touch(const app::cMP3ID3v2& t)
{
    size_t n = 0;
    for (const QString& s : {t.Title(), t.Artist(), t.Album(), t.Year(), t.Comment(), t.Track(), t.PlayCounter(),
                             t.EncodedBy(), t.OtherGenreName(), t.LinkTo(), t.OriginalArtist(), t.Composer(),
                             t.Copyright(), t.AudioURL(), t.BuyURL(), t.ArtistURL(), t.Lyrics()})
        n += size_t(s.size());
    for (int i = 1; i <= t.FrameCount(); ++i)
        n += size_t(t.TagsInFrame(t.Frame(i)));
    return n + t.Genre();
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet); // corrupt zlib data makes Qt complain
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("memory.mp3");

    fuzz::MemoryFileSystem fs(input);
    app::cMP3ID3v1 v1(fs);
    v1.setMP3File(path);
    (void)v1.Title().size();

    app::cMP3ID3v2 v2(fs);
    v2.setMP3File(path);
    volatile size_t sink = touch(v2);
    (void)sink;

    try {
        v2.Update();
    } catch (const app::TagError&) {
        check(fs.content() == input, "a failed update changed the file");
        return 0;
    }
    const QByteArray written = fs.content();
    check(written.mid(tagArea(written)) == input.mid(tagArea(input)), "the bytes behind the tag changed");

    app::cMP3ID3v2 again(fs);
    again.setMP3File(path);
    check(again.HasID3v2Tag() && again.ID3v2TagVersion() == 3, "the written tag is not found");
    sink = touch(again);
    again.Update();
    check(fs.content() == written, "writing the tag read back changed the file");

    // ID3v1: appended or rewritten, never anything else.
    v1.setMP3File(path);
    v1.setTitle(v1.Title() + QStringLiteral("x"));
    try {
        v1.Update();
    } catch (const app::TagError&) {
        check(written.isEmpty(), "only an empty file refuses an ID3v1 tag");
        return 0;
    }
    const QByteArray withV1 = fs.content();
    if (written.size() <= 128)
        check(withV1 == written, "a short file changed");
    else if (v1.HasID3v1Tag())
        check(withV1.size() == written.size() && withV1.left(written.size() - 125) == written.left(written.size() - 125),
              "an ID3v1 rewrite touched more than its record");
    else
        check(withV1.left(written.size()) == written && withV1.size() == written.size() + 128,
              "an ID3v1 append changed the file");
    return 0;
}
