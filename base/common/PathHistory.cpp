#include "base/common/PathHistory.h"

#include <QDir>
#include <QFileInfo>

#include "base/common/AppPaths.h"
#include "base/common/TextFiles.h"

namespace app {

QString PathHistoryFile()
{
    return ProgramFolder() + QStringLiteral("/PathHistory");
}

void LoadPathHistory(IComboBox& box)
{
    box.clear();
    const QString path = PathHistoryFile();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(ProgramFolder());
        saveTextFile(path, QString());
        return;
    }
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return;
    for (const QString& line : *lines)
        box.addItem(line);
    if (box.count() > 0)
        box.setListIndex(0);
}

bool SavePathHistory(const IComboBox& box)
{
    const QString folder = box.text();
    if (folder.isEmpty() || folder.contains(QLatin1Char('\r')) || folder.contains(QLatin1Char('\n')))
        return false;
    const QString path = PathHistoryFile();
    QStringList lines;
    if (QFileInfo::exists(path)) {
        const std::optional<QStringList> old = readTextLines(path);
        if (!old)
            return false;
        lines = *old;
    }
    lines.removeAll(folder);
    lines.prepend(folder);
    while (lines.size() > kPathHistoryMax)
        lines.removeLast();
    return QDir().mkpath(ProgramFolder()) && saveTextFile(path, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace app
