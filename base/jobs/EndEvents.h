#pragma once
// The end-of-job events of every job window (DoEndEvents): play the sound,
// the window's own steps after it, open the destination folder, start the
// external program (never when its command is empty), the window's steps
// before the countdown (ejecting the disc among them), and, only when the
// run had no error, the turn-off countdown. Independent steps, always in
// this order; none waits for another and a failing one does not stop the
// next.
//
// The window fills the choices from its Events boxes and hands the steps to
// a JobEndActions; the production actions play through the sound player,
// open through the desktop, start the program without a shell and show the
// countdown window. Tests record them.
#include <QString>
#include <functional>

#include "base/settings/AppNotice.h"

namespace app {

struct EndEventChoices {
    bool playSound = false;       // chkPlaySound is 1
    bool openFolder = false;      // chkOpenDestFolder is 1
    bool noticeApp = false;       // chkNoticeApp is 1
    bool turnOff = false;         // chkTurnOffComputer is 1
    bool runError = false;        // l_bRunError
    QString soundFile;            // g_sPlayAtEnd
    QString folder;               // destination and sub-folder
    CommandLine command;          // the external program, filled in
    std::function<void()> afterSound;       // the window's steps (optional)
    std::function<void()> beforeCountdown;  // the window's steps (optional)
};

class JobEndActions {
public:
    virtual ~JobEndActions() = default;
    virtual void playSound(const QString& file) = 0;
    virtual void openFolder(const QString& folder) = 0;
    virtual void startProgram(const CommandLine& command) = 0;
    virtual void showCountdown(int32_t seconds) = 0;
    // Opens the disc tray of the window's drive (the ripper's "Eject the CD
    // door", the disc makers' "Open the CD drive"); the window hands over how.
    virtual void ejectDisc(const std::function<bool()>& eject) { eject(); }
};

// The seconds the turn-off countdown starts from.
inline constexpr int32_t kEndCountdownSeconds = 30;

void DoEndEvents(const EndEventChoices& choices, JobEndActions& actions);

// The placeholders of the external program's command line, as the main
// window fills them: the product name and version, and the name, size,
// time and created cells of the last row of its items grid.
Placeholders NoticeAppPlaceholders(const QString& itemName, const QString& size, const QString& time,
                                   const QString& created);

} // namespace app
