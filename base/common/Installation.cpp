/*
 * Checks for the program's settings key and sets the program up from a set-up folder.
 * InstallFromFolder runs in a fixed order: the identity, the import of trevanto.reg only when the
 * General key is absent, the program folder with its Main folder, then copyShare for the share
 * folder. Each finished step adds a line to done. The first failure sets error, stops the run and
 * gives false.
 */
#include "base/common/Installation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "base/common/AppIdentity.h"
#include "base/common/AppPaths.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryImport.h"
#include "base/common/RegistryRoutines.h"

namespace app {
namespace {

QString settingsKeyText()
{
    // The key's full text, used only in the messages put into done and error.
    return RootKeyName(HKEY_LOCAL_MACHINE) + QLatin1Char('\\') + SettingsKeyRoot() + QStringLiteral("\\General");
}

bool copyShare(const QString& share, QStringList& done, QString& error)
{
    // Absolute, so that every file's place below it is a relative path also
    // when the set-up folder was named relative to the working folder.
    const QDir from(QFileInfo(share).absoluteFilePath());
    const QString to = ProgramFolder();
    int copied = 0;
    int kept = 0;
    QDirIterator it(share, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo source(it.next());
        // The file's place below the share folder, repeated below the program folder:
        // share/a/b.txt becomes <program folder>/a/b.txt.
        const QString target = to + QLatin1Char('/') + from.relativeFilePath(source.absoluteFilePath());
        if (source.isDir()) {
            if (!QDir().mkpath(target)) {
                error = QStringLiteral("cannot create the folder %1").arg(target);
                return false;
            }
        } else if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            ++kept;
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source.filePath(), target)) {
            error = QStringLiteral("cannot copy %1 to %2").arg(source.filePath(), target);
            return false;
        } else {
            ++copied;
        }
    }
    // The counts are the totals of the whole tree; the kept files are neither copied nor compared.
    done << QStringLiteral("Copied %1 file(s) from %2 into %3; kept %4 file(s) that were already there.")
                .arg(copied)
                .arg(share, to)
                .arg(kept);
    return true;
}

} // namespace

bool CheckSettingsKey()
{
    RegistryRoutines reg;
    reg.setHkey(HKEY_LOCAL_MACHINE);
    reg.setKeyRoot(SettingsKeyRoot());
    reg.setSubkey(QStringLiteral("General"));
    return reg.KeyExists();
}

bool InstallFromFolder(const QString& dir, QStringList& done, QString& error)
{
    // The identity has to be set first, since SettingsKeyRoot and with it every key check depends
    // on it.
    InitAppIdentity();
    const QString regFile = QDir(dir).filePath(QStringLiteral("trevanto.reg"));
    if (CheckSettingsKey()) {
        done << QStringLiteral("The settings key %1 already exists; %2 was not imported.").arg(settingsKeyText(), regFile);
    } else {
        QString why;
        if (!ImportRegFile(regFile, &why)) {
            error = QStringLiteral("The settings could not be installed: %1").arg(why);
            return false;
        }
        // Checked a second time, because an import can succeed with a file that never names the
        // General key.
        if (!CheckSettingsKey()) {
            error = QStringLiteral("%1 does not create the settings key %2.").arg(regFile, settingsKeyText());
            return false;
        }
        done << QStringLiteral("Imported %1 into the settings store in %2.").arg(regFile, ConfigFolder());
    }

    // The Main folder is made whether or not the settings were imported, and mkpath also creates
    // the program folder itself.
    const QString lists = ProgramFolder() + QStringLiteral("/Main");
    if (!QDir().mkpath(lists)) {
        error = QStringLiteral("The program folder %1 could not be created.").arg(lists);
        return false;
    }
    done << QStringLiteral("Program folder %1 with its lists folder %2 is ready.").arg(ProgramFolder(), lists);

    const QString share = QDir(dir).filePath(QStringLiteral("share"));
    if (!QFileInfo(share).isDir()) {
        done << QStringLiteral("No folder %1; no files to copy.").arg(share);
        // A set-up folder without a share folder still counts as a complete installation.
        return true;
    }
    if (!copyShare(share, done, error)) {
        // copyShare's own reason is wrapped into the final message.
        error = QStringLiteral("The program's files could not be copied: %1").arg(error);
        return false;
    }
    return true;
}

} // namespace app
