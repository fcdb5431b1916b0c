#include "base/common/RegistryImport.h"

#include <QFile>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/common/RegistryHive.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/RegistryValue.h"

namespace app {

bool ImportRegFile(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QString text;
    std::vector<RegSection> sections;
    QString why;
    if (!DecodeRegBytes(file.readAll(), text))
        return fail(QStringLiteral("%1: not valid UTF-8 or UTF-16 text").arg(path));
    if (!ParseRegText(text, sections, &why))
        return fail(path + QStringLiteral(": ") + why);

    // Everything is checked and merged in memory first; only then written.
    std::map<int32_t, std::unique_ptr<RegKeyNode>> hives;
    std::vector<std::pair<QString, QString>> runEntries;
    for (const RegSection& s : sections) {
        if (s.hkey != HKEY_LOCAL_MACHINE && s.hkey != HKEY_CURRENT_USER)
            return fail(QStringLiteral("%1: keys of %2 cannot be imported").arg(path, RootKeyName(s.hkey)));
        auto& hive = hives[s.hkey];
        if (!hive && !(hive = LoadHive(s.hkey, &why)))
            return fail(QStringLiteral("the settings store cannot be read (%1); it was left as it is").arg(why));
        RegKeyNode* node = hive.get();
        for (const QString& piece : s.path) {
            if (node->isRunKey || !IsStorableName(piece))
                return fail(QStringLiteral("%1: the key \"%2\" cannot be created").arg(path, s.path.join(QLatin1Char('\\'))));
            node = node->ensureChild(piece);
        }
        for (const RegStoredValue& v : s.values) {
            if (!node->isRunKey) {
                node->setValue(v);
                continue;
            }
            const QString command = RegSzText(v.data);
            if (v.type != static_cast<uint32_t>(REG_SZ) || command.isEmpty())
                return fail(QStringLiteral("%1: the Run value \"%2\" must be a text").arg(path, v.name));
            runEntries.emplace_back(v.name, command);
        }
    }
    for (const auto& [hkey, root] : hives)
        if (!SaveHive(hkey, *root))
            return fail(QStringLiteral("cannot write %1").arg(HiveFilePath(hkey)));
    for (const auto& [name, command] : runEntries)
        if (!WriteRunEntry(name, command))
            return fail(QStringLiteral("cannot write the autostart entry \"%1\"").arg(name));
    return true;
}

} // namespace app
