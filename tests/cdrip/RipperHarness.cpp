#include "RipperHarness.h"

#include <QFile>
#include <QtEndian>

namespace riptest {

QByteArray wavData(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE")
        return {};
    qint64 pos = 12;
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + pos + 4);
        if (id == "data")
            return all.mid(pos + 8, size);
        pos += 8 + size + (size & 1);
    }
    return {};
}

Event rip(app::cAudioCDRipper& c, int track, const QString& destination)
{
    Recorder r(c);
    c.setTrackNumber(track);
    c.setDestinationFile(destination);
    c.StartRip();
    return r.finish();
}

} // namespace riptest
