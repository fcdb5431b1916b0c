#pragma once
// The rules of the main window's command dispatcher that need no window: the
// list gate's table and texts, the refusal texts of the list commands, the
// four moves, the command-line switches, the exit question and the services
// the tool windows use (the external program's placeholders, the speech
// file's name and extension, the destination-folder question).
#include <QDateTime>
#include <QString>
#include <optional>

#include "base/settings/AppNotice.h"

namespace app {

// --- the list gate ------------------------------------------------------------
struct ListGate {
    enum SecondCheck { EmptyListCheck, DriveCheck };
    QString rootMessage;
    SecondCheck second = EmptyListCheck;
    QString markMessage;
    bool pairCheck = false;   // "Audio Joiner": at least two marked rows
};

// The gate of one of the nine gated tool keys; nothing for any other key.
std::optional<ListGate> ListGateFor(const QString& key);

QString DriveCheckMessage();    // "Select the the Audio CD device to rip from." + 40 blanks
QString PairCheckMessage();     // "Nothing to join." + 55 blanks + two line breaks

// --- refusals of the list and launch commands -----------------------------------
QString AddFilesDriveRefusal();     // "Adding new items to the Audio CD List is not possible." + 20
QString RemoveItemDriveRefusal();   // "Cannot remove items from Audio CD." + 20
QString SaveAsDriveRefusal();       // "Nothing to save." + 20
QString FreeDBNotADriveRefusal();   // "Select the CD drive to get the information about." + 18


bool IsMoveKey(const QString& key);

// --- command line ---------------------------------------------------------------------
enum class CommandLineSwitch { None, AddFiles, AddAudioCD };
// The whole argument text, any case: exactly "-addfiles" or "-addaudiocd".
CommandLineSwitch ParseCommandLineSwitch(const QString& argumentText);

// --- exit ---------------------------------------------------------------------------------
// "Are you sure you want to exit '<product> <version>' ?"
QString ExitQuestion(const QString& productName, const QString& version);

// --- services for the tool windows ------------------------------------------------------
// The last row of the items grid, as the external program's placeholders read it.
struct NoticeRow {
    QString itemName, size, time, created;
};
// "[PROG_NAME]", "[PROG_VERSION]" and, when the grid has a last row, the four
// file placeholders; without one those stay in the text as they are.
Placeholders MainNoticePlaceholders(const QString& productName, const QString& version,
                                    const std::optional<NoticeRow>& lastRow);

// The speech window's format text -> extension ("wav", "mp3", "wma", "ogg",
// "ape"; the compressed-WAV format gives "wav"); empty for anything else.
QString SpeechFormatExtension(const QString& formatText);

// "HH:mm:ss" "_" short date "." extension, made a valid file name
// ("14-05-09_..."); the fallback when that gives nothing.
QString SpeechFileName(const QDateTime& now, const QString& extension, const QString& fallback);

// The destination-folder question and the failure text (folder as given,
// with its final "/").
QString CreateFolderQuestion(const QString& folder);
QString FolderNotCreatedMessage(const QString& folder);

// The folder "Open Destination Folder" opens for a node key: a list's own
// folder, the lists folder for a root, nothing for a drive or no node.
QString DestinationFolderOfNode(const QString& nodeKey, const QString& listsFolder);

} // namespace app
