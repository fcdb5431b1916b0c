// Bad sources, destinations and settings end in a clear Error and leave nothing behind.
#include "components/converter/cAudioConverter.h"
#include "components/converter/ConverterTypes.h"
#include "support/AudioFixtures.h"
#include "support/FileSizeCap.h"
#include "support/PermissionsBind.h"
#include "support/TestEnv.h"
#include "ConverterHarness.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using app::cAudioConverter;
using namespace app::conv;

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testenv::FileSizeCap;

} // namespace

TEST(ConverterBadInput, EachFailureIsAnErrorWithCodeAndTextAndNoFile)
{
    const QString dir = testenv::freshDir(QStringLiteral("bad"));
    const QString source = fixtures::makeWav(dir, QStringLiteral("src.wav"), {});
    const QByteArray sourceBytes = readAll(source);
    const QString text = dir + QStringLiteral("/words.txt");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("no audio in here");
    t.close();
    // A symbolic link to the source, used to check that same-file detection follows links.
    const QString link = dir + QStringLiteral("/link.wav");
    ASSERT_TRUE(QFile::link(source, link));
    // Outputs go to a folder of their own, which must still be empty after every case.
    const QString out = testenv::freshDir(QStringLiteral("bad-out"));

    struct Case {
        const char* what;
        QString source;
        QString destination;
        std::function<void(cAudioConverter&)> setUp;
        int code;
    };
    // Each factory returns a setUp closure; wav selects plain WAVE output with the given rate,
    // channels and bits.
    auto wav = [](int rate, int channels, int bits) {
        return [=](cAudioConverter& c) {
            c.setDestinationFormat(1);
            c.SetWAVFormat(app::WavFormatSettings{rate, qint16(channels), qint16(bits)});
        };
    };
    auto acm = [](const QString& tag, const QString& format) {
        return [=](cAudioConverter& c) {
            c.setDestinationFormat(2);
            c.SetACMFormat(tag, format);
        };
    };
    // Sets only the destination format code; 9 is not a known target.
    auto target = [](int code) { return [=](cAudioConverter& c) { c.setDestinationFormat(code); }; };
    const QString dest = out + QStringLiteral("/x.wav");
    // A folder as destination counts as no destination, but a missing parent folder or a parent
    // that is a file counts as unwritable; "./" in the path and a link to the source are both
    // caught as the same file.
    const Case cases[] = {
        {"no source", QString(), dest, wav(44100, 2, 16), kErrNoSource},
        {"missing source", dir + QStringLiteral("/gone.wav"), dest, wav(44100, 2, 16), kErrNoSource},
        {"not audio", text, dest, wav(44100, 2, 16), kErrSourceUnreadable},
        {"no destination", source, QString(), wav(44100, 2, 16), kErrNoDestination},
        {"destination is a folder", source, out, wav(44100, 2, 16), kErrNoDestination},
        {"no such folder", source, out + QStringLiteral("/sub/x.wav"), wav(44100, 2, 16), kErrDestinationUnwritable},
        {"folder is a file", source, source + QStringLiteral("/x.wav"), wav(44100, 2, 16), kErrDestinationUnwritable},
        {"same file", source, source, wav(44100, 2, 16), kErrSameFile},
        {"same file by another path", source, dir + QStringLiteral("/./src.wav"), wav(44100, 2, 16), kErrSameFile},
        {"same file through a link", source, link, wav(44100, 2, 16), kErrSameFile},
        {"12 bits", source, dest, wav(44100, 2, 12), kErrUnsupportedFormat},
        {"3 channels", source, dest, wav(44100, 3, 16), kErrUnsupportedFormat},
        {"rate 0", source, dest, wav(0, 2, 16), kErrUnsupportedFormat},
        {"unknown codec", source, dest, acm(QStringLiteral("No Such Codec"), QStringLiteral("x")), kErrUnsupportedFormat},
        {"unknown format", source, dest, acm(QStringLiteral("PCM"), QStringLiteral("1 Hz")), kErrUnsupportedFormat},
        {"empty names", source, dest, acm(QString(), QString()), kErrUnsupportedFormat},
        {"unknown target", source, dest, target(9), kErrUnsupportedFormat},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new converter for each case, so no setting carries over from the case before.
        cAudioConverter c;
        k.setUp(c);
        const convtest::Event e = convtest::convert(c, k.source, k.destination);
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        EXPECT_EQ(e.value, k.code) << e.text.toStdString();
        EXPECT_FALSE(e.text.isEmpty());
        EXPECT_TRUE(convtest::filesIn(out).isEmpty()) << convtest::filesIn(out).join(' ').toStdString();
        // The source must stay unchanged even when the destination names the same file.
        EXPECT_EQ(readAll(source), sourceBytes);
    }
}

TEST(ConverterBadInput, ReadOnlyFolderIsReported)
{
    const QString dir = testenv::freshDir(QStringLiteral("bad-ro"));
    const QString source = fixtures::makeWav(dir, QStringLiteral("s.wav"), {});
    const QString locked = testenv::freshDir(QStringLiteral("bad-ro-dest"));
    convtest::Event e;
    {
        // Also as root: the conversion's thread starts without the rights that pass over permissions.
        testenv::PermissionsBind bind;
        ASSERT_TRUE(bind.active()) << bind.why().toStdString();
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        cAudioConverter c;
        e = convtest::convert(c, source, locked + QStringLiteral("/x.wav"));
    }
    // Write permission is given back outside the bind's scope, before any check runs.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(e.name, QStringLiteral("Error"));
    EXPECT_EQ(e.value, kErrDestinationUnwritable) << e.text.toStdString();
    // The error text must include the system's description of a permission error.
    EXPECT_TRUE(e.text.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << e.text.toStdString();
    EXPECT_TRUE(convtest::filesIn(locked).isEmpty());
}

// The disk fills up while the file is written (a file-size cap, which holds
// for root too): every target ends in an Error and leaves neither the file
// nor its temporary file, and an older file of the same name stays.
TEST(ConverterBadInput, AWriteThatFailsMidwayLeavesNothing)
{
    const QString dir = testenv::freshDir(QStringLiteral("bad-full"));
    fixtures::WavSpec spec;
    spec.seconds = 6;
    spec.noise = true;
    const QString source = fixtures::makeWav(dir, QStringLiteral("s.wav"), spec);
    ASSERT_FALSE(source.isEmpty());
    const QString out = testenv::freshDir(QStringLiteral("bad-full-dest"));
    struct Target {
        const char* name;
        std::function<void(cAudioConverter&)> setUp;
    };
    // One entry for each destination format code from 1 to 6, each with settings that convert
    // successfully.
    const Target targets[] = {
        {"wav", [](cAudioConverter& c) { c.setDestinationFormat(1); c.SetWAVFormat(app::WavFormatSettings{44100, 2, 16}); }},
        {"acm", [](cAudioConverter& c) { c.setDestinationFormat(2); c.SetACMFormat(QStringLiteral("PCM"), QStringLiteral("44100 Hz, 16 Bit, Stereo")); }},
        {"mp3", [](cAudioConverter& c) { c.setDestinationFormat(3); }},
        {"wma", [](cAudioConverter& c) { c.setDestinationFormat(4); c.SetWMAFormat({0, 0}); }},
        {"ogg", [](cAudioConverter& c) { c.setDestinationFormat(5); c.SetOGGFormat({0, 0, 100}); }},
        {"ape", [](cAudioConverter& c) { c.setDestinationFormat(6); c.SetAPELevel(0); }},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        const QString dest = out + QStringLiteral("/x.") + QLatin1String(t.name);
        // An older file with the target's name must survive the failed write.
        QFile old(dest);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        cAudioConverter c;
        t.setUp(c);
        convtest::Event e;
        {
            // The cap of 30000 bytes applies only while this conversion runs; the 6 s noise source
            // is chosen so that every target's output passes it.
            FileSizeCap cap(30000);
            e = convtest::convert(c, source, dest);
        }
        EXPECT_EQ(e.name, QStringLiteral("Error"));
        // Every target reports a full disk as a destination it cannot write.
        EXPECT_EQ(e.value, kErrDestinationUnwritable) << e.text.toStdString();
        EXPECT_FALSE(e.text.isEmpty());
        EXPECT_FALSE(e.text.contains(QLatin1String("Unknown error"))) << e.text.toStdString();
        // ... with the system's reason.
        EXPECT_TRUE(e.text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << e.text.toStdString();
        // Only the older file remains in the folder: no partial output and no temporary file.
        EXPECT_EQ(convtest::filesIn(out), QStringList{QStringLiteral("x.") + QLatin1String(t.name)});
        EXPECT_EQ(readAll(dest), QByteArray("an older file"));
        // The older file is removed so the next target's folder listing sees only its own file.
        QFile::remove(dest);
    }
}
