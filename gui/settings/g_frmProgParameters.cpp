/*
 * Builds a fixed-size help window that lists text placeholders in three read-only frames, one per
 * section, and shows only the frame picked in the combo box. The constructor creates every widget
 * and leaves the frames hidden and unplaced. Form_Load applies the title colours and skin, then
 * stacks all three frames at one spot under the combo. Changing the combo index runs
 * cboSections_Click, which shows the matching frame. ShowSection creates a window, loads it, picks
 * the section and shows it modally; OK or Enter unloads it.
 */
#include "gui/common/TitleStrip.h"
#include "gui/settings/g_frmProgParameters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "base/settings/ProgramOptions.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {
namespace {

constexpr int kClientWidth = 448;   // 6720 twips
constexpr int kClientHeight = 384;
constexpr int kMargin = 19;
constexpr int kTitleHeight = 33;    // 495 twips

} // namespace

g_frmProgParameters::g_frmProgParameters(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("g_frmProgParameters"));
    setCaption(QStringLiteral("Parameters"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(settingsFont());
    setFixedSize(kClientWidth, kClientHeight);

    lblTitle = MakeTitleStrip(this, QStringLiteral("Parameters"), picTitle, settingsFont());
    picTitle->setGeometry(0, 0, kClientWidth, kTitleHeight);
    lblTitle->setGeometry(10, 0, kClientWidth - 20, kTitleHeight);

    auto* sections = new QLabel(QStringLiteral("Sections:"), this);
    sections->move(kMargin, kTitleHeight + 8);
    sections->adjustSize();
    cboSections = new QComboBox(this);
    cboSections->addItems({QStringLiteral("Execute external application"), QStringLiteral("ID3 Audio Tags"),
                           QStringLiteral("File Name Format")});
    // No section is selected at first, so no frame shows. Because the signal is connected further
    // down, this change does not run cboSections_Click.
    cboSections->setCurrentIndex(-1);
    // The combo sits 3 px below the "Sections:" label, whose height is known only after
    // adjustSize.
    cboSections->setGeometry(kMargin, sections->y() + sections->height() + 3, TwipsToPixels(6135), 22);

    // Each makeFrame call appends its boxes to txtParameter, so call order fixes the indices: 0–5
    // for this frame, 6–14 for the ID3 frame and 15–21 for the file-name frame.
    fraAppNotic = makeFrame({{"[PROG_NAME]", "The program name."},
                             {"[PROG_VERSION]", "The version."},
                             {"[FILE_RECORDED]", "The created file path and name."},
                             {"[FILE_SIZE]", "The created file size."},
                             {"[FILE_TIME_LENGTH]", "The created file time length."},
                             {"[FILE_CREATED]", "The date and time of the file."}});
    fraID3Tags = makeFrame({{"[PROG_NAME]", "The program name."},
                            {"[PROG_VERSION]", "The version."},
                            {"[DATE]", "The creation date of the file."},
                            {"[TIME]", "The creation time of the file."},
                            {"[TRACK_NUM]", "The item number."},
                            {"[YEAR]", "The creation year of the file."},
                            {"[SOURCE_NAME]", "The source file name."},
                            {"[ITEM_NAME]", "The item name from the Items List."},
                            {"[RANGE]", "The processed range."}});
    fraExt = makeFrame({{"[file_name]", "The file name."},
                        {"[date]", "The current date."},
                        {"[time]", "The current time."},
                        {"[123]", "The track number."},
                        {"[source_extension]", "The extension of the source file."},
                        {"[dest_extension]", "The extension of the destination file."},
                        {"[item_name]", "The item name from the Items List."}});

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    QFont okFont = cmdOk->font();
    okFont.setBold(true);
    cmdOk->setFont(okFont);
    cmdOk->setDefault(true);
    // The button is anchored 8 px above the bottom edge: 384 - 8 - 25 = 351.
    cmdOk->setGeometry(kMargin, kClientHeight - 8 - 25, 100, 25);
    auto* line = new EtchedLine(Qt::Vertical, this);
    line->setGeometry(cmdOk->x() + cmdOk->width() + 8, cmdOk->y(), 2, 25);

    // The connection comes after the index is set to -1, so only later changes, such as the one in
    // ShowSection, show a frame.
    connect(cboSections, &QComboBox::currentIndexChanged, this, &g_frmProgParameters::cboSections_Click);
    connect(cmdOk, &QPushButton::clicked, this, &g_frmProgParameters::cmdOk_Click);
}

// Rows start 480 twips from the frame top and step down 360 twips each. The box is raised 3 px so
// its text lines up with the labels, and the description takes the frame width minus 172 px. The
// frame stays hidden, and Form_Load places it.
QGroupBox* g_frmProgParameters::makeFrame(const QList<QPair<const char*, const char*>>& rows)
{
    auto* frame = new QGroupBox(this);
    frame->resize(TwipsToPixels(6135), TwipsToPixels(3855));
    frame->hide();
    int top = TwipsToPixels(480);
    for (const auto& [placeholder, description] : rows) {
        auto* box = new QLineEdit(QLatin1String(placeholder), frame);
        box->setReadOnly(true);
        box->setGeometry(16, top - 3, 130, 21);
        auto* dash = new QLabel(QStringLiteral("-"), frame);
        dash->setGeometry(152, top, 10, 16);
        auto* text = new QLabel(QLatin1String(description), frame);
        text->setGeometry(166, top, frame->width() - 172, 16);
        txtParameter << box;
        top += TwipsToPixels(360);
    }
    return frame;
}

void g_frmProgParameters::Form_Load()
{
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    // The window takes the skin's colour and picture, the frames its colour.
    ApplySkin();
    // The frames take the skin's back colour so they match the window.
    ApplySkinBackColor({fraAppNotic, fraID3Tags, fraExt});
    SetFormIcon(this, QStringLiteral("AAA"), false);
    // All three frames share one position, 50 twips below the combo, so at most one may be visible
    // at a time.
    for (QGroupBox* frame : {fraAppNotic, fraID3Tags, fraExt})
        frame->move(cboSections->x(), cboSections->y() + cboSections->height() + TwipsToPixels(50));
}

void g_frmProgParameters::cboSections_Click()
{
    // The array order must match the combo item order: 0 external application, 1 ID3 tags, 2
    // file-name format.
    QGroupBox* const frames[] = {fraAppNotic, fraID3Tags, fraExt};
    for (QGroupBox* frame : frames)
        frame->hide();
    const int i = cboSections->currentIndex();
    // Index -1, or any other value outside 0–2, leaves every frame hidden.
    if (i >= 0 && i < 3)
        frames[i]->show();
}

void g_frmProgParameters::cmdOk_Click() { Unload(); }

void g_frmProgParameters::keyPressEvent(QKeyEvent* event)
{
    // A Return or Enter key that reaches the window presses OK, which unloads it. Every other key
    // goes to Form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOk->click();
        return;
    }
    Form::keyPressEvent(event);
}

void g_frmProgParameters::ShowSection(int section, QWidget* owner)
{
    auto* window = new g_frmProgParameters(owner);
    // Unloading deletes the window, so the pointer must not be used after Unload.
    window->setDeleteOnUnload(true);
    window->Load();
    // The section is set after Load, so the frames are already placed. The change from -1 shows
    // the frame; passing -1 shows none.
    window->cboSections->setCurrentIndex(section);
    window->ShowModal();
    if (window->IsLoaded())
        window->Unload(); // hidden some other way: it still goes
}

} // namespace app
