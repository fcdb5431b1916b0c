/*
 * Keeps one process-wide list of disc writers that is scanned on first use: the real drives from
 * scanRealDrives, lettered from D, and the virtual writer when TREVANTO_BURN_DIR is set. drives,
 * find and virtualDrive each call ensureScanned first, so any of them may be the first call.
 * rescan rebuilds the real drive list and rereads the variable; mediumName gives the text shown
 * for each medium kind.
 */
#include "components/burner/DriveRegistry.h"

#include "components/burner/LibburnDrive.h"
#include "components/burner/VirtualDrive.h"

#include <QDir>
#include <QFile>

namespace app::burn {

bool isCd(MediumKind kind)
{
    // Only CD-R and CD-RW count as CDs; every DVD, BD, Other and None kind gives false.
    return kind == MediumKind::CdR || kind == MediumKind::CdRw;
}

QString mediumName(MediumKind kind)
{
    switch (kind) {
    case MediumKind::None: return QStringLiteral("no disc");
    case MediumKind::CdR: return QStringLiteral("CD-R");
    case MediumKind::CdRw: return QStringLiteral("CD-RW");
    case MediumKind::DvdR: return QStringLiteral("DVD-R");
    case MediumKind::DvdRw: return QStringLiteral("DVD-RW");
    case MediumKind::DvdRam: return QStringLiteral("DVD-RAM");
    case MediumKind::BdR: return QStringLiteral("BD-R");
    case MediumKind::BdRe: return QStringLiteral("BD-RE");
    case MediumKind::Other: return QStringLiteral("read-only disc");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

DriveRegistry& DriveRegistry::instance()
{
    // A function-local static, built on the first call and shared by every later one.
    static DriveRegistry registry;
    return registry;
}

void DriveRegistry::ensureScanned()
{
    if (!m_scanned)
        rescan();
}

void DriveRegistry::rescan()
{
    // Marked first, so ensureScanned does not repeat a scan that found no drives.
    m_scanned = true;
    const QString folder = qEnvironmentVariable("TREVANTO_BURN_DIR");
    m_virtualOn = !folder.isEmpty();
    if (m_virtualOn) {
        const QString abs = QDir(folder).absolutePath();
        // An existing virtual writer is kept and only pointed at the new folder, so pointers to it
        // stay valid; when the variable is unset it is kept but hidden by m_virtualOn.
        if (m_virtual)
            m_virtual->setFolder(abs);
        else
            m_virtual = std::make_unique<VirtualDrive>(QChar(kVirtualLetter), abs);
    }
    m_real.clear();
    m_real = scanRealDrives(u'D', kVirtualLetter);
}

QList<DiscDrive*> DriveRegistry::drives()
{
    ensureScanned();
    QList<DiscDrive*> out;
    for (const auto& d : m_real)
        out << d.get();
    if (m_virtualOn)
        out << m_virtual.get();
    // Sorting by letter places the virtual V among the real drives by its letter rather than
    // always last.
    std::sort(out.begin(), out.end(), [](DiscDrive* a, DiscDrive* b) { return a->letter() < b->letter(); });
    return out;
}

DiscDrive* DriveRegistry::find(const QString& letter)
{
    if (letter.isEmpty())
        return nullptr;
    // Only the first character counts, upper-cased, so "d", "D" and "d:" all find drive D.
    const QChar c = letter.at(0).toUpper();
    for (DiscDrive* d : drives()) {
        if (d->letter() == c)
            return d;
    }
    return nullptr;
}

VirtualDrive* DriveRegistry::virtualDrive()
{
    ensureScanned();
    return m_virtualOn ? m_virtual.get() : nullptr;
}

} // namespace app::burn
