// libFuzzer target for the disc-database client's reading of a server: each
// input is what a server sends, cut into the pieces a socket could deliver
// (the first byte picks the piece size), fed to the exchange of a ten-track
// disc; the record reader also reads the input's lines directly. The checks:
// the exchange ends at most once, its end is its last action, it takes nothing
// after; every command it sends is one protocol line of known form; errors are
// 2 or 3; a record names exactly the disc's tracks, every text within bounds.
#include "base/ripping/CddbDisc.h"
#include "base/ripping/CddbExchange.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

app::CddbToc tenTracks()
{
    app::CddbToc toc;
    for (int i = 0; i < 10; ++i)
        toc.trackOffsets.append(150 + i * 4500);
    toc.leadOut = 150 + 10 * 4500;
    return toc;
}

void checkRecord(const app::CddbRecord& record, int tracks)
{
    check(record.tracks.size() == tracks, "a record not of the disc's tracks");
    check(record.discArtist.size() <= app::kCddbMaxTitleChars, "disc artist too long");
    check(record.discTitle.size() <= app::kCddbMaxTitleChars, "disc title too long");
    for (const app::CddbNamePair& t : record.tracks) {
        check(t.artist.size() <= app::kCddbMaxTitleChars, "track artist too long");
        check(t.title.size() <= app::kCddbMaxTitleChars, "track title too long");
    }
}

bool oneProtocolLine(const QString& command)
{
    if (command.contains(QLatin1Char('\r')) || command.contains(QLatin1Char('\n')) || command.contains(QChar(0)))
        return false;
    return command.startsWith(QLatin1String("cddb hello ")) || command == QLatin1String("proto 6")
           || command.startsWith(QLatin1String("cddb query ")) || command.startsWith(QLatin1String("cddb read "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] * 37;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const app::CddbToc toc = tenTracks();
    app::CddbExchange exchange(toc, {QStringLiteral("user name"), QStringLiteral("host\r\nquit"),
                                     QStringLiteral("client"), QString()});
    bool over = false;
    for (qsizetype at = 0; at < reply.size(); at += piece) {
        const QVector<app::CddbAction> actions = exchange.feed(reply.mid(at, piece));
        check(!over || actions.isEmpty(), "actions after the end");
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const app::CddbAction& a = actions[i];
            const bool last = i + 1 == actions.size();
            switch (a.kind) {
            case app::CddbAction::Kind::Send:
                check(oneProtocolLine(a.text), "a command that is not one protocol line");
                break;
            case app::CddbAction::Kind::Progress:
                check(a.value > 0 && a.value < 100, "progress out of range");
                break;
            case app::CddbAction::Kind::Status:
                break;
            case app::CddbAction::Kind::Fail:
                check(last, "an action after a failure");
                check(a.value == 2 || a.value == 3, "an error code other than 2 or 3");
                over = true;
                break;
            case app::CddbAction::Kind::Record:
                check(last, "an action after the record");
                checkRecord(exchange.record(), int(toc.trackOffsets.size()));
                over = true;
                break;
            }
        }
        check(exchange.isOver() == over, "the exchange's end not told");
    }

    // The record reader alone, over the input's lines, for a disc of 1 to 99 tracks.
    const QStringList lines = QString::fromUtf8(reply).split(QLatin1Char('\n'));
    const int tracks = 1 + data[0] % app::kCddbMaxTracks;
    checkRecord(app::ParseCddbRecord(lines, tracks), tracks);
    for (const QString& line : lines.mid(0, 64)) {
        if (const auto match = app::ParseCddbMatch(line)) {
            check(match->discId.size() == 8, "a disc ID not of eight digits");
            check(!match->category.isEmpty() && match->category.size() <= 32, "a category out of bounds");
            check(match->title.size() <= app::kCddbMaxTitleChars, "a match title too long");
        }
        if (const auto status = app::ParseCddbStatus(line))
            check(status->code >= 0 && status->code <= 999, "a status code out of range");
    }
    return 0;
}
