#pragma once
// The notes window: a free-text notepad kept in the program folder's file
// "Notes". Opened without blocking in the centre of the screen; closing it
// saves the text and announces the new summary for the main window's status
// panel "Notes". A text that cannot be saved keeps the window open with it
// (at the program's exit the user is asked whether to drop it).
//
//   auto* notes = new g_frmNotes(mainWindow);
//   notes->setDeleteOnUnload(true);
//   connect(notes, &g_frmNotes::NotesStatusChanged, statusBar, ...);
//   notes->Show();
#include "components/platform/Form.h"

class QPlainTextEdit;

namespace app {

class g_frmNotes : public Form {
    Q_OBJECT
public:
    explicit g_frmNotes(QWidget* owner = nullptr);

    // The notes text with CR LF line ends, as it is saved.
    QString NotesText() const;
    void setNotesText(const QString& text);

    QPlainTextEdit* Text1;

signals:
    // After the unload has saved the notes: the status-panel text of the
    // file as it now stands (GetNotesToStatus, base/common/NotesFile.h).
    void NotesStatusChanged(const QString& statusText);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;

private:
    // The save failed for the reason why: tells the user; true when the
    // window may close all the same (only at the program's exit, when the
    // user agrees to lose the text).
    bool closeUnsaved(const QString& why);
};

} // namespace app
