/*
 * Builds and runs the Item Properties window, which shows and edits one row of the main window's
 * items grid on three pages: file information, the range to process and the destination tags.
 * Form_Load takes the grid's selected row into both lItem and l_lGridRowNum, then fills every page
 * from that row's cells and from the converter control's reading of the file. The back and next
 * buttons move l_lGridRowNum, and GoToItem selects that row in the grid and refills every page.
 * Saving writes the boxes back into the grid cells through setCell and then asks the main window
 * to save the list.
 */
#include "gui/lists/g_frmItem.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/common/PathHelpers.h"
#include "base/lists/ItemProperties.h"
#include "base/settings/ProgramOptions.h"
#include "components/converter/cAudioConverter.h"
#include "components/datepick/cDateTimePick.h"
#include "components/platform/FileNameKey.h"
#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cTabControl.h"
#include "gui/common/MainWindowHost.h"
#include "gui/settings/frmOptions.h"
#include "gui/settings/frmSettingsControls.h"
#include "gui/settings/g_frmProgParameters.h"

namespace app {
namespace {

// The inside of the window in twips (its frame adds the border and title).
constexpr int kClientWidth = 7020;
// The button row starts at 5280 and is 375 tall, so it ends at 5655, inside the 5760 height.
constexpr int kClientHeight = 5760;

// The background is translucent so the page's skinned colour shows through behind the caption.
QLabel* makeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    placeTwips(label, left, top);
    return label;
}

// Auto-default is off so focusing a button never makes it the default; keyPressEvent decides which
// button Enter presses.
QPushButton* makeButton(const QString& text, QWidget* parent, int left, int top, int width, int height,
                        const QString& toolTip = QString())
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    placeTwips(button, left, top, width, height);
    return button;
}

// The base colour is set to white explicitly, so the box does not take the colour the page's
// palette gives it.
QLineEdit* makeBox(QWidget* parent, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(parent);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, Qt::white);
    box->setPalette(pal);
    placeTwips(box, left, top, width, height);
    return box;
}

// A link's place: left, top and, when given, a fixed width.
void placeLink(LinkLabel* link, int left, int top, int width = -1)
{
    // adjustSize runs first so the link has a size from its caption before placeTwips positions
    // it.
    link->adjustSize();
    placeTwips(link, left, top, width, -1);
}

} // namespace

// The pages and their controls are built before any connection is made, and the pages stay hidden
// until Form_Load lays them over the tab control.
g_frmItem::g_frmItem(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("g_frmItem"));
    setCaption(QStringLiteral("Item Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(settingsFont());
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    picTitle = new QWidget(this);
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 240, 120, 6735, 375);
    lblTitle = new QLabel(picTitle);
    QFont titleFont = settingsFont();
    titleFont.setPointSizeF(9.75);
    lblTitle->setFont(titleFont);
    lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    // The label is the strip's width less 240 twips (6735 - 240 = 6495), starting 120 twips in.
    placeTwips(lblTitle, 120, 75, 6735 - 240, 255);

    cTabControl1 = new cTabControl(this);
    cTabControl1->Move(240, 600, 6615, 4455);

    TabInfo = new QWidget(this);
    TabRange = new QWidget(this);
    TabTags = new QWidget(this);
    // The pages are children of the window, not of the tab control; they are only placed over its
    // page area and raised.
    for (QWidget* page : {TabInfo, TabRange, TabTags}) {
        page->setAutoFillBackground(true);
        page->hide();
    }
    buildInfoPage();
    buildRangePage();
    buildTagsPage();

    cmdOK = makeButton(QStringLiteral("OK"), this, 360, 5280, 1335, 375);
    cmdOK->setDefault(true);
    cmdApply = makeButton(QStringLiteral("Apply"), this, 1800, 5280, 1335, 375);
    auto* line = new EtchedLine(Qt::Vertical, this);
    placeTwips(line, 3360, 5280, 30, 360);
    cmdExit = makeButton(QStringLiteral("Exit"), this, 3600, 5280, 1335, 375);
    cmdBack = makeButton(QStringLiteral("<<"), this, 5760, 5280, 495, 375, QStringLiteral("Previous item"));
    cmdNext = makeButton(QStringLiteral(">>"), this, 6240, 5280, 495, 375, QStringLiteral("Next item"));

    // These connections must follow the build calls above, because several of the senders (the
    // range options, pickers and links) are created there.
    connect(cTabControl1, &cTabControl::TabClick, this, &g_frmItem::cTabControl1_TabClick);
    connect(cmdOK, &QPushButton::clicked, this, &g_frmItem::cmdOK_Click);
    connect(cmdApply, &QPushButton::clicked, this, &g_frmItem::cmdApply_Click);
    connect(cmdExit, &QPushButton::clicked, this, &g_frmItem::cmdExit_Click);
    connect(cmdNext, &QPushButton::clicked, this, &g_frmItem::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &g_frmItem::cmdBack_Click);
    connect(cmdGoTSoStart, &QPushButton::clicked, this, &g_frmItem::cmdGoTSoStart_Click);
    connect(cmdGoToEnd, &QPushButton::clicked, this, &g_frmItem::cmdGoToEnd_Click);
    connect(ptnAllFile, &QRadioButton::clicked, this, &g_frmItem::EnableRangeFields);
    connect(ptnConvertByTime, &QRadioButton::clicked, this, &g_frmItem::EnableRangeFields);
    connect(dtStartAfter, &cDateTimePick::Change, this, &g_frmItem::dtStartAfter_Change);
    connect(dtUntil, &cDateTimePick::Change, this, &g_frmItem::dtUntil_Change);
    connect(lblFileName, &LinkLabel::Click, this, &g_frmItem::lblFileName_Click);
    connect(lblPath, &LinkLabel::Click, this, &g_frmItem::lblPath_Click);
    connect(lblDefaultID3Tags, &LinkLabel::Click, this, &g_frmItem::lblDefaultID3Tags_Click);
    connect(lblID3TagParameters, &LinkLabel::Click, this, &g_frmItem::lblID3TagParameters_Click);
    txtItemName->installEventFilter(this);
}

g_frmItem::~g_frmItem() = default;

void g_frmItem::buildInfoPage()
{
    QWidget* p = TabInfo;
    // Ten caption rows, 360 twips apart from 360 to 3600, each with a "-" at 1920 twips; the value
    // controls go at 2160 on the same rows.
    const struct {
        int top;
        const char* caption;
    } lines[] = {{360, "Item Name"}, {720, "File Name"}, {1080, "Location"}, {1440, "Total Time"},
                 {1800, "Total Size"}, {2160, "Created"}, {2520, "Format"}, {2880, "Samples"},
                 {3240, "Bitrate"}, {3600, "Channels"}};
    for (const auto& line : lines) {
        makeLabel(QLatin1String(line.caption), p, 600, line.top);
        makeLabel(QStringLiteral("-"), p, 1920, line.top);
    }
    // The name box is placed 45 twips above its caption row, at 315.
    txtItemName = makeBox(p, 2160, 360 - 45, 3975, 285);
    lblFileName = new LinkLabel(QString(), p, QIcon(), QStringLiteral("Open file with external player"));
    placeLink(lblFileName, 2160, 720, 3840);
    lblPath = new LinkLabel(QString(), p, QIcon(), QStringLiteral("Open directory"));
    placeLink(lblPath, 2160, 1080, 3915);
    // The order here must match the captions from "Total Time" onward: the tops start at 1440 and
    // step 360, so the seven labels land on rows 1440, 1800, ..., 3600.
    QLabel** values[] = {&lblTotalTime, &lblTotalSize, &lblCreated, &lblFormat,
                         &lblSamples, &lblBitrate, &lblChannels};
    int top = 1440;
    for (QLabel** value : values) {
        *value = makeLabel(QString(), p, 2160, top);
        (*value)->setMinimumWidth(TwipsToPixels(3840));
        (*value)->adjustSize();
        top += 360;
    }
    // The converter control is used only to read the source file's format values in GetFileInfo.
    cAudioConverter1 = new cAudioConverter(this);
}

void g_frmItem::buildRangePage()
{
    QWidget* p = TabRange;
    ptnAllFile = new QRadioButton(QStringLiteral("Process all the file range"), p);
    placeTwips(ptnAllFile, 600, 480, 4215, 255);
    ptnConvertByTime = new QRadioButton(QStringLiteral("Process range by time"), p);
    placeTwips(ptnConvertByTime, 600, 1080, 4215, 255);
    // The whole file is the starting option, so the first EnableRangeFields leaves the time fields
    // disabled.
    ptnAllFile->setChecked(true);
    Label20 = makeLabel(QStringLiteral("Start after:"), p, 840, 1560);
    dtStartAfter = new cDateTimePick(p);
    dtStartAfter->Move(840, 1800, 1215, 375);
    cmdGoTSoStart = makeButton(QStringLiteral("<<"), p, 2160, 1800, 495, 375, QStringLiteral("Go to start"));
    Label21 = makeLabel(QStringLiteral("Until:"), p, 3240, 1560);
    dtUntil = new cDateTimePick(p);
    dtUntil->Move(3240, 1800, 1215, 375);
    cmdGoToEnd = makeButton(QStringLiteral(">>"), p, 4680, 1800, 495, 375, QStringLiteral("Go to end"));
}

void g_frmItem::buildTagsPage()
{
    QWidget* p = TabTags;
    makeLabel(QStringLiteral("Artist:"), p, 600, 240);
    txtTagArtist = makeBox(p, 600, 480, 5130, 285);
    makeLabel(QStringLiteral("Song:"), p, 600, 840);
    txtTagSong = makeBox(p, 600, 1080, 2475, 285);
    makeLabel(QStringLiteral("Album:"), p, 3240, 840);
    txtTagAlbum = makeBox(p, 3240, 1080, 2475, 285);
    makeLabel(QStringLiteral("Genre:"), p, 600, 1440);
    txtTagGenre = makeBox(p, 600, 1680, 2475, 285);
    makeLabel(QStringLiteral("Track:"), p, 3240, 1440);
    txtTagTrack = makeBox(p, 3240, 1680, 2475, 285);
    makeLabel(QStringLiteral("Year:"), p, 600, 2040);
    txtTagYear = makeBox(p, 600, 2280, 5130, 285);
    auto* line = new EtchedLine(Qt::Horizontal, p);
    placeTwips(line, 600, 2760, 5160, 30);
    makeLabel(QStringLiteral("Comment:"), p, 600, 2880);
    txtTagComment = new QPlainTextEdit(p);
    txtTagComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTagComment->setTabChangesFocus(true);
    QPalette pal = txtTagComment->palette();
    pal.setColor(QPalette::Base, Qt::white);
    txtTagComment->setPalette(pal);
    placeTwips(txtTagComment, 600, 3120, 5130, 435);
    lblDefaultID3Tags = new LinkLabel(QStringLiteral("Default ID3 Tags Options..."), p, QIcon(),
                                      QStringLiteral("Parameters"));
    placeLink(lblDefaultID3Tags, 600, 3720);
    auto* picture = new QLabel(p);
    picture->setPixmap(ProgramIcon(QStringLiteral("gears")).pixmap(16, 16));
    placeTwips(picture, 4560, 240, 240, 240);
    lblID3TagParameters = new LinkLabel(QStringLiteral("Parameters"), p, QIcon(), QStringLiteral("Parameters"));
    placeLink(lblID3TagParameters, 4920, 240);
}

// --- load ------------------------------------------------------------------

void g_frmItem::Form_Load()
{
    // 1. Icon.
    SetFormIcon(this, QStringLiteral("document_music"), true);
    // 2, 3. Skin: title strip, window, pages and the two options.
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    // The title strip and pages take the application's colours on every load.
    ApplySkin({TabInfo, TabRange, TabTags});
    ApplySkinBackColor({ptnAllFile, ptnConvertByTime});
    // 4. Tabs, with the main window's pictures.
    cTabControl1->setImageList(mainWindowHost().images());
    // The last argument is the key that cTabControl1_TabClick matches; it differs from the caption
    // for the last two tabs.
    cTabControl1->AddTab(QStringLiteral("Item Information"), 39, -1, QStringLiteral("Item Information"));
    cTabControl1->AddTab(QStringLiteral("Range To Process"), 23, -1, QStringLiteral("Range"));
    cTabControl1->AddTab(QStringLiteral("Destination ID3 Tags  "), 18, -1, QStringLiteral("ID3 Tags"));
    // 5. The pages over the tab control's page area, widened to the left.
    for (QWidget* page : {TabInfo, TabRange, TabTags}) {
        // Each page starts 50 twips left of the page area and is 50 twips wider, so its right edge
        // stays on the area's right edge.
        placeTwips(page, cTabControl1->ClientLeft() - 50, cTabControl1->ClientTop(), cTabControl1->ClientWidth() + 50,
                   cTabControl1->ClientHeight());
        page->raise();
    }
    // 6.
    HideTabPages();
    // Only the information page is visible after a load.
    TabInfo->show();
    // 7. The row.
    lItem = grid() ? grid()->SelectedRow() : 0;
    l_lGridRowNum = lItem;
    // 8.
    GetFileInfo();
    EnableRangeFields();
    GetRangeOptions();
    SetIDvTags();
    // 9.
    setNavigation();
}

// Rows are numbered from 1. With 5 rows, row 5 enables only back, row 1 enables only next, and row
// 3 enables both.
void g_frmItem::setNavigation()
{
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    const int rows = grid() ? grid()->Rows() : 0;
    if (l_lGridRowNum < rows)
        cmdNext->setEnabled(true);
    if (l_lGridRowNum > 1)
        cmdBack->setEnabled(true);
}

cGrid* g_frmItem::grid() const { return mainWindowHost().itemsGrid(); }

// Returns an empty text when there is no grid; the column is found by its key through ColumnIndex.
QString g_frmItem::cell(int row, const char* key) const
{
    cGrid* g = grid();
    if (!g)
        return {};
    return g->Cell(row, g->ColumnIndex(QLatin1String(key))).Text();
}

// Writes nothing when there is no grid or the row is outside 1..Rows, so a save with row 0 changes
// no cell.
void g_frmItem::setCell(int row, const char* key, const QString& text)
{
    cGrid* g = grid();
    if (!g || row < 1 || row > g->Rows())
        return;
    g->Cell(row, g->ColumnIndex(QLatin1String(key))).setText(text);
}

// --- filling -----------------------------------------------------------------

void g_frmItem::GetFileInfo()
{
    cGrid* g = grid();
    if (!g)
        return;
    // Information from the row is shown only for a row in 1..Rows; otherwise those labels keep
    // what they showed before.
    const bool rowOk = l_lGridRowNum >= 1 && l_lGridRowNum <= g->Rows();
    if (lItem >= 1 && lItem <= g->Rows())
        lblTitle->setText(cell(lItem, "Item Name"));
    // With no valid row an empty path is still passed to LoadSourceInfo, and the sample, bitrate
    // and channel labels are filled from whatever the converter then reports.
    const QString file = rowOk ? cell(l_lGridRowNum, "COL_FILE") : QString();
    cAudioConverter1->LoadSourceInfo(file);
    if (rowOk) {
        txtItemName->setText(cell(l_lGridRowNum, "Item Name"));
        lblFileName->setCaption(GetFileName(file));
        lblTotalSize->setText(cell(l_lGridRowNum, "Size"));
        lblTotalTime->setText(cell(l_lGridRowNum, "Time"));
        lblCreated->setText(cell(l_lGridRowNum, "Created"));
        lblFormat->setText(GetFileExt(file).toUpper());
    }
    lblSamples->setText(QString::number(cAudioConverter1->SrcSamplesPerSec()));
    lblBitrate->setText(QString::number(cAudioConverter1->SrcBitsPerSample()));
    // Any channel count other than 1 is shown as STEREO.
    lblChannels->setText(cAudioConverter1->SrcChannels() == 1 ? QStringLiteral("MONO") : QStringLiteral("STEREO"));
    if (rowOk)
        lblPath->setCaption(GetFileFolder(file));
    for (QLabel* label : {lblTotalSize, lblTotalTime, lblCreated, lblFormat, lblSamples, lblBitrate, lblChannels})
        label->adjustSize();
    // All Src values must be read before these two calls.
    cAudioConverter1->CloseSourceInfo();
    cAudioConverter1->Release();
    // The pickers' defaults: the whole item.
    dtStartAfter->setValue(cDateTimePick::TimeValue(QTime(0, 0, 0)));
    // The default end of the range comes from the grid's selected row; GoToItem selects the row
    // before calling here, so the two agree. An unreadable Time cell leaves the picker as it was.
    const int current = g->SelectedRow();
    if (current >= 1 && current <= g->Rows()) {
        if (const auto length = ReadTimeOfDay(cell(current, "Time")))
            dtUntil->setValue(cDateTimePick::TimeValue(*length));
    }
}

// Returns without changes when lItem is outside 1..Rows. If both flags are set, the by-time option
// wins because it is applied last.
void g_frmItem::GetRangeOptions()
{
    cGrid* g = grid();
    if (!g || lItem < 1 || lItem > g->Rows())
        return;
    const RangeFill fill =
        GetRangeFill(cell(lItem, "COL_RANGE_ALL"), cell(lItem, "COL_RANGE_START_TIME"), cell(lItem, "COL_RANGE_LENGTH_TIME"));
    // Selecting an option from here counts as a click on it.
    if (fill.selectAll) {
        ptnAllFile->setChecked(true);
        EnableRangeFields();
    }
    if (fill.selectByTime) {
        ptnConvertByTime->setChecked(true);
        EnableRangeFields();
        // A missing start or end keeps the default that GetFileInfo put in that picker.
        if (fill.start)
            dtStartAfter->setValue(cDateTimePick::TimeValue(*fill.start));
        if (fill.until)
            dtUntil->setValue(cDateTimePick::TimeValue(*fill.until));
    }
}

// Everything is disabled first and then enabled only for the by-time option, so the fields always
// follow the checked option.
void g_frmItem::EnableRangeFields()
{
    QWidget* const fields[] = {dtStartAfter, dtUntil, cmdGoTSoStart, cmdGoToEnd, Label20, Label21};
    for (QWidget* w : fields)
        w->setEnabled(false);
    if (ptnConvertByTime->isChecked()) {
        for (QWidget* w : fields)
            w->setEnabled(true);
    }
}

// For a row outside 1..Rows the boxes keep the previous item's tags.
void g_frmItem::SetIDvTags()
{
    cGrid* g = grid();
    const int row = l_lGridRowNum;
    if (!g || row < 1 || row > g->Rows())
        return;
    txtTagAlbum->setText(cell(row, "COL_TAG_ALBUM"));
    txtTagArtist->setText(cell(row, "COL_TAG_ARTIST"));
    txtTagComment->setPlainText(cell(row, "COL_TAG_COMMENT"));
    txtTagGenre->setText(cell(row, "COL_TAG_GEN"));
    txtTagSong->setText(cell(row, "COL_TAG_TITLE"));
    txtTagTrack->setText(cell(row, "COL_TAG_TRACK"));
    txtTagYear->setText(cell(row, "COL_TAG_YEAR"));
}

// --- tabs and moving ---------------------------------------------------------

void g_frmItem::HideTabPages()
{
    TabInfo->hide();
    TabRange->hide();
    TabTags->hide();
}

// The index argument is ignored; the page is chosen from the selected tab's key. An unknown key
// leaves all three pages hidden.
void g_frmItem::cTabControl1_TabClick(int)
{
    HideTabPages();
    const QString key = cTabControl1->TabKey(cTabControl1->SelectedTab());
    if (key == QLatin1String("Item Information"))
        TabInfo->show();
    else if (key == QLatin1String("Range"))
        TabRange->show();
    else if (key == QLatin1String("ID3 Tags"))
        TabTags->show();
}

// For a row outside 1..Rows nothing is selected or refreshed. Otherwise the grid row is selected
// first, since GetFileInfo reads the selected row for the default end of the range.
void g_frmItem::GoToItem(int& row)
{
    cGrid* g = grid();
    if (!g || row <= 0 || row > g->Rows())
        return;
    g->setSelectedRow(row);
    lItem = row;
    GetFileInfo();
    SetIDvTags();
    EnableRangeFields();
    GetRangeOptions();
    setNavigation();
}

// The next button is enabled only while l_lGridRowNum < Rows, so the new row is at most Rows.
void g_frmItem::cmdNext_Click()
{
    l_lGridRowNum += 1;
    GoToItem(l_lGridRowNum);
}

void g_frmItem::cmdBack_Click()
{
    l_lGridRowNum -= 1;
    GoToItem(l_lGridRowNum);
}

// --- range pickers -------------------------------------------------------------

void g_frmItem::clampToLength(cDateTimePick* picker, const QDateTime& value)
{
    const auto length = ReadTimeOfDay(lblTotalTime->text());
    if (!length)
        return;
    if (value.time() > *length)
        picker->setValue(cDateTimePick::TimeValue(*length));
}

void g_frmItem::dtStartAfter_Change(const QDateTime& value, int) { clampToLength(dtStartAfter, value); }

void g_frmItem::dtUntil_Change(const QDateTime& value, int) { clampToLength(dtUntil, value); }

void g_frmItem::cmdGoTSoStart_Click() { dtStartAfter->setValue(cDateTimePick::TimeValue(QTime(0, 0, 0))); }

// When the total time label cannot be read, the end picker keeps its value.
void g_frmItem::cmdGoToEnd_Click()
{
    if (const auto length = ReadTimeOfDay(lblTotalTime->text()))
        dtUntil->setValue(cDateTimePick::TimeValue(*length));
}

// --- links ---------------------------------------------------------------------

void g_frmItem::lblFileName_Click()
{
    cGrid* g = grid();
    if (!g)
        return;
    // The file is taken from the grid's selected row, not from l_lGridRowNum; an empty path opens
    // nothing.
    const QString file = cell(g->SelectedRow(), "COL_FILE");
    if (!file.isEmpty())
        ShellOpen(this, file);
}

// The caption is the folder GetFileInfo took from the row's file.
void g_frmItem::lblPath_Click() { ShellOpen(this, lblPath->Caption()); }

void g_frmItem::lblDefaultID3Tags_Click() { frmOptions().ShowPage(QStringLiteral("ID3 Tags")); }

void g_frmItem::lblID3TagParameters_Click() { g_frmProgParameters::ShowSection(1, this); }

// Each single-character key press in the name box goes through ValidateFileNameKey; when it sets
// the key to 0, the press is swallowed. Presses with no text or longer text pass through
// unchecked.
bool g_frmItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtItemName && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) {
            int16_t key = int16_t(text.at(0).unicode());
            ValidateFileNameKey(txtItemName, key);
            if (key == 0)
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void g_frmItem::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, or else OK, the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : cmdOK)->click();
        return;
    }
    Form::keyPressEvent(event);
}

// --- saving --------------------------------------------------------------------

int g_frmItem::SaveItemProperties()
{
    // The trimmed name is written back so the box shows exactly what is saved.
    const QString name = TrimBlanks(txtItemName->text());
    txtItemName->setText(name);
    const ItemSaveCheck check = CheckItemSave(name, ptnConvertByTime->isChecked(), dtStartAfter->Value().time(),
                                              dtUntil->Value().time());
    if (check.result != 0) {
        MsgBox(check.message, MsgButtons::OK, MsgIcon::Information, QString(), this);
        // On -1 the name box gets the focus; when nameBalloon is set, a '?' is passed through
        // ValidateFileNameKey, the same check a typed character gets.
        if (check.result == -1) {
            txtItemName->setFocus();
            if (check.nameBalloon) {
                int16_t key = int16_t('?');
                ValidateFileNameKey(txtItemName, key);
            }
        }
        // A nonzero result means nothing is written to the grid.
        return check.result;
    }
    // The name and tags go to l_lGridRowNum and the range cells to lItem; Form_Load and GoToItem
    // set both to the same row.
    setCell(l_lGridRowNum, "Item Name", name);
    setCell(lItem, "COL_RANGE_ALL", check.rangeAll);
    setCell(lItem, "COL_RANGE_START_TIME", check.rangeStart);
    setCell(lItem, "COL_RANGE_LENGTH_TIME", check.rangeLength);
    setCell(lItem, "Range", check.rangeText);
    setCell(l_lGridRowNum, "COL_TAG_ALBUM", txtTagAlbum->text());
    setCell(l_lGridRowNum, "COL_TAG_ARTIST", txtTagArtist->text());
    setCell(l_lGridRowNum, "COL_TAG_COMMENT", txtTagComment->toPlainText());
    setCell(l_lGridRowNum, "COL_TAG_GEN", txtTagGenre->text());
    setCell(l_lGridRowNum, "COL_TAG_TITLE", txtTagSong->text());
    setCell(l_lGridRowNum, "COL_TAG_TRACK", txtTagTrack->text());
    setCell(l_lGridRowNum, "COL_TAG_YEAR", txtTagYear->text());
    // A list that cannot be saved shows its file again; the window keeps
    // what was typed, so OK or Apply can save it once there is room.
    return mainWindowHost().saveList(this) ? 0 : 2;
}

void g_frmItem::cmdOK_Click()
{
    // The window closes only on 0; a failed check or a failed list save keeps it open with its
    // edits.
    if (SaveItemProperties() == 0)
        Unload();
}

// The result is ignored; any message has already been shown by SaveItemProperties.
void g_frmItem::cmdApply_Click() { SaveItemProperties(); }

// Closes without saving, so edits not yet applied are lost.
void g_frmItem::cmdExit_Click() { Unload(); }

} // namespace app
