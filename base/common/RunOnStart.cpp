#include "base/common/RunOnStart.h"

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/PathHelpers.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryRoutines.h"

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

void SetRunOnStart(bool enable)
{
    RegistryRoutines reg = runKey();
    if (enable)
        reg.SetRegistryValue(g_sProductName, RunOnStartCommand(), REG_SZ);
    else
        reg.DeleteValue(g_sProductName);
}

bool IsRunOnStart()
{
    const RegValue v = runKey().GetRegistryValue(g_sProductName);
    return v.isText() && v.toText() == RunOnStartCommand();
}

} // namespace app
