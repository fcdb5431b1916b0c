/*
 * Builds the fixed message texts and small decisions of the main window's commands: gate records
 * for the tool keys, padded refusal texts, the parsing of the command-line switch, the placeholder
 * list for the external program, the speech file name and the destination folder of a tree node.
 * Each result is computed from the arguments alone, apart from the system locale the speech file
 * name reads.
 */
#include "base/mainwindow/CommandRules.h"

#include <QFileInfo>
#include <QLocale>

#include "base/common/PathHelpers.h"
#include "base/lists/TreeNodeKey.h"

namespace app {
namespace {

// Pads a message with n spaces; the count differs from message to message.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

} // namespace

std::optional<ListGate> ListGateFor(const QString& key)
{
    const QString selectList = QStringLiteral("Select the Items List.") + blanks(40);
    // Every gate shares the root message and pads its mark text with 29 blanks; pair turns on the
    // check for two marked rows that only the joiner uses.
    auto gate = [&](const char* mark, bool pair = false) {
        ListGate g;
        g.rootMessage = selectList;
        g.markMessage = QString::fromLatin1(mark) + blanks(29);
        g.pairCheck = pair;
        return g;
    };
    if (key == QLatin1String("Audio Converter") || key == QLatin1String("ACM Converter"))
        return gate("Mark the items to convert.");
    if (key == QLatin1String("MP3 CD Maker") || key == QLatin1String("WMA CD Maker")
        || key == QLatin1String("Audio CD Maker"))
        return gate("Mark the items to burn.");
    if (key == QLatin1String("Audio Joiner"))
        return gate("Mark the items to join.", true);
    if (key == QLatin1String("Audio Splitter"))
        return gate("Mark the items to split.");
    if (key == QLatin1String("Audio Analyser"))
        return gate("Mark the item to edit.");
    // The ripper alone swaps in a CD-specific root message and checks the drive instead of the
    // empty list.
    if (key == QLatin1String("Audio CD Ripper")) {
        ListGate g = gate("Mark the items to rip.");
        g.rootMessage = QStringLiteral("Select the Items List of the CD.") + blanks(40);
        g.second = ListGate::DriveCheck;
        return g;
    }
    // Any key not listed, the move keys included, gets no gate.
    return std::nullopt;
}

QString DriveCheckMessage() { return QStringLiteral("Select the the Audio CD device to rip from.") + blanks(40); }
QString PairCheckMessage() { return QStringLiteral("Nothing to join.") + blanks(55) + QStringLiteral("\r\n\r\n"); }

QString AddFilesDriveRefusal()
{
    return QStringLiteral("Adding new items to the Audio CD List is not possible.") + blanks(20);
}
QString RemoveItemDriveRefusal() { return QStringLiteral("Cannot remove items from Audio CD.") + blanks(20); }
QString SaveAsDriveRefusal() { return QStringLiteral("Nothing to save.") + blanks(20); }
QString FreeDBNotADriveRefusal()
{
    return QStringLiteral("Select the CD drive to get the information about.") + blanks(18);
}

bool IsMoveKey(const QString& key)
{
    return key == QLatin1String("Move Up") || key == QLatin1String("Move Down")
        || key == QLatin1String("Move To First") || key == QLatin1String("Move To Last");
}

CommandLineSwitch ParseCommandLineSwitch(const QString& argumentText)
{
    // The whole argument is lowercased first, so "-AddFiles" matches, but " -addfiles" with a
    // leading blank does not.
    const QString text = argumentText.toLower();
    if (text == QLatin1String("-addfiles"))
        return CommandLineSwitch::AddFiles;
    if (text == QLatin1String("-addaudiocd"))
        return CommandLineSwitch::AddAudioCD;
    return CommandLineSwitch::None;
}

QString ExitQuestion(const QString& productName, const QString& version)
{
    return QStringLiteral("Are you sure you want to exit '") + productName + QLatin1Char(' ') + version
        + QStringLiteral("' ?");
}

Placeholders MainNoticePlaceholders(const QString& productName, const QString& version,
                                    const std::optional<NoticeRow>& lastRow)
{
    Placeholders p{{QStringLiteral("[PROG_NAME]"), productName}, {QStringLiteral("[PROG_VERSION]"), version}};
    // The four file placeholders follow the two program ones, in the order name, size, time,
    // created.
    if (lastRow) {
        p.append({QStringLiteral("[FILE_RECORDED]"), lastRow->itemName});
        p.append({QStringLiteral("[FILE_SIZE]"), lastRow->size});
        p.append({QStringLiteral("[FILE_TIME_LENGTH]"), lastRow->time});
        p.append({QStringLiteral("[FILE_CREATED]"), lastRow->created});
    }
    return p;
}

QString SpeechFormatExtension(const QString& formatText)
{
    // Only the first three characters count, in any case: "mp3 128 kbps" gives "mp3", "Acm ..."
    // gives "wav", and a text shorter than three letters gives empty.
    const QString first = formatText.left(3).toUpper();
    if (first == QLatin1String("WAV") || first == QLatin1String("ACM"))
        return QStringLiteral("wav");
    if (first == QLatin1String("MP3") || first == QLatin1String("WMA") || first == QLatin1String("OGG")
        || first == QLatin1String("APE"))
        return first.toLower();
    return QString();
}

QString SpeechFileName(const QDateTime& now, const QString& extension, const QString& fallback)
{
    QString name;
    // An invalid time leaves the name empty, so the fallback is used; the date part follows the
    // system locale's short format.
    if (now.isValid())
        name = now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('_')
            + QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char('.') + extension;
    if (name.isEmpty())
        name = fallback;
    // The fallback also passes through MakeValidFileName.
    return MakeValidFileName(name);
}

QString CreateFolderQuestion(const QString& folder)
{
    return QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.") + blanks(44)
        + QStringLiteral("\r\n\r\nWould you like to create it?");
}

QString FolderNotCreatedMessage(const QString& folder)
{
    return QStringLiteral("The path: ") + folder + QStringLiteral(" cannot be created.");
}

QString DestinationFolderOfNode(const QString& nodeKey, const QString& listsFolder)
{
    // The CD root key begins "##MAIN", not "##CD", so it passes this test and gets the lists
    // folder as well.
    if (nodeKey.isEmpty() || IsCDNode(nodeKey))
        return QString();
    if (IsMainNode(nodeKey))
        return listsFolder;
    // A list key is its file path: "/home/u/lists/A.flst" gives "/home/u/lists/".
    return QFileInfo(nodeKey).absolutePath() + QLatin1Char('/');
}

} // namespace app
