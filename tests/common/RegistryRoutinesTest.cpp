// The settings store against its real file backend.
#include <QDir>
#include <QFileInfo>

#include "RegistryTestUtil.h"
#include "base/common/RegistryHive.h"

using namespace app;

namespace {
// Shared key path under HKEY_LOCAL_MACHINE for these tests. One test reads it back upper-cased to
// show that key paths match without regard to case.
const QString kRoot = QStringLiteral("SOFTWARE\\Kelvarin\\Trevanto");
}

using RegistryRoutinesTest = StoreTest;

// An empty text is stored as a real value. A read without a default gives an empty RegValue and a
// read with a default gives the default, yet valueExists still reports the name. Reading alone
// therefore cannot tell an empty text from an absent one.
TEST_F(RegistryRoutinesTest, EmptyTextReadsBackAsTheCallersDefault)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("txtName"), QString(), REG_SZ));
    EXPECT_TRUE(reg.GetRegistryValue(QStringLiteral("txtName")).isEmpty());
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("txtName"), QStringLiteral("dflt")), RegValue("dflt"));
    EXPECT_TRUE(reg.valueExists(QStringLiteral("txtName")));
}

// Covers both ways of reaching the default: the key exists but the value does not, and the key
// itself is absent from the store.
TEST_F(RegistryRoutinesTest, MissingValueOrKeyGivesTheDefault)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("lWidth"), 13140), RegValue(13140));
    EXPECT_TRUE(reg.GetRegistryValue(QStringLiteral("lWidth")).isEmpty());
    // key() only sets the fields and creates nothing, so this object names a key that was never
    // made.
    RegistryRoutines missing = key(HKEY_LOCAL_MACHINE, kRoot, QStringLiteral("Nowhere"));
    EXPECT_EQ(missing.GetRegistryValue(QStringLiteral("lHeight"), 7440), RegValue(7440));
}

// Writes go only into keys that already exist. The second half checks that, once the store file
// exists, a failed write to a missing sibling key leaves the file byte for byte the same.
TEST_F(RegistryRoutinesTest, WriteNeverCreatesAMissingKey)
{
    RegistryRoutines reg = key(HKEY_LOCAL_MACHINE, kRoot, QStringLiteral("General"));
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("chkX"), QStringLiteral("1"), REG_SZ));
    EXPECT_FALSE(reg.KeyExists());
    // With no key created yet, the failed write must not even create the machine file.
    EXPECT_FALSE(QFileInfo::exists(machineFile()));

    // Creating the sibling Events key makes the store file exist, so the comparison below checks
    // its content rather than its presence.
    createdKey(kRoot, QStringLiteral("Events"));
    const QByteArray before = readFile(machineFile());
    EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("chkX"), QStringLiteral("1"), REG_SZ));
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_EQ(readFile(machineFile()), before);
}

// The type passed to SetRegistryValue decides what is read back: the same digits come back as an
// int for REG_DWORD and as text for REG_SZ.
TEST_F(RegistryRoutinesTest, DwordAndTextKeepTheirTypes)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("lWidth"), 13140, REG_DWORD));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("lText"), QStringLiteral("13140"), REG_SZ));
    const RegValue number = reg.GetRegistryValue(QStringLiteral("lWidth"));
    const RegValue text = reg.GetRegistryValue(QStringLiteral("lText"));
    EXPECT_TRUE(number.isInt());
    EXPECT_EQ(number.toInt(), 13140);
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.toText(), QStringLiteral("13140"));
    // A text that is a number converts to a DWORD; one that is not does not.
    EXPECT_TRUE(reg.SetRegistryValue(QStringLiteral("lHeight"), QStringLiteral("7440"), REG_DWORD));
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("lHeight")), RegValue(7440));
    // A text that does not parse as a number fails the DWORD write. The earlier 7440 stays in
    // place, so a failed conversion does not clear the old value.
    EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("lHeight"), QStringLiteral("wide"), REG_DWORD));
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("lHeight")), RegValue(7440));
}

// REG_MULTI_SZ data is one QString whose parts are separated by NUL characters, and a read returns
// it unchanged.
TEST_F(RegistryRoutinesTest, MultiTextsJoinedByNul)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    const QString ab = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("multi"), ab, REG_MULTI_SZ));
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("multi")), RegValue(ab));

    const QString firstEmpty = QChar(0) + QStringLiteral("b");
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("firstEmpty"), firstEmpty, REG_MULTI_SZ));
    // When the first part is empty, the read gives the caller's default instead of the stored
    // data.
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("firstEmpty"), QStringLiteral("d")), RegValue("d"));
}

// DeleteValue reports a missing value, or a value in a missing key, as 2, and does not rewrite the
// file.
TEST_F(RegistryRoutinesTest, DeletingAMissingValueReturns2AndChangesNothing)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("keep"), QStringLiteral("x"), REG_SZ));
    const QByteArray before = readFile(machineFile());
    EXPECT_EQ(reg.DeleteValue(QStringLiteral("gone")), 2);
    EXPECT_EQ(readFile(machineFile()), before);
    EXPECT_EQ(key(HKEY_LOCAL_MACHINE, kRoot, QStringLiteral("Nowhere")).DeleteValue(QStringLiteral("keep")), 2);

    // Deletion matches the name without case: KEEP removes keep and returns 0.
    EXPECT_EQ(reg.DeleteValue(QStringLiteral("KEEP")), 0);
    EXPECT_FALSE(reg.valueExists(QStringLiteral("keep")));
}

// The object's root key is never set, so hkey() is 0. Every operation then fails: reads give the
// default, writes give false, DeleteValue gives ERROR_INVALID_HANDLE and CreateKey gives an empty
// text. This holds even though a SOFTWARE key exists under HKEY_LOCAL_MACHINE.
TEST_F(RegistryRoutinesTest, AnObjectWithoutRootKeyFindsNothing)
{
    createdKey(QString(), QStringLiteral("SOFTWARE"));
    RegistryRoutines reg;
    reg.setKeyRoot(QStringLiteral("SOFTWARE"));
    EXPECT_EQ(reg.hkey(), 0);
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("x"), QStringLiteral("d")), RegValue("d"));
    EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("x"), QStringLiteral("1"), REG_SZ));
    EXPECT_EQ(reg.DeleteValue(QStringLiteral("x")), ERROR_INVALID_HANDLE);
    // CreateKey signals failure with an empty text; elsewhere success is the text "0".
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("Other")).isEmpty());
    // Root keys without a store file behave the same.
    reg.setHkey(HKEY_USERS);
    // HKEY_USERS has no store file in these tests, so even with a root key set the key is absent
    // and enumerating it gives nothing.
    EXPECT_FALSE(reg.KeyExists());
    EXPECT_TRUE(RegistryRoutines::EnumRegistryKeys(HKEY_USERS, QString()).isEmpty());
}

// Each value type is written through one object and read through another that spells the key path
// and value name in a different case. The file itself is then checked for the .reg text layout.
TEST_F(RegistryRoutinesTest, AllTypesRoundTripThroughTheFile)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    // Backslashes, quotes and non-ASCII characters must survive the escaping used in the file.
    const QString text = QStringLiteral("C:\\path \"quoted\" caf\u00e9 \u266B");
    // A text holding CR LF is checked below only for being written as hex(1) data rather than as a
    // quoted string.
    const QString lines = QStringLiteral("first\r\nsecond");
    // The bytes begin and end with 0, so a read that stopped at a NUL would fail the round trip.
    const QByteArray bytes("\x00\x01\xff\x7f\x00", 5);
    const QString multi = QStringLiteral("one") + QChar(0) + QStringLiteral("two") + QChar(0) + QStringLiteral("3");
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("na\\me \"q\""), text, REG_SZ));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("lines"), lines, REG_SZ));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("expand"), QStringLiteral("no references"), REG_EXPAND_SZ));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("bin"), bytes, REG_BINARY));
    // -2 is stored as the 32-bit pattern fffffffe, as the file check below expects.
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("neg"), -2, REG_DWORD));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("multi"), multi, REG_MULTI_SZ));
    // An empty name is the key's unnamed value, which the file writes as @.
    ASSERT_TRUE(reg.SetRegistryValue(QString(), QStringLiteral("unnamed"), REG_SZ));

    RegistryRoutines other = key(HKEY_LOCAL_MACHINE, kRoot.toUpper(), QStringLiteral("general"));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("NA\\ME \"Q\"")), RegValue(text));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("lines")), RegValue(lines));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("expand")), RegValue("no references"));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("bin")), RegValue(bytes));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("neg")), RegValue(-2));
    EXPECT_EQ(other.GetRegistryValue(QStringLiteral("multi")), RegValue(multi));
    EXPECT_EQ(other.GetRegistryValue(QString()), RegValue("unnamed"));

    const QString file = QString::fromUtf8(readFile(machineFile()));
    EXPECT_TRUE(file.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n")));
    // In the file, each backslash and quote of the name and data gets a backslash before it.
    // Non-ASCII characters stay as they are, encoded as UTF-8.
    EXPECT_TRUE(file.contains(QStringLiteral("\"na\\\\me \\\"q\\\"\"=\"C:\\\\path \\\"quoted\\\" caf\u00e9 \u266B\"\r\n")))
        << qPrintable(file);
    EXPECT_TRUE(file.contains(QStringLiteral("\"neg\"=dword:fffffffe\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("\"bin\"=hex:00,01,ff,7f,00\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("@=\"unnamed\"\r\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("\"lines\"=hex(1):")));
}

// A write whose name differs only in case replaces the data of the existing value but keeps the
// first spelling. Enumeration therefore lists chkClearOnExit once, and its data is 1.
TEST_F(RegistryRoutinesTest, ValueNamesCompareWithoutCaseAndKeepTheirSpelling)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("chkClearOnExit"), QStringLiteral("0"), REG_SZ));
    ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("CHKCLEARONEXIT"), QStringLiteral("1"), REG_SZ));
    EXPECT_EQ(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\General")),
              QStringList{QStringLiteral("chkClearOnExit")});
    EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("chkclearonexit")), RegValue("1"));
}

// REG_EXPAND_SZ data is expanded on read for %NAME%, ${NAME} and $NAME forms. References to unset
// variables, and a lone % or $, are left as written. The same text stored as REG_SZ comes back
// unexpanded.
TEST_F(RegistryRoutinesTest, ExpandTextExpandsEnvironmentReferences)
{
    // The variables are set and cleared inside this process, so the expected results do not depend
    // on the environment the tests run in.
    qputenv("TREVANTO_TEST_DIR", "/srv/music");
    qunsetenv("TREVANTO_TEST_UNSET");
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {"%TREVANTO_TEST_DIR%/a", "/srv/music/a"},
        {"${TREVANTO_TEST_DIR}/b", "/srv/music/b"},
        {"$TREVANTO_TEST_DIR/c", "/srv/music/c"},
        {"%TREVANTO_TEST_UNSET%/d $TREVANTO_TEST_UNSET", "%TREVANTO_TEST_UNSET%/d $TREVANTO_TEST_UNSET"},
        {"100% $ 5", "100% $ 5"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("e"), QString::fromUtf8(c.stored), REG_EXPAND_SZ));
        EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("e")).toText(), QString::fromUtf8(c.read)) << c.stored;
        ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("s"), QString::fromUtf8(c.stored), REG_SZ));
        EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("s")).toText(), QString::fromUtf8(c.stored));
    }
}

// After five writes and one delete, the config folder holds only machine.reg, so no temporary or
// backup file is left behind.
TEST_F(RegistryRoutinesTest, WritesReplaceTheFileLeavingNoTemporaryFile)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(reg.SetRegistryValue(QStringLiteral("v%1").arg(i), QString::number(i), REG_SZ));
    ASSERT_EQ(reg.DeleteValue(QStringLiteral("v0")), 0);
    EXPECT_EQ(QDir(config).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("machine.reg")});

    // A store file that cannot be replaced (here: a folder in its place) makes
    // writes fail and stays as it was.
    testenv::resetInstallation();
    // The fresh installation's folder is taken from TREVANTO_CONFIG_DIR, so machineFile() now
    // names a path inside it.
    config = QString::fromLocal8Bit(qgetenv("TREVANTO_CONFIG_DIR"));
    // A folder at the store file's path can be neither read as the file nor replaced by it.
    QDir().mkpath(machineFile());
    EXPECT_FALSE(reg.KeyExists());
    // CreateKey fails with an empty text, and the folder is left in place instead of being
    // replaced by a file.
    EXPECT_TRUE(reg.CreateKey().isEmpty());
    EXPECT_TRUE(QFileInfo(machineFile()).isDir());
}

// Two objects on one key see each other's writes, so a write by one does not drop values written
// earlier by the other. For the same name, the later write wins.
TEST_F(RegistryRoutinesTest, SeveralObjectsOnOneKeyLastWriteWins)
{
    RegistryRoutines a = createdKey(kRoot, QStringLiteral("General"));
    RegistryRoutines b = key(HKEY_LOCAL_MACHINE, kRoot, QStringLiteral("General"));
    ASSERT_TRUE(a.SetRegistryValue(QStringLiteral("cbo"), QStringLiteral("first"), REG_SZ));
    ASSERT_TRUE(b.SetRegistryValue(QStringLiteral("cbo"), QStringLiteral("second"), REG_SZ));
    ASSERT_TRUE(b.SetRegistryValue(QStringLiteral("other"), QStringLiteral("b"), REG_SZ));
    ASSERT_TRUE(a.SetRegistryValue(QStringLiteral("third"), QStringLiteral("a"), REG_SZ));
    EXPECT_EQ(a.GetRegistryValue(QStringLiteral("cbo")), RegValue("second"));
    EXPECT_EQ(a.GetRegistryValue(QStringLiteral("other")), RegValue("b"));
    EXPECT_EQ(b.GetRegistryValue(QStringLiteral("third")), RegValue("a"));
}

// CreateKey makes a nested path together with its parents. It treats an existing path spelled in
// another case as success and rejects a name containing a newline.
TEST_F(RegistryRoutinesTest, CreateDeleteAndEnumerateKeys)
{
    RegistryRoutines reg = key(HKEY_LOCAL_MACHINE, kRoot);
    EXPECT_EQ(reg.CreateKey(QStringLiteral("Formats\\WAV")), QStringLiteral("0"));
    EXPECT_EQ(reg.CreateKey(QStringLiteral("formats\\wav")), QStringLiteral("0"));
    EXPECT_EQ(reg.CreateKey(QStringLiteral("Formats\\apE")), QStringLiteral("0"));
    EXPECT_EQ(reg.CreateKey(QStringLiteral("Display")), QStringLiteral("0"));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("bad\nname")).isEmpty());
    EXPECT_TRUE(reg.KeyExists());  // parents are created with their subkeys

    // Subkeys list sorted without regard to case and keep the spelling of their first creation:
    // Display comes before Formats, and apE before WAV.
    EXPECT_EQ(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, kRoot),
              (QStringList{QStringLiteral("Display"), QStringLiteral("Formats")}));
    EXPECT_EQ(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\FORMATS")),
              (QStringList{QStringLiteral("apE"), QStringLiteral("WAV")}));
    EXPECT_TRUE(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\None")).isEmpty());
    // An empty path lists the top-level keys under the root key.
    EXPECT_EQ(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, QString()), QStringList{QStringLiteral("SOFTWARE")});

    // DeleteKey refuses a key that still has subkeys, reports a missing key as
    // ERROR_FILE_NOT_FOUND, and matches the path without case.
    EXPECT_EQ(reg.DeleteKey(QStringLiteral("Formats")), ERROR_ACCESS_DENIED);  // has subkeys
    EXPECT_EQ(reg.DeleteKey(QStringLiteral("Missing")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(reg.DeleteKey(QStringLiteral("formats\\WAV")), 0);
    EXPECT_EQ(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\Formats")),
              QStringList{QStringLiteral("apE")});
}

// Value names are listed in the order they were first written, not sorted.
TEST_F(RegistryRoutinesTest, ValuesEnumerateInCreationOrder)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    for (const char* name : {"zeta", "alpha", "mid"})
        ASSERT_TRUE(reg.SetRegistryValue(QString::fromLatin1(name), QStringLiteral("1"), REG_SZ));
    EXPECT_EQ(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\General")),
              (QStringList{QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}));
    // Enumerating the values of a missing key gives an empty list.
    EXPECT_TRUE(RegistryRoutines::EnumRegistryValues(HKEY_LOCAL_MACHINE, kRoot + QStringLiteral("\\X")).isEmpty());
}

// Type codes 0, 5, 6, 11 and -1 each fail the write and leave no value behind. A value name with a
// newline fails as well.
TEST_F(RegistryRoutinesTest, UnknownTypeCodesWriteNothing)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    for (int32_t type : {0, 5, 6, 11, -1})
        EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("t"), QStringLiteral("x"), type)) << type;
    EXPECT_FALSE(reg.valueExists(QStringLiteral("t")));
    EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("bad\nname"), QStringLiteral("x"), REG_SZ));
}

// The remote calls reach no host: the read gives the text Error! and the write gives false.
TEST_F(RegistryRoutinesTest, RemoteRegistryAnswersAsAFailedConnection)
{
    RegistryRoutines reg = createdKey(kRoot, QStringLiteral("General"));
    EXPECT_EQ(reg.ReadRemoteRegistryValue(QStringLiteral("host"), HKEY_LOCAL_MACHINE, QStringLiteral("x")),
              RegValue("Error!"));
    EXPECT_FALSE(reg.WriteRemoteRegistryValue(QStringLiteral("host"), HKEY_LOCAL_MACHINE, QStringLiteral("x"),
                                              QStringLiteral("1"), REG_SZ));
}

// TrimNull cuts its argument at the first NUL in place and returns the same text. A text without a
// NUL is unchanged, and a leading NUL leaves it empty.
TEST(RegistryTrimNull, CutsBeforeTheFirstNul)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd") + QChar(0), QStringLiteral("ab")},
        {QString(QChar(0)) + QStringLiteral("x"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        QString arg = c.in;
        EXPECT_EQ(RegistryRoutines::TrimNull(arg), c.out);
        EXPECT_EQ(arg, c.out);
    }
}
