#pragma once
// The disc lookup window: asks the disc database for the audio CD in the
// selected drive through its own cFreeDB and writes what comes back straight
// into the main window: each track's title (as the item name, with ".cda"),
// artist and the disc's album into the track's row, and, after the last
// row's track, "Artist - Album" onto the drive node and the list-name label.
//
// One window serves every lookup: the last track unloads it, an error with
// code 2 or Abort unload it, the control's QueryDone hides it, and a hidden
// window is reused (with its control) by the next lookup. A window that
// unloads from inside a control event is destroyed after the event returns.
#include <QPointer>
#include <memory>

#include "components/platform/Form.h"

class QLabel;
class QPushButton;

namespace app {

class cFreeDB;
class ICDSource;
class XP_ProgressBar;

class g_frmFreeDB : public Form {
    Q_OBJECT
public:
    // The one lookup window: the loaded one when there is one, else a new
    // one (not loaded) over the owner.
    static g_frmFreeDB& instance(QWidget* owner = nullptr);
    // The loaded lookup window, or nullptr.
    static g_frmFreeDB* loaded();

    explicit g_frmFreeDB(QWidget* owner = nullptr);
    ~g_frmFreeDB() override;

    // Checks the connection, hands the control the lookup settings and the
    // drive of the main window's selected node, and starts the query. False
    // (after telling the user, with the window unloaded) without a connection.
    bool GetFreeDB(ICDSource& main);

    void cFreeDB1_QueryDone();
    void cFreeDB1_Error(int32_t code, const QString& text);
    void cFreeDB1_Status(const QString& text);
    void cFreeDB1_DiscArtist(const QString& text);
    void cFreeDB1_DiscTitle(const QString& text);
    void cFreeDB1_TrackInfo(const QString& artist, int16_t track, const QString& title);
    void cmdAbort_Click();

    QWidget* picTitle;
    QLabel* lblTitle;
    QLabel* lblCurrentTrack;
    XP_ProgressBar* prgCurrnet;
    QLabel* lblArtist;
    QLabel* lblAlbumName;
    QPushButton* cmdAbort;
    cFreeDB* cFreeDB1;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // Whether the main window still shows the listing the query was asked for.
    bool sameListing() const;

    std::unique_ptr<cFreeDB> m_freeDB;
    ICDSource* m_main = nullptr;
    QString m_nodeKey;
    quint64 m_listing = 0;
};

} // namespace app
