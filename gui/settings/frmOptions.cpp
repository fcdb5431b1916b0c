// The Options window: its controls and their layout.
#include "gui/settings/frmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "components/platform/WindowHelpers.h"
#include "components/winctl/cImageList.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {
namespace {

// Client area and places, in pixels (the window is 8760 x 5850 twips).
constexpr int kClientWidth = 584;
constexpr int kClientHeight = 378;
// Each pixel value here is its twips value divided by 15; for example 495 / 15 = 33 and 2175 / 15
// = 145.
constexpr int kTitleHeight = 33;       // 495 twips
constexpr int kTreeLeft = 8;           // 120 twips
constexpr int kTreeTop = 40;           // 600 twips
constexpr int kTreeWidth = 145;        // 2175 twips
constexpr int kTreeHeight = 297;       // 4455 twips
constexpr int kPageGap = 13;           // 200 twips
// Size of the OK and Cancel buttons on the bottom row; buildWindow places both from these values.
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 25;

// Makes a check box owned by the given parent. The caller then either adds it to a page layout or
// hides it.
QCheckBox* box(const QString& caption, QWidget* parent)
{
    return new QCheckBox(caption, parent);
}

// Gives each page a zero-margin layout, so a page's first row starts exactly at the page
// rectangle's top-left corner, level with the tree's top at y = 40. Rows are 6 px apart.
QVBoxLayout* pageLayout(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    return v;
}

// Takes the icon from the application's current style, so link icons follow the platform look
// instead of coming from the image list.
QIcon standardIcon(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

} // namespace

// Order matters. buildWindow creates the five page widgets that the build*Page calls fill.
// connectHandlers must come last because it connects controls made on every page, such as picColor
// or cmdAddSound; called earlier it would connect uninitialised pointers. No option is read here:
// Form_Load does that.
frmOptions::frmOptions(QWidget* owner) : Form(owner)
{
    buildWindow();
    buildGeneralPage();
    buildEventsPage();
    buildViewPage();
    buildTagsPage();
    buildAdvancedPage();
    connectHandlers();
}

// Every control has this window as parent or ancestor, so Qt deletes them with it; the SoundPlayer
// member is destroyed as an ordinary member.
frmOptions::~frmOptions() = default;

void frmOptions::buildWindow()
{
    setObjectName(QStringLiteral("frmOptions"));
    setCaption(QStringLiteral("Options"));
    // A fixed-size window with only a title and a close button: no minimise or maximise button,
    // and setFixedSize below blocks resizing.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(settingsFont());
    setFixedSize(kClientWidth, kClientHeight);

    picTitle = new QWidget(this);
    // Without auto-fill a child widget does not paint its palette background, and the title
    // strip's colour set later by paintTitleStrip or picColor_Click would not show.
    picTitle->setGeometry(0, 0, kClientWidth, kTitleHeight);
    picTitle->setAutoFillBackground(true);
    lblTitle = new QLabel(picTitle);
    QFont titleFont = settingsFont();
    titleFont.setPointSizeF(11.25);
    titleFont.setItalic(true);
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(10, 0, kClientWidth - 20, kTitleHeight);
    lblTitle->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);

    // The image list starts empty; BuildOptionsTree fills it and hands it to the tree when the
    // window loads.
    imgMenu = new cImageList(this);
    cTreeView1 = new cTreeView(this);
    cTreeView1->setGeometry(kTreeLeft, kTreeTop, kTreeWidth, kTreeHeight);
    cTreeView1->setItemHeight(24);

    // The page sits right of the tree. pageLeft = 8 + 145 + 13 = 166, so the width is 584 - 166 -
    // 8 = 410, and top and height match the tree (40, 297). The page's right margin then equals
    // the tree's left margin.
    const int pageLeft = kTreeLeft + kTreeWidth + kPageGap;
    const QRect pageRect(pageLeft, kTreeTop, kClientWidth - pageLeft - kTreeLeft, kTreeHeight);
    // Loops over the member addresses so one loop creates all five pages. All start hidden;
    // cTreeView1_NodeClick shows one at a time.
    for (QWidget** page : {&froGeneral, &froEvents, &froView, &froTags, &froAdvanced}) {
        *page = new QWidget(this);
        (*page)->setGeometry(pageRect);
        (*page)->hide();
    }
    froGeneral->setObjectName(QStringLiteral("froGeneral"));
    froEvents->setObjectName(QStringLiteral("froEvents"));
    froView->setObjectName(QStringLiteral("froView"));
    froTags->setObjectName(QStringLiteral("froTags"));
    froAdvanced->setObjectName(QStringLiteral("froAdvanced"));

    // buttonTop = 40 + 297 + 9 = 346. The 25-px buttons end at 371, 7 px above the 378-px client
    // bottom.
    const int buttonTop = kTreeTop + kTreeHeight + 9;
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Cancel's x is 584 - 8 - 85 = 491, so its right edge at 576 lines up with the page's right
    // edge (166 + 410).
    cmdCancel->setGeometry(kClientWidth - kTreeLeft - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    auto* line = new EtchedLine(Qt::Vertical, this);
    // The 2-px etched separator stands at x = 483, between OK and Cancel.
    line->setGeometry(cmdCancel->x() - 8, buttonTop, 2, kButtonHeight);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    // OK's x is 491 - 14 - 85 = 392, so it ends at 477, leaving 6 px on each side of the separator
    // (477 to 483, 485 to 491).
    cmdOK->setGeometry(cmdCancel->x() - 14 - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    QFont bold = cmdOK->font();
    bold.setBold(true);
    cmdOK->setFont(bold);
    // As the default button OK takes Enter in the dialog; keyPressEvent also clicks it for an
    // Enter that no control used.
    cmdOK->setDefault(true);

    // Controls that are never shown.
    cboDevices = new QComboBox(this);
    // These hidden controls belong to the window itself, not to a page. pullInto and push still
    // read and write them, so their stored values pass unchanged through load and OK.
    cboDevices->hide();
    chkAutoUpdate = box(QStringLiteral("Auto check for new updates"), this);
    chkAutoUpdate->hide();
    chkDisplayLiveUpdateWindow = box(QStringLiteral("Display the Live Update window"), this);
    chkDisplayLiveUpdateWindow->hide();
}

void frmOptions::buildGeneralPage()
{
    QWidget* p = froGeneral;
    auto* v = pageLayout(p);
    v->addWidget(makeHeading(QStringLiteral("General Properties:"), p));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Default File Name Format:"), p));
    nameRow->addStretch();
    // The link's click opens parameter section 2 of g_frmProgParameters (lblParameters_Click).
    lblParameters = new LinkLabel(QStringLiteral("Parameters"), p, standardIcon(QStyle::SP_FileDialogInfoView));
    nameRow->addWidget(lblParameters);
    v->addLayout(nameRow);
    cboFileName = new QComboBox(p);
    cboFileName->setObjectName(QStringLiteral("cboFileName"));
    v->addWidget(cboFileName);

    v->addWidget(new QLabel(QStringLiteral("Default Audio Format:"), p));
    auto* formatRow = new QHBoxLayout;
    cboTargetFormat = new QComboBox(p);
    cboTargetFormat->setObjectName(QStringLiteral("cboTargetFormat"));
    // Stretch factor 1 lets the format list take all of the row's width beside the fixed 60-px
    // Edit button.
    formatRow->addWidget(cboTargetFormat, 1);
    cmdEditTargetFormat = new QPushButton(QStringLiteral("Edit"), p);
    QFont bold = cmdEditTargetFormat->font();
    bold.setBold(true);
    cmdEditTargetFormat->setFont(bold);
    cmdEditTargetFormat->setToolTip(QStringLiteral("Edit Target Audio Formats"));
    cmdEditTargetFormat->setFixedWidth(60);
    formatRow->addWidget(cmdEditTargetFormat);
    v->addLayout(formatRow);
    v->addSpacing(6);

    chkGoToNextItem = box(QStringLiteral("Go to next item when done playing an item"), p);
    chkClearOnExit = box(QStringLiteral("Clear the 'Items List' on exit"), p);
    chkSelectTheLastItem = box(QStringLiteral("Auto select the last Item"), p);
    // All four boxes go into the layout. chkAutoFreeDB is hidden at once, and a hidden widget
    // takes no layout space; Form_Load shows it only when g_lAppIncCDRipper is 1.
    chkAutoFreeDB = box(QStringLiteral("Open the FreeDB service automatically"), p);
    for (QCheckBox* b : {chkGoToNextItem, chkClearOnExit, chkSelectTheLastItem, chkAutoFreeDB})
        v->addWidget(b);
    chkAutoFreeDB->setVisible(false);
    // The stretch pushes the "More advanced options..." link to the bottom of the page.
    v->addStretch();
    lblMoreAdvancedOptions = new LinkLabel(QStringLiteral("More advanced options..."), p,
                                           standardIcon(QStyle::SP_ArrowRight), QStringLiteral("More advanced options"));
    v->addWidget(lblMoreAdvancedOptions);
}

void frmOptions::buildEventsPage()
{
    QWidget* p = froEvents;
    auto* v = pageLayout(p);
    v->addWidget(makeHeading(QStringLiteral("Default Events When Done:"), p));

    chkPlaySound = box(QStringLiteral("Play sound"), p);
    v->addWidget(chkPlaySound);
    auto* soundRow = new QHBoxLayout;
    // A one-line, read-only display with no scroll bars and no wrap. The user cannot type a path;
    // cmdAddSound_Click fills it through setSoundBox, and the full path lives in its "Tag"
    // property.
    txtPlayAtEnd = new QPlainTextEdit(p);
    txtPlayAtEnd->setReadOnly(true);
    txtPlayAtEnd->setFixedHeight(24);
    txtPlayAtEnd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtPlayAtEnd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtPlayAtEnd->setLineWrapMode(QPlainTextEdit::NoWrap);
    soundRow->addWidget(txtPlayAtEnd, 1);
    cmdAddSound = new QPushButton(QStringLiteral("Add"), p);
    cmdTestSound = new QPushButton(QStringLiteral("Test"), p);
    // Add and Test share one fixed width, so the text box takes the rest of the row (stretch 1).
    for (QPushButton* b : {cmdAddSound, cmdTestSound}) {
        b->setFixedWidth(60);
        soundRow->addWidget(b);
    }
    v->addLayout(soundRow);
    v->addWidget(new EtchedLine(Qt::Horizontal, p));

    // chkNoticeApp turns txtAppNotice and cmdTestApp on or off through EnableAppNoticeFields.
    chkNoticeApp = box(QStringLiteral("Execute external application"), p);
    v->addWidget(chkNoticeApp);
    txtAppNotice = new QPlainTextEdit(p);
    // A multi-line command box 58 px high with a vertical scroll bar that always shows.
    txtAppNotice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAppNotice->setFixedHeight(58);
    v->addWidget(txtAppNotice);
    auto* appRow = new QHBoxLayout;
    lblNoticParameters = new LinkLabel(QStringLiteral("Parameters"), p, standardIcon(QStyle::SP_FileDialogInfoView));
    appRow->addWidget(lblNoticParameters);
    appRow->addStretch();
    cmdTestApp = new QPushButton(QStringLiteral("Test"), p);
    cmdTestApp->setFixedWidth(60);
    appRow->addWidget(cmdTestApp);
    v->addLayout(appRow);
    v->addWidget(new EtchedLine(Qt::Horizontal, p));

    chkOpenDestFolder = box(QStringLiteral("Open the destination folder"), p);
    chkTurnOffComputer = box(QStringLiteral("Turn off computer"), p);
    v->addWidget(chkOpenDestFolder);
    v->addWidget(chkTurnOffComputer);
    v->addStretch();
}

void frmOptions::buildViewPage()
{
    QWidget* p = froView;
    auto* v = pageLayout(p);
    v->addWidget(makeHeading(QStringLiteral("Program View:"), p));
    // Six view boxes in three rows and two columns: title, player and graph on the left; hot
    // track, grid lines and menu style on the right.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    chkDisplayTitle = box(QStringLiteral("Display Title"), p);
    chkDisplayPlayer = box(QStringLiteral("Display player"), p);
    chkDisplayAudioGraph = box(QStringLiteral("Display the 'Audio Graph'"), p);
    chkDisplayGridHotTrack = box(QStringLiteral("Display grid hot track"), p);
    chkDisplayGridLine = box(QStringLiteral("Display grid lines"), p);
    chkMenuXPStyle = box(QStringLiteral("Advanced menus style"), p);
    grid->addWidget(chkDisplayTitle, 0, 0);
    grid->addWidget(chkDisplayPlayer, 1, 0);
    grid->addWidget(chkDisplayAudioGraph, 2, 0);
    grid->addWidget(chkDisplayGridHotTrack, 0, 1);
    grid->addWidget(chkDisplayGridLine, 1, 1);
    grid->addWidget(chkMenuXPStyle, 2, 1);
    v->addLayout(grid);
    v->addWidget(new EtchedLine(Qt::Horizontal, p));

    v->addWidget(new QLabel(QStringLiteral("Application Color"), p));
    // Colour swatches: a click opens the colour dialog (picColor_Click and picTextColor_Click),
    // and the chosen colour becomes the swatch's BackColor, which pullInto reads.
    picColor = new ColorSwatch(p);
    picColor->setFixedHeight(24);
    v->addWidget(picColor);
    v->addWidget(new QLabel(QStringLiteral("Text Color"), p));
    picTextColor = new ColorSwatch(p);
    picTextColor->setFixedHeight(24);
    v->addWidget(picTextColor);
    v->addStretch();
}

void frmOptions::buildTagsPage()
{
    QWidget* p = froTags;
    auto* v = pageLayout(p);
    v->addWidget(makeHeading(QStringLiteral("Default ID3 Tags:"), p));
    auto* copyRow = new QHBoxLayout;
    chkCopyID3FromSource = box(QStringLiteral("Copy the ID3 tags from source file"), p);
    copyRow->addWidget(chkCopyID3FromSource);
    copyRow->addStretch();
    lblID3TagParameters = new LinkLabel(QStringLiteral("Parameters"), p, standardIcon(QStyle::SP_FileDialogInfoView));
    copyRow->addWidget(lblID3TagParameters);
    v->addLayout(copyRow);

    // Tag grid: Artist and Year span columns 1 to 3; Song/Album and Genre/Track share rows 1 and
    // 2.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // The pointer references let one call set both members, the label and its edit; placement is
    // done below.
    auto pair = [p](QLabel*& label, QLineEdit*& edit, const char* caption) {
        label = new QLabel(QLatin1String(caption), p);
        edit = new QLineEdit(p);
    };
    pair(lblTagArtist, txtTagArtist, "Artist:");
    pair(lblTagSong, txtTagSong, "Song:");
    pair(lblTagAlbum, txtTagAlbum, "Album:");
    pair(lblTagGenre, txtTagGenre, "Genre:");
    pair(lblTagTrack, txtTagTrack, "Track:");
    pair(lblTagYear, txtTagYear, "Year:");
    grid->addWidget(lblTagArtist, 0, 0);
    grid->addWidget(txtTagArtist, 0, 1, 1, 3);
    grid->addWidget(lblTagSong, 1, 0);
    grid->addWidget(txtTagSong, 1, 1);
    grid->addWidget(lblTagAlbum, 1, 2);
    grid->addWidget(txtTagAlbum, 1, 3);
    grid->addWidget(lblTagGenre, 2, 0);
    grid->addWidget(txtTagGenre, 2, 1);
    grid->addWidget(lblTagTrack, 2, 2);
    grid->addWidget(txtTagTrack, 2, 3);
    grid->addWidget(lblTagYear, 3, 0);
    grid->addWidget(txtTagYear, 3, 1, 1, 3);
    // Equal stretch on the two edit columns gives the two edits of a shared row the same width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    v->addLayout(grid);
    v->addWidget(new EtchedLine(Qt::Horizontal, p));
    // Comment gets its own grid so that it can take stretch 1 when added (the line after) and fill
    // the page's remaining height.
    auto* commentRow = new QGridLayout;
    commentRow->setHorizontalSpacing(6);
    lblTagComment = new QLabel(QStringLiteral("Comment:"), p);
    txtTagComment = new QPlainTextEdit(p);
    txtTagComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    commentRow->addWidget(lblTagComment, 0, 0, Qt::AlignTop);
    commentRow->addWidget(txtTagComment, 0, 1);
    // Lines up the label columns of the two grids: the comment label column is at least as wide as
    // "Artist:", and (set at the end) the tag grid's label column is at least as wide as
    // "Comment:".
    commentRow->setColumnMinimumWidth(0, lblTagArtist->sizeHint().width());
    v->addLayout(commentRow, 1);
    grid->setColumnMinimumWidth(0, lblTagComment->sizeHint().width());
}

void frmOptions::buildAdvancedPage()
{
    QWidget* p = froAdvanced;
    auto* v = pageLayout(p);
    v->addWidget(makeHeading(QStringLiteral("Advanced Properties:"), p));
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("Items List Main Directory:"), p));
    dirRow->addStretch();
    lblOpenDestinationDestinationFolder =
        new LinkLabel(QStringLiteral("Open destination folder"), p, standardIcon(QStyle::SP_DirOpenIcon));
    dirRow->addWidget(lblOpenDestinationDestinationFolder);
    v->addLayout(dirRow);
    auto* pathRow = new QHBoxLayout;
    // Editable, but typed text is never added as a list item; the list's history comes from
    // showHistory through RecordPathHistory.
    txtToPath = new QComboBox(p);
    txtToPath->setObjectName(QStringLiteral("txtToPath"));
    txtToPath->setEditable(true);
    txtToPath->setInsertPolicy(QComboBox::NoInsert);
    pathRow->addWidget(txtToPath, 1);
    cmdSelectPath = new QPushButton(QStringLiteral("..."), p);
    cmdSelectPath->setToolTip(QStringLiteral("Select a new directory"));
    cmdSelectPath->setFixedWidth(30);
    pathRow->addWidget(cmdSelectPath);
    v->addLayout(pathRow);
    v->addSpacing(6);
    chkDisplayMSGWhenErase = box(QStringLiteral("Display a confirmation message when erasing an item"), p);
    chkDisplayMSGWhenExit = box(QStringLiteral("Display a confirmation message when exiting the program"), p);
    chkSaveLogWhenExit = box(QStringLiteral("Save the 'Log' to a text file when exiting the program"), p);
    chkRunWhenWinStarts = box(QStringLiteral("Run this program when windows is started"), p);
    for (QCheckBox* b : {chkDisplayMSGWhenErase, chkDisplayMSGWhenExit, chkSaveLogWhenExit, chkRunWhenWinStarts})
        v->addWidget(b);
    v->addStretch();
}

// Connects each control to its handler. The check boxes' stateChanged fires on user clicks and on
// setting by code, so the enabling rules track either.
void frmOptions::connectHandlers()
{
    connect(cTreeView1, &cTreeView::NodeClick, this, &frmOptions::cTreeView1_NodeClick);
    // Selection changes, including those made with the keyboard, also switch pages, using the
    // tree's current selected node. The m_inNodeClick guard in cTreeView1_NodeClick stops
    // re-entry.
    connect(cTreeView1, &cTreeView::SelectionChange, this,
            [this](cTreeNode, cTreeNode) { cTreeView1_NodeClick(cTreeView1->SelectedNode()); });
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(picColor, &ColorSwatch::Click, this, &frmOptions::picColor_Click);
    connect(picTextColor, &ColorSwatch::Click, this, &frmOptions::picTextColor_Click);
    connect(cmdAddSound, &QPushButton::clicked, this, &frmOptions::cmdAddSound_Click);
    connect(cmdTestSound, &QPushButton::clicked, this, &frmOptions::cmdTestSound_Click);
    connect(cmdTestApp, &QPushButton::clicked, this, &frmOptions::cmdTestApp_Click);
    connect(cmdSelectPath, &QPushButton::clicked, this, &frmOptions::cmdSelectPath_Click);
    connect(lblOpenDestinationDestinationFolder, &LinkLabel::Click, this,
            &frmOptions::lblOpenDestinationDestinationFolder_Click);
    connect(lblNoticParameters, &LinkLabel::Click, this, &frmOptions::lblNoticParameters_Click);
    connect(lblID3TagParameters, &LinkLabel::Click, this, &frmOptions::lblID3TagParameters_Click);
    connect(lblParameters, &LinkLabel::Click, this, &frmOptions::lblParameters_Click);
    connect(cmdEditTargetFormat, &QPushButton::clicked, this, &frmOptions::cmdEditTargetFormat_Click);
    connect(lblMoreAdvancedOptions, &LinkLabel::Click, this, &frmOptions::lblMoreAdvancedOptions_Click);
    connect(chkPlaySound, &QCheckBox::stateChanged, this, &frmOptions::EnablePlaySoundFields);
    connect(chkNoticeApp, &QCheckBox::stateChanged, this, &frmOptions::EnableAppNoticeFields);
    connect(chkCopyID3FromSource, &QCheckBox::stateChanged, this, &frmOptions::EnableDefaultTagFields);
}

// Runs on each load. Images are set before the list is given to the tree, and Clear prevents
// duplicate nodes on a repeated call. The five keys made here are the ones cTreeView1_NodeClick
// and ShowPage match.
void frmOptions::BuildOptionsTree()
{
    // The page icons: entries 9, 10, 11, 6 and 59 of the window's image list.
    imgMenu->SetImage(9, ProgramIcon(QStringLiteral("gears")));
    imgMenu->SetImage(10, ProgramIcon(QStringLiteral("document_pulse")));
    imgMenu->SetImage(11, ProgramIcon(QStringLiteral("colors")));
    imgMenu->SetImage(6, ProgramIcon(QStringLiteral("document_music")));
    imgMenu->SetImage(59, QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cTreeView1->setImageList(imgMenu);
    cTreeView1->Nodes().Clear();
    struct Page { const char* key; const char* text; int image; };
    // Key and text differ for the tags page: the title shows "Default ID3 Tags", but callers must
    // pass the key "ID3 Tags".
    const Page pages[] = {{"General", "General", 9},
                          {"Events", "Events", 10},
                          {"View", "View", 11},
                          {"ID3 Tags", "Default ID3 Tags", 6},
                          {"Advanced", "Advanced", 59}};
    for (const Page& page : pages)
        cTreeView1->Nodes().Add(cTreeNode(), cTreeView::tvwLast, QLatin1String(page.key), QLatin1String(page.text),
                                page.image, -1);
}

// The function has the class's name and hides it in this scope, hence the elaborated "class
// frmOptions". The QPointer becomes null if the window is deleted, so the next call makes a new,
// ownerless window. While the program runs Form_Unload only hides it, so the same window normally
// returns.
class frmOptions& frmOptions()
{
    static QPointer<class frmOptions> window;
    if (!window)
        window = new class frmOptions();
    return *window;
}

} // namespace app
