/*
 * Builds the tree's node keys from fixed prefixes and tells them apart by prefix alone: both roots
 * begin "##MAIN", drives begin "##CD".
 */
#include "base/lists/TreeNodeKey.h"

namespace app {

QString ListsRootKey(const QString& listsFolder) { return QStringLiteral("##MAINITEMS") + listsFolder; }

QString CDRootKey() { return QStringLiteral("##MAINCDS") + QLatin1String(kCDRootCaption); }

QString DriveNodeKey(const QString& deviceName) { return QStringLiteral("##CD") + deviceName; }

QString DriveCaption(const QString& deviceName)
{
    QString name = deviceName;
    // Trailing slashes go, but at least one character is kept, so "/dev/sr0/" gives "sr0" and "/"
    // stays "/".
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 && slash + 1 < name.size() ? name.mid(slash + 1) : name;
}

bool IsMainNode(const QString& key) { return key.startsWith(QLatin1String("##MAIN")); }

bool IsCDNode(const QString& key) { return key.startsWith(QLatin1String("##CD")); }

// mid(4) skips the four characters of "##CD".
QString GetCDNameNode(const QString& key) { return IsCDNode(key) ? key.mid(4) : QString(); }

} // namespace app
