/*
 * Merges a .reg file into the settings store in two phases. First, every section is checked and
 * merged into trees loaded fresh for each root key, while values under the Run key are collected
 * as autostart entries instead. Then the current bytes of every file the import will write are
 * kept, the trees and entries are written, and any failed write restores the files already
 * written, newest first.
 */
#include "base/common/RegistryImport.h"

#include <QFile>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/common/FileReplacement.h"
#include "base/common/RegistryHive.h"
#include "base/common/RegistryRunKey.h"
#include "base/common/RegistryValue.h"

namespace app {
namespace {

// A file's content before the import, to put back on failure.
struct FileSnapshot {
    QString path;
    bool existed = false;
    // Stays true for a file that does not exist; false when an existing file cannot be opened or
    // read without error.
    bool readable = true;
    QByteArray bytes;

    static FileSnapshot of(const QString& path)
    {
        FileSnapshot s;
        s.path = path;
        QFile f(path);
        s.existed = f.exists();
        if (s.existed) {
            s.readable = f.open(QIODevice::ReadOnly);
            if (s.readable)
                s.bytes = f.readAll();
            s.readable = s.readable && f.error() == QFileDevice::NoError;
        }
        return s;
    }

    bool restore() const
    {
        // A file that did not exist before is removed if the import created it; when it is still
        // absent, there is nothing to undo.
        if (!existed)
            return !QFile::exists(path) || QFile::remove(path);
        return ReplaceFileBytes(path, bytes);
    }
};

} // namespace

bool ImportRegFile(const QString& path, QString* error)
{
    // Every error path goes through here, so error is set only on failure and the result is always
    // false.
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
        // The root is checked before any store file is loaded, so a file naming another root key
        // reads nothing from the store.
        if (s.hkey != HKEY_LOCAL_MACHINE && s.hkey != HKEY_CURRENT_USER)
            return fail(QStringLiteral("%1: keys of %2 cannot be imported").arg(path, RootKeyName(s.hkey)));
        auto& hive = hives[s.hkey];
        // Each root key's tree is loaded once, by the first section that names it; later sections
        // merge into the same tree.
        if (!hive && !(hive = LoadHive(s.hkey, &why)))
            return fail(QStringLiteral("the settings store cannot be read (%1); it was left as it is").arg(why));
        RegKeyNode* node = hive.get();
        for (const QString& piece : s.path) {
            // Each piece is checked before descending into it, so any section below the Run key
            // fails; a section for the Run key itself is allowed.
            if (node->isRunKey || !IsStorableName(piece))
                return fail(QStringLiteral("%1: the key \"%2\" cannot be created").arg(path, s.path.join(QLatin1Char('\\'))));
            node = node->ensureChild(piece);
        }
        for (const RegStoredValue& v : s.values) {
            // Values of ordinary keys replace same-named ones in the tree; Run values never enter
            // the tree and become autostart entries instead.
            if (!node->isRunKey) {
                node->setValue(v);
                continue;
            }
            const QString command = RegSzText(v.data);
            // Only REG_SZ data with a non-empty text is accepted; a lone NUL gives an empty
            // command and is rejected.
            if (v.type != static_cast<uint32_t>(REG_SZ) || command.isEmpty())
                return fail(QStringLiteral("%1: the Run value \"%2\" must be a text").arg(path, v.name));
            runEntries.emplace_back(v.name, command);
        }
    }
    // Every file the import writes is kept as it was first, so a write that
    // fails half-way puts back the ones already written: all or nothing.
    std::vector<FileSnapshot> written;
    std::vector<FileSnapshot> touched;
    // Snapshots follow the same order the writes below use (trees in map order, then Run entries),
    // so the counter next pairs each write with its snapshot.
    for (const auto& [hkey, root] : hives)
        touched.push_back(FileSnapshot::of(HiveFilePath(hkey)));
    for (const auto& [name, command] : runEntries) {
        const QString entryFile = RunEntryFilePath(name);
        if (entryFile.isEmpty())
            return fail(QStringLiteral("%1: the Run value \"%2\" cannot be an autostart entry").arg(path, name));
        touched.push_back(FileSnapshot::of(entryFile));
    }
    // A file that cannot be read now could not be restored later, so the import stops before
    // writing anything.
    for (const FileSnapshot& f : touched)
        if (!f.readable)
            return fail(QStringLiteral("cannot read %1 to keep it").arg(f.path));

    auto undo = [&](const QString& reason) {
        bool restored = true;
        // Restores run newest first, and every restore is attempted even after one fails; restored
        // records whether all of them succeeded.
        for (auto it = written.rbegin(); it != written.rend(); ++it)
            restored = it->restore() && restored;
        return fail(restored ? reason + QStringLiteral("; nothing was imported")
                             : reason + QStringLiteral("; some files could not be put back"));
    };
    std::size_t next = 0;
    for (const auto& [hkey, root] : hives) {
        QString saveError;
        // The snapshot is recorded before the write, so a failed write is itself undone along with
        // the earlier ones.
        written.push_back(touched[next++]);
        if (!SaveHive(hkey, *root, &saveError))
            return undo(QStringLiteral("cannot write %1 (%2)").arg(HiveFilePath(hkey), saveError));
    }
    for (const auto& [name, command] : runEntries) {
        written.push_back(touched[next++]);
        if (!WriteRunEntry(name, command))
            return undo(QStringLiteral("cannot write the autostart entry \"%1\"").arg(name));
    }
    return true;
}

} // namespace app
