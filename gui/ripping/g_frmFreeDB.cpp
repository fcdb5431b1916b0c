/*
 * The disc lookup window. A single shared instance is held in a QPointer. It checks the
 * connection, queries the disc database through its own cFreeDB, and writes each track's answer
 * into the main window's items grid. GetFreeDB records the main window, the node key and the
 * listing serial, and answers are applied only while all three still match. The last track renames
 * the drive node and unloads the window. QueryDone hides the window and drops the link to the main
 * window; errors, Abort and unloading end the lookup.
 */
#include "gui/ripping/g_frmFreeDB.h"

#include <QLabel>
#include <QPushButton>

#include "base/common/TextFiles.h"
#include "base/lists/TreeNodeKey.h"
#include "base/ripping/DiscDatabaseSettings.h"
#include "base/settings/ProgramOptions.h"
#include "components/freedb/cFreeDB.h"
#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "gui/ripping/CDLaunch.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

QPointer<g_frmFreeDB>& current()
{
    // The QPointer becomes null once the window is deleted, so a stale window is never returned.
    static QPointer<g_frmFreeDB> window;
    return window;
}

const QString kAlbumName = QStringLiteral("Album Name");

} // namespace

g_frmFreeDB& g_frmFreeDB::instance(QWidget* owner)
{
    QPointer<g_frmFreeDB>& w = current();
    // A new window is made when there is none or the old one is not loaded. A window that is
    // hidden but still loaded is reused. Delete-on-unload makes every unload clear this pointer.
    if (!w || !w->IsLoaded()) {
        w = new g_frmFreeDB(owner);
        w->setDeleteOnUnload(true);
    }
    return *w;
}

g_frmFreeDB* g_frmFreeDB::loaded()
{
    g_frmFreeDB* w = current().data();
    return (w && w->IsLoaded()) ? w : nullptr;
}

g_frmFreeDB::g_frmFreeDB(QWidget* owner) : Form(owner), m_freeDB(std::make_unique<cFreeDB>())
{
    cFreeDB1 = m_freeDB.get();
    setObjectName(QStringLiteral("FreeDB"));
    setCaption(QStringLiteral("FreeDB"));
    setFont(settingsFont());
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(TwipsToPixels(7230) - 10, TwipsToPixels(1920) - 30);

    picTitle = new QWidget(this);
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 360, 120, 6375, 375);
    lblTitle = new QLabel(QStringLiteral("FreeDB"), picTitle);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    placeTwips(lblTitle, 120, 60, 6000, 270);
    SetForeColor(lblTitle, Qt::white);

    lblCurrentTrack = new QLabel(QStringLiteral("Ready."), this);
    placeTwips(lblCurrentTrack, 360, 660, 6375, 225);
    prgCurrnet = new XP_ProgressBar(this);
    prgCurrnet->setShowText(true);
    placeTwips(prgCurrnet, 360, 900, 4695, 255);
    // These two labels stay hidden. They hold the disc's artist and title between signals, and
    // both start as "Album Name".
    lblArtist = new QLabel(kAlbumName, this);
    lblArtist->hide();
    lblAlbumName = new QLabel(kAlbumName, this);
    lblAlbumName->hide();
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    cmdAbort->setDefault(true);
    placeTwips(cmdAbort, 5280, 840, 1455, 375);

    connect(cmdAbort, &QPushButton::clicked, this, &g_frmFreeDB::cmdAbort_Click);
    connect(cFreeDB1, &cFreeDB::QueryDone, this, &g_frmFreeDB::cFreeDB1_QueryDone);
    connect(cFreeDB1, &cFreeDB::Error, this, &g_frmFreeDB::cFreeDB1_Error);
    connect(cFreeDB1, &cFreeDB::Status, this, &g_frmFreeDB::cFreeDB1_Status);
    connect(cFreeDB1, &cFreeDB::DiscArtist, this, &g_frmFreeDB::cFreeDB1_DiscArtist);
    connect(cFreeDB1, &cFreeDB::DiscTitle, this, &g_frmFreeDB::cFreeDB1_DiscTitle);
    connect(cFreeDB1, &cFreeDB::TrackInfo, this, &g_frmFreeDB::cFreeDB1_TrackInfo);
}

g_frmFreeDB::~g_frmFreeDB() = default;

void g_frmFreeDB::Form_Load()
{
    SetFormIcon(this, QStringLiteral("cd_music"), true);
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    ApplySkin();
    prgCurrnet->setColor(uint32_t(g_lAppColor));
}

bool g_frmFreeDB::GetFreeDB(ICDSource& main)
{
    lblCurrentTrack->setText(QStringLiteral("Checking connection..."));
    const DiscDatabaseSettings settings = ReadDiscDatabaseSettings();
    // The server is set before the connection check. On failure, the window reports it, unloads,
    // and returns false.
    cFreeDB1->setServerHost(settings.serverHost);
    cFreeDB1->setServerPort(settings.serverPort);
    if (!cFreeDB1->CheckConnection()) {
        lblCurrentTrack->setText(QStringLiteral("No internet connection!"));
        MsgBox(QStringLiteral("There is no internet connection.") + kCrLf + kCrLf
                   + QStringLiteral("Getting the information about the Audio CD (using the 'FreeDB') has failed."),
               MsgButtons::OK, MsgIcon::Information, QString(), this);
        Unload();
        return false;
    }
    lblCurrentTrack->setText(QStringLiteral("Connecting to ") + settings.serverHost + QStringLiteral("..."));
    // A reused window starts clean: nothing of the previous disc is written.
    lblArtist->setText(kAlbumName);
    lblAlbumName->setText(kAlbumName);
    m_main = &main;
    m_nodeKey = main.selectedNodeKey();
    // These three values identify the listing the answers belong to; sameListing compares them
    // again for each track.
    m_listing = main.listingSerial();
    cFreeDB1->SelectDrive(GetCDNameNode(m_nodeKey));
    cFreeDB1->setTimeOut(20);
    cFreeDB1->setServerHost(settings.serverHost);
    cFreeDB1->setServerPort(settings.serverPort);
    cFreeDB1->setUserName(settings.greetingUser);
    cFreeDB1->setUserHost(settings.greetingHost);
    cFreeDB1->setClientName(QStringLiteral("clsCDDB"));
    cFreeDB1->setClientVersion(QStringLiteral("v0.5"));
    cFreeDB1->Query();
    return true;
}

bool g_frmFreeDB::sameListing() const
{
    // False once m_main is cleared by QueryDone, unload or Form_Unload, or when another node or
    // relisting has changed the key or serial.
    return m_main && m_main->selectedNodeKey() == m_nodeKey && m_main->listingSerial() == m_listing;
}

void g_frmFreeDB::cFreeDB1_Status(const QString& text)
{
    lblCurrentTrack->setText(QStringLiteral("FreeDB State:") + text);
}

void g_frmFreeDB::cFreeDB1_DiscArtist(const QString& text)
{
    lblArtist->setText(text);
}

void g_frmFreeDB::cFreeDB1_DiscTitle(const QString& text)
{
    lblAlbumName->setText(text);
}

// Writes the title plus ".cda", the artist and the stored album into the track's row. Columns that
// are missing are skipped. With 12 rows, track 12 also sets the node caption to "artist - album"
// and unloads; track 13 is dropped.
void g_frmFreeDB::cFreeDB1_TrackInfo(const QString& artist, int16_t track, const QString& title)
{
    if (!m_main)
        return;
    cGrid& grid = m_main->itemsGrid();
    const int rows = grid.Rows();
    if (rows < 1)
        return;
    // Answers about a disc the main window no longer lists are dropped, and
    // so are track numbers the list does not have.
    if (!sameListing() || track < 1 || track > rows)
        return;
    const int row = track;
    const int nameCol = grid.ColumnIndex(QStringLiteral("Item Name"));
    const int artistCol = grid.ColumnIndex(QStringLiteral("COL_TAG_ARTIST"));
    const int albumCol = grid.ColumnIndex(QStringLiteral("COL_TAG_ALBUM"));
    if (nameCol > 0)
        grid.SetCell(row, nameCol, title + QStringLiteral(".cda"));
    if (artistCol > 0)
        grid.SetCell(row, artistCol, artist);
    if (albumCol > 0)
        grid.SetCell(row, albumCol, lblAlbumName->text());
    if (row != rows)
        return;
    const QString caption = lblArtist->text() + QStringLiteral(" - ") + lblAlbumName->text();
    m_main->setSelectedNodeText(caption);
    // The rename handler clears the node's selected mark; the label shows
    // the node's caption as it stands after the change.
    const QString shown = m_main->selectedNodeText();
    m_main->afterLabelEdit(caption);
    m_main->setListName(shown);
    Unload();
}

void g_frmFreeDB::cFreeDB1_QueryDone()
{
    // Clearing m_main makes later track answers return early. Hiding keeps the window loaded, so
    // instance() reuses it.
    m_main = nullptr;
    Hide();
}

void g_frmFreeDB::cFreeDB1_Error(int32_t code, const QString& text)
{
    const QString line = text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')');
    lblCurrentTrack->setText(line);
    MsgBox(line, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
    // Only code 2 unloads the window; any other code leaves it open with the error line shown.
    if (code == 2)
        Unload();
}

void g_frmFreeDB::cmdAbort_Click()
{
    Unload();
}

void g_frmFreeDB::Form_Unload(int& cancel)
{
    (void)cancel;
    // m_main is cleared before the control is aborted, so no track answer can write into the main
    // window during shutdown. cancel is never set, so an unload always proceeds.
    m_main = nullptr;
    cFreeDB1->Abort();
    cFreeDB1->Release();
}

} // namespace app
