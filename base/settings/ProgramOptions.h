#pragma once
// The program-wide settings: the default target format and file-name
// pattern, the lists folder, the view switches, the default end-of-job
// events and the default ID3 tag texts.
//
// Each option lives in a control of the Options window (its working copy),
// in the settings store under HKEY_LOCAL_MACHINE\SOFTWARE\<company>\<product>
// (subkeys General, Events, ID3 Tags; the colour pickers also write Display),
// as a value named after that control, and in one of the variables below,
// which is what the rest of the program reads. Only the Options window reads
// or writes the stored values.
//
// The Options window keeps its controls' state in a ProgramOptionsControls
// while the rules below run on it (GetProgramOptions, StoreProgramOptions),
// and copies it back into its widgets afterwards.
#include <QString>
#include <cstdint>

#include "base/common/RegistryRoutines.h"
#include "base/settings/AppState.h"
#include "base/settings/ListState.h"

namespace app {

// The preview player's output device: always -1 (the default device).
inline int32_t g_lPlayDevice = -1;
// The default target format: the text of an entry of DestinationFormatList().
inline QString g_sTargetFormat;
// The lists folder, ending with one "/".
inline QString g_sMainDir;
inline bool g_bSelectTheLastItem = false;
inline bool g_bAutoFreeDB = false;
// The default output file-name pattern.
inline QString g_sFileNameFormat;
inline bool g_bDisplayMSGWhenExit = false;
inline bool g_bDisplayMSGWhenErase = false;
inline bool g_bGoToNextItem = false;
inline bool g_bDisplayPlayer = false;
inline bool g_bClearOnExit = false;
inline bool g_bDisplayAudioGraph = false;
inline bool g_bMenuXPStyle = false;
inline bool g_bDisplayGridHotTrack = false;
inline bool g_bDisplayTitle = false;
inline bool g_bDisplayGridLine = false;
// Title-strip colour and title-text colour (colour numbers, red in the low byte).
inline int32_t g_lAppColor = 0;
inline int32_t g_lAppTextColor = 0;

// Defaults of the tool windows' end-of-job events.
inline bool g_bOpenDestFolder = false;
inline bool g_bTurnOffComputer = false;
inline bool g_bPlaySound = false;
// The sound played at the end of a job (full path).
inline QString g_sPlayAtEnd;
inline bool g_bNoticeApp = false;
// The external program's command line, with placeholders.
inline QString g_sAppNotice;

// Default ID3 tags.
inline bool g_bCopyID3FromSource = true;
inline QString g_sTagArtist;
inline QString g_sTagSong;
inline QString g_sTagAlbum;
inline QString g_sTagTrack;
inline QString g_sTagGenre;
inline QString g_sTagYear;
inline QString g_sTagComment;

// The state of the Options window's controls that hold options. Box values:
// 0 cleared, 1 checked, 2 greyed; a box counts as checked only at 1.
struct ProgramOptionsControls {
    // General
    ListState cboDevices;                 // never has entries
    ListState cboTargetFormat;            // the six target formats
    ListState txtToPath{{}, true};        // editable; its list is the folder history
    ListState cboFileName;                // output file-name patterns
    int16_t chkSelectTheLastItem = 0;
    int16_t chkAutoFreeDB = 0;
    int16_t chkSaveLogWhenExit = 0;
    int16_t chkDisplayMSGWhenExit = 0;
    int16_t chkDisplayMSGWhenErase = 0;
    int16_t chkGoToNextItem = 0;
    int16_t chkDisplayPlayer = 0;
    int16_t chkClearOnExit = 0;
    int16_t chkDisplayAudioGraph = 0;
    int16_t chkMenuXPStyle = 0;
    int16_t chkDisplayGridHotTrack = 0;
    int16_t chkDisplayTitle = 0;
    int16_t chkDisplayGridLine = 0;
    int32_t picColor = 0;                 // back colour of the swatch
    int32_t picTextColor = 0;
    int16_t chkDisplayLiveUpdateWindow = 0;
    int16_t chkAutoUpdate = 0;
    int16_t chkRunWhenWinStarts = 0;      // mirrors the start-at-log-in entry; not stored here
    // Events
    int16_t chkOpenDestFolder = 0;
    int16_t chkTurnOffComputer = 0;
    int16_t chkPlaySound = 0;
    QString txtPlayAtEndTag;              // the sound's full path
    QString txtPlayAtEndText;             // its file name
    QString txtPlayAtEndToolTip;          // the full path again
    int16_t chkNoticeApp = 0;
    QString txtAppNotice;
    // ID3 Tags
    int16_t chkCopyID3FromSource = 0;
    QString txtTagArtist;
    QString txtTagSong;
    QString txtTagAlbum;
    QString txtTagTrack;
    QString txtTagGenre;
    QString txtTagYear;
    QString txtTagComment;

    bool operator==(const ProgramOptionsControls& other) const = default;
};

// The program folder followed by "/Main/".
QString DefaultListsFolder();
// The program folder followed by "/sound/notify.wav".
QString DefaultNotifySound();
// The folder with exactly one "/" at its end ("/a//" and "/a" give "/a/");
// the empty text stays empty.
QString NormalizeListsFolder(const QString& folder);

// The controls as the window's load prepares them before the settings are
// read: the file-name patterns (the built-in ones, or FileNameFormats.txt),
// the folder history in the lists-folder box (the default lists folder when
// the history is empty) and the six target formats.
void PrepareProgramOptionsControls(ProgramOptionsControls& c);

// Shows a sound in the sound box: tag and tool tip the path, text its file name.
void SetPlayAtEnd(ProgramOptionsControls& c, const QString& path);

// frmOptions.GetOptions: reads every option from the store into its control
// and from the control into its variable. A value that a control refuses
// leaves the control as it was, and its variable follows the control.
void GetProgramOptions(ProgramOptionsControls& c);

// The OK of the Options window: stores every option (whether it changed or
// not), applies the lists folder (a new folder rebuilds the main window's
// tree and opens its first list), reads everything back with
// GetProgramOptions and lets the main window apply the view options.
// All values are written with one write of the store. When that fails,
// nothing is stored (the file stays as it was), the controls keep what the
// user set and the variables take it for this run; the result is false and
// error holds the message for the user (SettingsSaveFailedText). When only
// the start-up entry could not be set, the result is false too, the box
// "Run this program..." keeps the user's choice and error holds
// StartUpEntryNotSavedText.
bool StoreProgramOptions(ProgramOptionsControls& c, QString* error = nullptr);

// The colour pickers write their colour into subkey Display (name "picColor"
// or "picTextColor"); false when it could not be written, with the reason in
// error when given.
bool StoreDisplayColor(const QString& name, int32_t color, QString* error = nullptr);

} // namespace app
