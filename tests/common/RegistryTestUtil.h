/*
 * Gives each settings-store test a fresh, empty installation, plus helpers that build store
 * objects and read or write files in its config folder. SetUp calls InitAppIdentity and then
 * resetInstallation, and keeps the returned folder in config, which machineFile and userFile build
 * on. key() only fills in the root, key path and subkey of a new object. createdKey also calls
 * CreateKey and expects its success text "0", so the key exists in the store afterwards.
 */
#pragma once
// Shared set-up of the settings-store tests: a fresh, empty installation per test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "base/common/AppIdentity.h"
#include "base/common/RegistryRoutines.h"
#include "support/TestEnv.h"

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::InitAppIdentity();
        config = testenv::resetInstallation();
    }

    static app::RegistryRoutines key(int32_t root, const QString& keyRoot, const QString& subkey = QString())
    {
        app::RegistryRoutines reg;
        reg.setHkey(root);
        reg.setKeyRoot(keyRoot);
        reg.setSubkey(subkey);
        return reg;
    }

    // A key that exists: created through the store.
    static app::RegistryRoutines createdKey(const QString& keyRoot, const QString& subkey,
                                           int32_t root = app::HKEY_LOCAL_MACHINE)
    {
        app::RegistryRoutines reg = key(root, keyRoot, subkey);
        EXPECT_EQ(reg.CreateKey(), QStringLiteral("0"));
        return reg;
    }

    QString machineFile() const { return config + QStringLiteral("/machine.reg"); }
    QString userFile() const { return config + QStringLiteral("/user.reg"); }

    // The parent folder is made first, so a file can be placed in a folder that does not exist
    // yet. ASSERT_TRUE in this void helper ends only the helper on failure, not the calling test.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString config;
};
