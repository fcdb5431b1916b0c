// Splitting paths and cleaning file names.
#include <gtest/gtest.h>

#include "base/common/PathHelpers.h"

using namespace app;

namespace {

// One input and the expected output of a path function.
struct Case {
    const char* in;
    const char* out;
};

// Runs fn on each case and, on a mismatch, reports the function name and the input.
void check(QString (*fn)(const QString&), std::initializer_list<Case> cases, const char* what)
{
    for (const Case& c : cases)
        EXPECT_EQ(fn(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << what << "(\"" << c.in << "\")";
}

} // namespace

TEST(PathHelpers, GetFileName)
{
    // Only a forward slash separates parts, so a backslash stays inside the name; a path ending in
    // a slash has an empty name.
    check(GetFileName, {{"/music/a.mp3", "a.mp3"}, {"a.mp3", "a.mp3"}, {"/music/", ""}, {"", ""}, {"/", ""},
                        {"/x/back\\slash.mp3", "back\\slash.mp3"}, {"rel/dir/f", "f"}},
          "GetFileName");
}

TEST(PathHelpers, GetFilePathKeepsTheRoot)
{
    // The folder keeps its trailing slash and the root stays /; a path with no forward slash, even
    // a Windows one, gives empty.
    check(GetFilePath, {{"/music/a.mp3", "/music/"}, {"a.mp3", ""}, {"/a.mp3", "/"}, {"/music/", "/music/"},
                        {"/", "/"}, {"a//b/c", "a//b/"}, {"rel/a.mp3", "rel/"}, {"C:\\Music\\a.mp3", ""}},
          "GetFilePath");
}

TEST(PathHelpers, GetFileFolderIsTheFolderInFrontOfTheLastPart)
{
    // Unlike GetFilePath, a path ending in a slash gives empty here, and a dot in a folder name
    // does not disturb the split.
    check(GetFileFolder, {{"/music/a.mp3", "/music/"}, {"/a/a", "/a/"}, {"/home/an/a", "/home/an/"},
                          {"/x/a.mp3b/a.mp3", "/x/a.mp3b/"}, {"/music/", ""}, {"a.mp3", ""}, {"/a", "/"}},
          "GetFileFolder");
}

TEST(PathHelpers, ExtensionsComeFromTheLastPathPartOnly)
{
    // GetFileExt keeps at most 12 characters of the 15-letter extension, while GetExtension keeps
    // all of it; a trailing dot or a dot only in a folder gives no extension.
    check(GetFileExt, {{"/m/song.mp3", "mp3"}, {"/m/a.b.ogg", "ogg"}, {"/m/x.abcdefghijklmno", "abcdefghijkl"},
                       {"/my.folder/name", ""}, {"/m/noext", ""}, {"/m/end.", ""}},
          "GetFileExt");
    check(GetExtension, {{"song.MP3", "MP3"}, {"a.b.ogg", "ogg"}, {"x.abcdefghijklmno", "abcdefghijklmno"},
                         {"/my.folder/name", ""}, {"noext", ""}, {"end.", ""}, {".mp3", "mp3"}},
          "GetExtension");
}

TEST(PathHelpers, RemoveExtensionDropsOnlyTheLastOne)
{
    // A name that is only an extension becomes empty.
    check(RemoveExtension, {{"a.b.mp3", "a.b"}, {"song.mp3", "song"}, {"song", "song"}, {".mp3", ""},
                            {"/my.dir/song", "/my.dir/song"}, {"/my.dir/a.b.mp3", "/my.dir/a.b"}, {"", ""}},
          "RemoveExtension");
}

TEST(PathHelpers, MakeValidFileNameReplacesTheThirtySevenCharacters)
{
    EXPECT_EQ(MakeValidFileName(QStringLiteral("My List (1)")), QStringLiteral("My-List--1-"));
    const QString all = QString::fromUtf16(
        u"!/\\;:, $+&[](){}?*|<>\u05D6\uF893\u20AC@\u00A8~\u00B4`=%\u00BD#\u00A3'\"\u05D9");
    // Guards the count, so the 37 dashes expected below line up one for one with the input.
    ASSERT_EQ(all.size(), 37);
    EXPECT_EQ(MakeValidFileName(all), QString(37, QLatin1Char('-')));
    // Accented and non-Latin letters, the underscore, the hyphen and the dot are all left as they
    // are.
    const QString kept = QStringLiteral("caf\u00e9_\u00e6-x.mp3\u05D0");
    EXPECT_EQ(MakeValidFileName(kept), kept);
}

TEST(PathHelpers, IsValidFileName)
{
    for (const char* bad : {"a/b", "a\\b", "c:", "why?", "*", "<", ">", "\"", "a|b"})
        EXPECT_FALSE(IsValidFileName(QString::fromLatin1(bad))) << bad;
    // The empty name counts as valid.
    for (const char* good : {"", "My List (1)", "a-b.flst", "caf\xC3\xA9"})
        EXPECT_TRUE(IsValidFileName(QString::fromUtf8(good))) << good;
}
