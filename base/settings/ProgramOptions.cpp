/*
 * Moves the program-wide options between the settings store, a ProgramOptionsControls copy of the
 * Options window and the global variables the rest of the program reads.
 * PrepareProgramOptionsControls fills the lists first. GetProgramOptions then reads each stored
 * value into its control and copies the control into its variable. StoreProgramOptions queues
 * every control in one StoredTextBatch, commits it, and on success reads everything back through
 * GetProgramOptions. The main window, when a link to it exists, is told to rebuild or redraw.
 */
#include "base/settings/ProgramOptions.h"

#include "base/common/AppPaths.h"
#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/PathHistory.h"
#include "base/common/RunOnStart.h"
#include "base/common/SupportedFormats.h"
#include "base/common/TextFiles.h"
#include "base/settings/IMainWindowLink.h"
#include "base/settings/StoredValues.h"

namespace app {
namespace {

const QString kGeneral = QStringLiteral("General");
const QString kEvents = QStringLiteral("Events");
const QString kTags = QStringLiteral("ID3 Tags");
const QString kDisplay = QStringLiteral("Display");

// Reads a check box and, when given, sets its variable from the box.
void readBox(const RegistryRoutines& store, const char* name, int16_t& box, bool* variable = nullptr)
{
    // A text that ApplyStoredBox refuses leaves the box as it was. The variable is copied from the
    // box either way, so any non-zero value, 2 included, makes it true.
    ApplyStoredBox(ReadStoredText(store, QLatin1String(name)), box);
    if (variable)
        *variable = box != 0;
}

void readText(const RegistryRoutines& store, const char* name, QString& text, QString& variable)
{
    // Taken as stored, with no check; a missing value empties both the control and the variable.
    text = ReadStoredText(store, QLatin1String(name));
    variable = text;
}

void writeBox(StoredTextBatch& store, const char* name, int16_t box)
{
    store.add(QLatin1String(name), BoxText(box));
}

void writeText(StoredTextBatch& store, const char* name, const QString& text)
{
    store.add(QLatin1String(name), text);
}

// The variables from the controls as they stand, as GetProgramOptions sets
// them from the controls it has read.
void variablesFromControls(const ProgramOptionsControls& c)
{
    // Called only when the store refused the batch. It copies the same controls that
    // GetProgramOptions copies, including keeping the old target format when the box has no text.
    g_lPlayDevice = c.cboDevices.index();
    if (!c.cboTargetFormat.text().isEmpty())
        g_sTargetFormat = c.cboTargetFormat.text();
    g_bSelectTheLastItem = c.chkSelectTheLastItem != 0;
    g_bAutoFreeDB = c.chkAutoFreeDB != 0;
    g_sMainDir = c.txtToPath.text();
    g_sFileNameFormat = c.cboFileName.text();
    g_bDisplayMSGWhenExit = c.chkDisplayMSGWhenExit != 0;
    g_bDisplayMSGWhenErase = c.chkDisplayMSGWhenErase != 0;
    g_bGoToNextItem = c.chkGoToNextItem != 0;
    g_bDisplayPlayer = c.chkDisplayPlayer != 0;
    g_bClearOnExit = c.chkClearOnExit != 0;
    g_bDisplayAudioGraph = c.chkDisplayAudioGraph != 0;
    g_bMenuXPStyle = c.chkMenuXPStyle != 0;
    g_bDisplayGridHotTrack = c.chkDisplayGridHotTrack != 0;
    g_bDisplayTitle = c.chkDisplayTitle != 0;
    g_bDisplayGridLine = c.chkDisplayGridLine != 0;
    g_lAppColor = c.picColor;
    g_lAppTextColor = c.picTextColor;
    g_bOpenDestFolder = c.chkOpenDestFolder != 0;
    g_bTurnOffComputer = c.chkTurnOffComputer != 0;
    g_bPlaySound = c.chkPlaySound != 0;
    g_sPlayAtEnd = c.txtPlayAtEndTag;
    g_bNoticeApp = c.chkNoticeApp != 0;
    g_sAppNotice = c.txtAppNotice;
    g_bCopyID3FromSource = c.chkCopyID3FromSource != 0;
    g_sTagArtist = c.txtTagArtist;
    g_sTagSong = c.txtTagSong;
    g_sTagAlbum = c.txtTagAlbum;
    g_sTagTrack = c.txtTagTrack;
    g_sTagGenre = c.txtTagGenre;
    g_sTagYear = c.txtTagYear;
    g_sTagComment = c.txtTagComment;
}

// The default lists folder in the box, created when missing, at the head of
// the folder history.
void takeDefaultListsFolder(ProgramOptionsControls& c)
{
    const QString folder = DefaultListsFolder();
    // The box is set first so that RecordPathHistory records the default folder; the callback puts
    // the text it passes back into the box.
    c.txtToPath.setText(folder);
    if (!IsFolder(folder))
        CreateFolderPath(folder);
    RecordPathHistory(c.txtToPath, [&c](const QString& kept) { c.txtToPath.setText(kept); });
}

} // namespace

QString DefaultListsFolder() { return ProgramFolder() + QStringLiteral("/Main/"); }

QString DefaultNotifySound() { return ProgramFolder() + QStringLiteral("/sound/notify.wav"); }

QString NormalizeListsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    // Trailing slashes are counted off from the end. "/a//" keeps its first two characters, "/a",
    // and gets one "/" back; a text of only slashes becomes "/".
    qsizetype end = folder.size();
    while (end > 0 && folder[end - 1] == QLatin1Char('/'))
        --end;
    return folder.left(end) + QLatin1Char('/');
}

void PrepareProgramOptionsControls(ProgramOptionsControls& c)
{
    c.cboFileName.setEntries(kBuiltInFileNamePatterns);
    LoadFileNameFormats(c.cboFileName);
    LoadPathHistory(c.txtToPath);
    // The history is loaded before this check, so the default folder shows only when the history
    // leaves the box empty.
    if (c.txtToPath.text().isEmpty())
        c.txtToPath.setText(DefaultListsFolder());
    FillDestinationFormats(c.cboTargetFormat);
}

void SetPlayAtEnd(ProgramOptionsControls& c, const QString& path)
{
    c.txtPlayAtEndTag = path;
    // Only the shown text is the file name; the tag and tool tip carry the full path, and the tag
    // is what gets stored.
    c.txtPlayAtEndText = GetFileName(path);
    c.txtPlayAtEndToolTip = path;
}

void GetProgramOptions(ProgramOptionsControls& c)
{
    // One store object reads all three subkeys in turn; each setSubkey below redirects every later
    // read.
    RegistryRoutines store = SettingsStore(kGeneral);

    // A position the list does not have is refused and the old index stays; the variable follows
    // the control either way.
    ApplyStoredPosition(ReadStoredText(store, QStringLiteral("cboDevices")), c.cboDevices);
    g_lPlayDevice = c.cboDevices.index();

    const QString format = ReadStoredText(store, QStringLiteral("cboTargetFormat"));
    // An empty stored format leaves both the box and g_sTargetFormat untouched. An unknown one is
    // refused by selectText, and the variable takes what the box already showed.
    if (!format.isEmpty()) {
        c.cboTargetFormat.selectText(format);
        g_sTargetFormat = c.cboTargetFormat.text();
    }

    // The box is editable, so any stored text is accepted with one trailing "/". A missing value
    // stays empty for the default-folder check below.
    c.txtToPath.setText(NormalizeListsFolder(ReadStoredText(store, QStringLiteral("txtToPath"))));

    readBox(store, "chkSelectTheLastItem", c.chkSelectTheLastItem, &g_bSelectTheLastItem);
    readBox(store, "chkAutoFreeDB", c.chkAutoFreeDB, &g_bAutoFreeDB);

    // A stored folder is taken as it is; only a missing one is replaced by
    // the default folder, which is created and recorded in the history.
    if (c.txtToPath.text().isEmpty())
        takeDefaultListsFolder(c);
    g_sMainDir = c.txtToPath.text();

    // cboFileName is not editable, so an empty or unknown stored pattern keeps the current
    // selection, and the variable takes its text (empty when nothing is selected).
    c.cboFileName.selectText(ReadStoredText(store, QStringLiteral("cboFileName")));
    g_sFileNameFormat = c.cboFileName.text();

    // These boxes, like the two after the colours, have no variable; only the control takes the
    // stored value.
    readBox(store, "chkSaveLogWhenExit", c.chkSaveLogWhenExit);
    readBox(store, "chkDisplayMSGWhenExit", c.chkDisplayMSGWhenExit, &g_bDisplayMSGWhenExit);
    readBox(store, "chkDisplayMSGWhenErase", c.chkDisplayMSGWhenErase, &g_bDisplayMSGWhenErase);
    readBox(store, "chkGoToNextItem", c.chkGoToNextItem, &g_bGoToNextItem);
    readBox(store, "chkDisplayPlayer", c.chkDisplayPlayer, &g_bDisplayPlayer);
    readBox(store, "chkClearOnExit", c.chkClearOnExit, &g_bClearOnExit);
    readBox(store, "chkDisplayAudioGraph", c.chkDisplayAudioGraph, &g_bDisplayAudioGraph);
    readBox(store, "chkMenuXPStyle", c.chkMenuXPStyle, &g_bMenuXPStyle);
    readBox(store, "chkDisplayGridHotTrack", c.chkDisplayGridHotTrack, &g_bDisplayGridHotTrack);
    readBox(store, "chkDisplayTitle", c.chkDisplayTitle, &g_bDisplayTitle);
    readBox(store, "chkDisplayGridLine", c.chkDisplayGridLine, &g_bDisplayGridLine);

    // A colour that ApplyStoredColor refuses keeps the swatch's old colour, which the variable
    // then copies.
    ApplyStoredColor(ReadStoredText(store, QStringLiteral("picColor")), c.picColor);
    g_lAppColor = c.picColor;
    ApplyStoredColor(ReadStoredText(store, QStringLiteral("picTextColor")), c.picTextColor);
    g_lAppTextColor = c.picTextColor;

    // Taken from the start-at-log-in entry itself, never from the store.
    c.chkRunWhenWinStarts = IsRunOnStart() ? 1 : 0;

    readBox(store, "chkDisplayLiveUpdateWindow", c.chkDisplayLiveUpdateWindow);
    readBox(store, "chkAutoUpdate", c.chkAutoUpdate);

    store.setSubkey(kEvents);
    readBox(store, "chkOpenDestFolder", c.chkOpenDestFolder, &g_bOpenDestFolder);
    readBox(store, "chkTurnOffComputer", c.chkTurnOffComputer, &g_bTurnOffComputer);
    readBox(store, "chkPlaySound", c.chkPlaySound, &g_bPlaySound);

    // When the stored path yields no file name, the default notification sound is shown instead,
    // and its path becomes the variable.
    SetPlayAtEnd(c, ReadStoredText(store, QStringLiteral("txtPlayAtEnd")));
    if (c.txtPlayAtEndText.isEmpty())
        SetPlayAtEnd(c, DefaultNotifySound());
    g_sPlayAtEnd = c.txtPlayAtEndTag;

    readBox(store, "chkNoticeApp", c.chkNoticeApp, &g_bNoticeApp);
    readText(store, "txtAppNotice", c.txtAppNotice, g_sAppNotice);

    store.setSubkey(kTags);
    // Unlike the other boxes, a missing value here means checked, while a present but unreadable
    // one leaves the box as it was.
    const QString copy = ReadStoredText(store, QStringLiteral("chkCopyID3FromSource"));
    if (copy.isEmpty())
        c.chkCopyID3FromSource = 1;
    else
        ApplyStoredBox(copy, c.chkCopyID3FromSource);
    g_bCopyID3FromSource = c.chkCopyID3FromSource != 0;

    readText(store, "txtTagArtist", c.txtTagArtist, g_sTagArtist);
    readText(store, "txtTagSong", c.txtTagSong, g_sTagSong);
    readText(store, "txtTagAlbum", c.txtTagAlbum, g_sTagAlbum);
    readText(store, "txtTagTrack", c.txtTagTrack, g_sTagTrack);
    readText(store, "txtTagGenre", c.txtTagGenre, g_sTagGenre);
    readText(store, "txtTagYear", c.txtTagYear, g_sTagYear);
    readText(store, "txtTagComment", c.txtTagComment, g_sTagComment);
}

bool StoreProgramOptions(ProgramOptionsControls& c, QString* error)
{
    StoredTextBatch store;
    // Values are only queued here; nothing reaches the store until commit below.
    store.setSubkey(kGeneral);
    writeBox(store, "chkClearOnExit", c.chkClearOnExit);
    writeBox(store, "chkDisplayAudioGraph", c.chkDisplayAudioGraph);
    writeBox(store, "chkMenuXPStyle", c.chkMenuXPStyle);
    writeBox(store, "chkSelectTheLastItem", c.chkSelectTheLastItem);
    writeBox(store, "chkAutoFreeDB", c.chkAutoFreeDB);
    writeBox(store, "chkDisplayPlayer", c.chkDisplayPlayer);
    writeBox(store, "chkDisplayGridHotTrack", c.chkDisplayGridHotTrack);
    writeBox(store, "chkDisplayTitle", c.chkDisplayTitle);
    writeBox(store, "chkDisplayGridLine", c.chkDisplayGridLine);
    // Colours go out as signed decimal text, the form ApplyStoredColor reads back.
    writeText(store, "picColor", QString::number(c.picColor));
    writeText(store, "picTextColor", QString::number(c.picTextColor));
    // The index as decimal, -1 for no selection, as ApplyStoredPosition reads it.
    writeText(store, "cboDevices", PositionText(c.cboDevices));
    writeText(store, "cboTargetFormat", c.cboTargetFormat.text());

    // The lists folder always ends with one "/"; an emptied box means the
    // default folder. A new folder rebuilds the tree and opens its first
    // list, so the items grid never keeps the rows of the old folder's list.
    const QString folder = NormalizeListsFolder(c.txtToPath.text());
    if (folder.isEmpty())
        takeDefaultListsFolder(c);
    else
        c.txtToPath.setText(folder);
    // Compared before g_sMainDir is overwritten. The tree is rebuilt here, before the commit and
    // whatever its outcome, and only when a main window link exists.
    const bool changed = c.txtToPath.text() != g_sMainDir;
    g_sMainDir = c.txtToPath.text();
    if (changed) {
        if (IMainWindowLink* main = mainWindowLink()) {
            main->setTree();
            main->openFirstList();
        }
    }
    writeText(store, "txtToPath", c.txtToPath.text());

    writeText(store, "cboFileName", c.cboFileName.text());
    QString runWhy;
    // Set on its own, outside the batch and before the commit. Only a box value of 1 asks for the
    // entry; a greyed 2 counts as off.
    const bool runStored = SetRunOnStart(c.chkRunWhenWinStarts == 1, &runWhy);
    writeBox(store, "chkSaveLogWhenExit", c.chkSaveLogWhenExit);
    writeBox(store, "chkDisplayMSGWhenExit", c.chkDisplayMSGWhenExit);
    writeBox(store, "chkDisplayMSGWhenErase", c.chkDisplayMSGWhenErase);
    writeBox(store, "chkGoToNextItem", c.chkGoToNextItem);
    writeBox(store, "chkDisplayLiveUpdateWindow", c.chkDisplayLiveUpdateWindow);
    writeBox(store, "chkAutoUpdate", c.chkAutoUpdate);

    store.setSubkey(kEvents);
    writeBox(store, "chkOpenDestFolder", c.chkOpenDestFolder);
    writeBox(store, "chkTurnOffComputer", c.chkTurnOffComputer);
    writeBox(store, "chkPlaySound", c.chkPlaySound);
    writeText(store, "txtPlayAtEnd", c.txtPlayAtEndTag);
    writeBox(store, "chkNoticeApp", c.chkNoticeApp);
    writeText(store, "txtAppNotice", c.txtAppNotice);

    store.setSubkey(kTags);
    writeBox(store, "chkCopyID3FromSource", c.chkCopyID3FromSource);
    writeText(store, "txtTagArtist", c.txtTagArtist);
    writeText(store, "txtTagSong", c.txtTagSong);
    writeText(store, "txtTagAlbum", c.txtTagAlbum);
    writeText(store, "txtTagGenre", c.txtTagGenre);
    writeText(store, "txtTagTrack", c.txtTagTrack);
    writeText(store, "txtTagYear", c.txtTagYear);
    writeText(store, "txtTagComment", c.txtTagComment);

    // Everything is written at once. When the store refuses, the stored file
    // stays as it was and the options as the user set them are kept in the
    // controls and in the variables for this run.
    QString why;
    bool saved = store.commit(&why);
    if (saved) {
        // Kept because GetProgramOptions resets this box from the actual start-up entry.
        const int16_t runBox = c.chkRunWhenWinStarts;
        // Reading back makes the controls and variables match the stored forms, such as the
        // normalized folder.
        GetProgramOptions(c);
        if (!runStored) {
            // The start at log-in was not set though everything else was
            // stored: the message says both, and the box keeps the user's
            // choice for the next OK.
            c.chkRunWhenWinStarts = runBox;
            saved = false;
            why = StartUpEntryNotSavedText(runWhy);
        }
    } else {
        // The store is unchanged, so the variables are taken from the controls instead of from a
        // read-back.
        variablesFromControls(c);
        why = SettingsSaveFailedText(why);
    }
    // error is written only on failure, and only when given.
    if (!saved && error)
        *error = why;
    // Both branches end with the variable equal to the box.
    g_sMainDir = c.txtToPath.text();

    if (IMainWindowLink* main = mainWindowLink()) {
        // The view options are applied after every OK, whether or not it saved.
        main->Form_Resize();
        main->setItemsGridView(g_bDisplayGridHotTrack, g_bDisplayGridLine);
    }
    return saved;
}

bool StoreDisplayColor(const QString& name, int32_t color, QString* error)
{
    // Written as its own one-value batch under Display, with the colour as signed decimal text.
    return StoreOneText(kDisplay, name, QString::number(color), error);
}

} // namespace app
