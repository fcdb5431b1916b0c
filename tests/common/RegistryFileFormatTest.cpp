// Store files written by hand or damaged: what is read, and what is never overwritten.
#include "RegistryTestUtil.h"

using namespace app;

using RegistryFileFormatTest = StoreTest;

TEST_F(RegistryFileFormatTest, AHandWrittenExportFileIsRead)
{
    // LF and CR LF line ends mixed, comments, lower-case names, continuation
    // lines, escapes, an unnamed value and every data form.
    const QByteArray file =
        "\xEF\xBB\xBF"
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\n"
        "[hkey_local_machine\\software\\Kelvarin\\Trevanto\\General]\n"
        "\"txtMainDir\"=\"/home/u/Music \\\"best\\\" \\\\ mix\"\r\n"
        "\"lWidth\"=dword:00003354\n"
        "@=\"default\"\n"
        "\"bin\"=hex:de,ad,\\\n"
        "  be,ef\n"
        "\"expand\"=hex(2):25,00,54,00,52,00,45,00,56,00,41,00,4e,00,54,00,4f,00,5f,00,\\\n"
        "  48,00,25,00,00,00\n"
        "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
        "\"caf\xC3\xA9\"=\"\xE2\x99\xAB\"\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\Formats\\MP3]\n"
        "\"odd\"=hex(b):01,00,00,00,00,00,00,00\n";
    // The file starts with a UTF-8 byte order mark and names its root as hkey_local_machine in
    // lower case; both must be accepted.
    writeFile(machineFile(), file);
    // Set before any read, because the hex(2) value is expanded when it is read and must come out
    // as /opt.
    qputenv("TREVANTO_H", "/opt");

    // These key names differ in case from the file, so lookup must ignore case; the value names
    // lwidth and CAFÉ below test the same for values.
    RegistryRoutines general = key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\KELVARIN\\trevanto"),
                                   QStringLiteral("general"));
    ASSERT_TRUE(general.KeyExists());
    // The escaped quotes and the escaped backslash come back as single characters.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("txtMainDir")), RegValue("/home/u/Music \"best\" \\ mix"));
    // dword:00003354 is hexadecimal for 13140.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("lwidth")), RegValue(13140));
    // An empty name reads the @ value.
    EXPECT_EQ(general.GetRegistryValue(QString()), RegValue("default"));
    // A line ending in a backslash continues on the next line, so the four bytes join into one
    // value.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("bin")), RegValue(QByteArray("\xde\xad\xbe\xef")));
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("expand")), RegValue("/opt"));
    // A hex(7) value reads as one string whose parts are separated by a NUL character.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("multi")), RegValue(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("CAF\u00c9")), RegValue(QStringLiteral("\u266B")));

    RegistryRoutines mp3 = key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kelvarin\\Trevanto"),
                               QStringLiteral("Formats\\MP3"));
    EXPECT_TRUE(mp3.valueExists(QStringLiteral("odd")));
    // The value is present but cannot be read as data, so the given default d comes back.
    EXPECT_EQ(mp3.GetRegistryValue(QStringLiteral("odd"), QStringLiteral("d")), RegValue("d"));  // unknown type

    // A write keeps every value, also the one of an unknown type.
    ASSERT_TRUE(mp3.SetRegistryValue(QStringLiteral("cboBitrate"), QStringLiteral("192"), REG_SZ));
    const QString rewritten = QString::fromUtf8(readFile(machineFile()));
    // The rewrite uses CR LF line ends and puts the unknown-type value and the dword back in their
    // original text form.
    EXPECT_TRUE(rewritten.contains(QStringLiteral("\"odd\"=hex(b):01,00,00,00,00,00,00,00\r\n")));
    EXPECT_TRUE(rewritten.contains(QStringLiteral("\"lWidth\"=dword:00003354\r\n")));
    // Values read before the write still read the same after it.
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("bin")), RegValue(QByteArray("\xde\xad\xbe\xef")));
    EXPECT_EQ(general.GetRegistryValue(QStringLiteral("txtMainDir")), RegValue("/home/u/Music \"best\" \\ mix"));
}

TEST_F(RegistryFileFormatTest, AFileWithOnlyTheHeaderOrNothingIsAnEmptyStore)
{
    // An empty file, a file of blank lines, and a header with no keys are each an empty store to
    // which a key can be added.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\n\n"), QByteArray("Windows Registry Editor Version 5.00\r\n")}) {
        writeFile(machineFile(), bytes);
        RegistryRoutines reg = key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE"), QStringLiteral("A"));
        EXPECT_FALSE(reg.KeyExists());
        EXPECT_EQ(reg.CreateKey(), QStringLiteral("0"));
        EXPECT_TRUE(reg.KeyExists());
        // Removed, so the next case starts from its own bytes only.
        QFile::remove(machineFile());
    }
}

TEST_F(RegistryFileFormatTest, ACorruptStoreFileIsNeverOverwritten)
{
    const QByteArray good = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n"
                            "\"chkA\"=\"1\"\r\n";
    // Each entry breaks one rule: an older header, a stray line, an open string, bad hex, a dword
    // too long, an unescaped backslash, an unfinished continuation, a root not kept in this file
    // or unknown, delete forms, a value before any key, and invalid UTF-8.
    const QByteArray corrupt[] = {
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n",
        good + "garbage line\r\n",
        good + "\"chkB\"=\"unterminated\r\n",
        good + "\"chkB\"=hex:zz\r\n",
        good + "\"chkB\"=dword:123456789\r\n",
        good + "\"chkB\"=\"C:\\path\"\r\n",  // backslash not escaped
        good + "\"chkB\"=hex:01,\\\r\n",   // ends inside a value
        good + "[HKEY_CURRENT_USER\\SOFTWARE]\r\n",
        good + "[HKEY_NOWHERE\\SOFTWARE]\r\n",
        good + "[-HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n",
        good + "\"chkB\"=-\r\n",
        "Windows Registry Editor Version 5.00\r\n\"a\"=\"before any key\"\r\n",
        good + "\"bad utf8 \xC3\x28\"=\"1\"\r\n",
    };
    // Every read, write, create, delete and enumeration must fail or report nothing, and the file
    // must keep its exact bytes.
    for (const QByteArray& bytes : corrupt) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(machineFile(), bytes);
        RegistryRoutines reg = key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Kelvarin\\Trevanto"),
                                   QStringLiteral("General"));
        EXPECT_FALSE(reg.KeyExists());
        EXPECT_EQ(reg.GetRegistryValue(QStringLiteral("chkA"), QStringLiteral("d")), RegValue("d"));
        EXPECT_FALSE(reg.SetRegistryValue(QStringLiteral("chkA"), QStringLiteral("0"), REG_SZ));
        // Deleting a value reports ERROR_BADDB for a store that cannot be parsed.
        EXPECT_EQ(reg.DeleteValue(QStringLiteral("chkA")), ERROR_BADDB);
        EXPECT_TRUE(reg.CreateKey(QStringLiteral("New")).isEmpty());
        EXPECT_NE(reg.DeleteKey(QStringLiteral("General")), 0);
        EXPECT_TRUE(RegistryRoutines::EnumRegistryKeys(HKEY_LOCAL_MACHINE, QString()).isEmpty());
        EXPECT_EQ(readFile(machineFile()), bytes);
    }
}

TEST_F(RegistryFileFormatTest, TheTwoRootKeysKeepSeparateFiles)
{
    // Writing under each root shows which file each key lands in, and neither file mentions the
    // other root.
    createdKey(QStringLiteral("SOFTWARE\\Trevanto"), QStringLiteral("TTS"), HKEY_CURRENT_USER);
    createdKey(QStringLiteral("SOFTWARE\\Kelvarin"), QStringLiteral("Trevanto"), HKEY_LOCAL_MACHINE);
    const QString user = QString::fromUtf8(readFile(userFile()));
    const QString machine = QString::fromUtf8(readFile(machineFile()));
    EXPECT_TRUE(user.contains(QStringLiteral("[HKEY_CURRENT_USER\\SOFTWARE\\Trevanto\\TTS]")));
    EXPECT_FALSE(user.contains(QStringLiteral("HKEY_LOCAL_MACHINE")));
    EXPECT_TRUE(machine.contains(QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto]")));
    EXPECT_FALSE(machine.contains(QStringLiteral("HKEY_CURRENT_USER")));
    // The same path under the other root finds nothing.
    EXPECT_FALSE(key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Trevanto"), QStringLiteral("TTS")).KeyExists());
    // The Run key lives in the autostart folder, never in user.reg.
    EXPECT_FALSE(user.contains(QStringLiteral("CurrentVersion\\Run]")));
}
