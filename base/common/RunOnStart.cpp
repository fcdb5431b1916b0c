#include "base/common/RunOnStart.h"

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryRoutines.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/RegistryValue.h"

namespace app {
namespace {

RegistryRoutines runKey()
{
    RegistryRoutines reg;
    reg.setHkey(HKEY_CURRENT_USER);
    reg.setKeyRoot(kRunKeyPath);
    return reg;
}

// A text as it must stand between double quotes on an Exec line.
QString execQuoted(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return out;
}

} // namespace

QString RunOnStartCommand()
{
    return runOnStartCommandFor(ProgramFilePath());
}

QString runOnStartCommandFor(const QString& program)
{
    const QString withoutExtension = GetFilePath(program) + RemoveExtension(GetFileName(program));
    return QLatin1Char('"') + execQuoted(withoutExtension) + QStringLiteral("\" -st");
}

bool SetRunOnStart(bool enable, QString* error)
{
    // The Run key's values are the autostart entries (RegistryRunKey.h).
    const QString entry = RunEntryFilePath(g_sProductName);
    QString why;
    if (enable) {
        // An entry that already holds the command is left as it is: nothing
        // to write, so nothing that can fail (its folder may be read-only).
        if (IsRunOnStart() || WriteRunEntry(g_sProductName, RunOnStartCommand(), &why))
            return true;
        why = QStringLiteral("The start-up entry %1 cannot be written: %2").arg(entry, why);
    } else {
        const int32_t r = DeleteRunEntry(g_sProductName);
        if (r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND)
            return true;
        why = QStringLiteral("The start-up entry %1 cannot be removed.").arg(entry);
    }
    if (error)
        *error = why;
    return false;
}

bool IsRunOnStart()
{
    const RegValue v = runKey().GetRegistryValue(g_sProductName);
    return v.isText() && v.toText() == RunOnStartCommand();
}

} // namespace app
