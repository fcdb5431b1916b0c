/*
 * Builds the ACM Converter on top of the shared job window: it enlarges the frame, adds a settings
 * page with a source-file list, a codec (tag) list and a format list, and keeps the hidden target
 * format on the compressed-WAV entry. The converter control fills the codec and format lists by
 * enumeration, and each found tag or format arrives as an event that adds it to its list without
 * selecting it. Picking a source file in cboBestAccordItem refills the codecs for that file's
 * format and selects "PCM", and cboTags_Click then refills the formats and selects the first.
 * SetDestination hands format code 2 and the picked codec and format to the control.
 * WriteACMConverterLaunch fills the window from the main items grid.
 */
#include "gui/common/SelectAsClicked.h"
#include "gui/jobs/g_frmACMConverter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "components/converter/AcmFormats.h"
#include "components/platform/Twips.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "components/winctl/cTabControl.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// The window is 345 twips wider and 780 taller than the Audio Converter;
// the frame's parts grow and move by as much.
constexpr int kWider = 8520 - 8175;
// kWider is 345 and kTaller 780 twips. layOutFrame converts them to pixels for each widget, while
// cTabControl1->Move takes twips, so the tab becomes 7335 + 345 = 7680 twips wide.
constexpr int kTaller = 8295 - 7515;

// The source format tag passed to every codec enumeration.
constexpr qint32 kPcmTag = 1;

// A line is a borderless frame filled with the colour, 30 twips high across the page; the grey and
// white lines sit 20 twips apart.
QFrame* separatorLine(QWidget* parent, const QColor& colour, int topTwips)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    placeTwips(line, 360, topTwips, 7320 - 360, 30);
    return line;
}

} // namespace

JobWindowSpec g_frmACMConverter::acmConverterSpec()
{
    // The size here, 8520 by 8295 twips, is what kWider and kTaller are measured from. The
    // target-format list is hidden and the pointer stays normal during a run.
    JobWindowSpec s;
    s.title = QStringLiteral("ACM Converter");
    s.iconName = QStringLiteral("replace2");
    s.widthTwips = 8520;
    s.heightTwips = 8295;
    s.settingsTabCaption = QStringLiteral("ACM Converter") + QString(8, QLatin1Char(' '));
    s.settingsTabImage = 61;
    s.startCaption = QStringLiteral("Convert");
    s.targetFormatList = false;
    s.busyPointer = false;
    s.titleCaptionDuringRun = true;
    // The rows carry no tags into this window's files.
    s.tags = false;
    s.boldFileCount = true;
    s.noticeAppCaption = QStringLiteral("Execute external program");
    return s;
}

g_frmACMConverter::g_frmACMConverter(QWidget* owner) : JobWindow(acmConverterSpec(), owner)
{
    // The converter is set first so cAudioConverter1 exists for the connects below. The layout
    // must also run before them because it creates cboBestAccordItem and cboTags.
    setConverter(MakeAudioConverter());
    layOutFrame();
    layOutSettingsPage();

    // The target format is always compressed WAV: the hidden format list
    // keeps that entry (the second) selected, so the output names get "wav".
    cboTargetFormat->setCurrentIndex(1);

    connect(cboBestAccordItem, &QComboBox::activated, this, &g_frmACMConverter::cboBestAccordItem_Click);
    connect(cboTags, &QComboBox::activated, this, &g_frmACMConverter::cboTags_Click);
    connect(cAudioConverter1, &IAudioConverter::ACMTagFound, this, &g_frmACMConverter::cAudioConverter1_ACMTagFound);
    connect(cAudioConverter1, &IAudioConverter::ACMFormatFound, this,
            &g_frmACMConverter::cAudioConverter1_ACMFormatFound);
}

void g_frmACMConverter::layOutFrame()
{
    // The title, both bars and the track label widen by kWider; the time label moves right by the
    // same amount so it stays at the right edge. All three buttons move down by kTaller, and Exit
    // also moves right.
    auto grow = [](QWidget* w) { w->resize(w->width() + TwipsToPixels(kWider), w->height()); };
    for (QWidget* w : std::initializer_list<QWidget*>{picTitle, prgTotal, lblCurrentTrack, prgCurrnet})
        grow(w);
    lblTimeLeft->move(lblTimeLeft->x() + TwipsToPixels(kWider), lblTimeLeft->y());
    cTabControl1->Move(360, 2160, 7335 + kWider, 4335 + kTaller);
    for (QPushButton* b : {cmdConvert, cmdAbort, cmdExit})
        b->move(b->x(), b->y() + TwipsToPixels(kTaller));
    cmdExit->move(cmdExit->x() + TwipsToPixels(kWider), cmdExit->y());
}

void g_frmACMConverter::layOutSettingsPage()
{
    // Creates the ACM controls on the settings tab, then places the base window's destination and
    // naming controls at new positions, given in twips.
    QWidget* p = TabSettings;
    lblBestAccord = new QLabel(QStringLiteral("Best ACM Codecs According:"), p);
    placeTwips(lblBestAccord, 360, 240);
    cboBestAccordItem = new QComboBox(p);
    placeTwips(cboBestAccordItem, 360, 480, 6975, 315);
    lblTag = new QLabel(QStringLiteral("Target ACM Tag:"), p);
    placeTwips(lblTag, 360, 1080);
    lblFormat = new QLabel(QStringLiteral("Target ACM Format:"), p);
    placeTwips(lblFormat, 3960, 1080);
    cboTags = new QComboBox(p);
    placeTwips(cboTags, 360, 1320, 3495, 315);
    cboFormats = new QComboBox(p);
    placeTwips(cboFormats, 3960, 1320, 3375, 315);
    linSeparatorGrey = separatorLine(p, QColor(128, 128, 128), 1900);
    linSeparatorWhite = separatorLine(p, Qt::white, 1920);

    placeTwips(lblDestination, 360, 2160);
    placeTwips(lblSetAsDefaultDestination, 3120, 2175);
    placeTwips(lblOpenDestinationDestinationFolder, 4320, 2175);
    placeTwips(txtToPath, 360, 2400, 6000, 315);
    placeTwips(cmdSelectPath, 6360, 2415, 855, 320);
    placeTwips(chkCreateSubFolder, 360, 2760, 2400, 255);
    placeTwips(txtUndeForlder, 2760, 2760, 3585, 285);
    // The box's text may be wider here than the place it was drawn for: the
    // name box then starts after it and keeps its right edge.
    const int textEnd = chkCreateSubFolder->x() + chkCreateSubFolder->sizeHint().width() + 4;
    if (textEnd > txtUndeForlder->x()) {
        const int right = txtUndeForlder->geometry().right();
        chkCreateSubFolder->resize(textEnd - chkCreateSubFolder->x(), chkCreateSubFolder->height());
        txtUndeForlder->setGeometry(textEnd, txtUndeForlder->y(), right - textEnd + 1, txtUndeForlder->height());
    }
    placeTwips(chkOverWrite, 360, 3120, 5985, 255);
    placeTwips(lblFileNameFormat, 360, 3615);
    placeTwips(lblSetAsDefaultFileName, 4800, 3615);
    placeTwips(lblParameters, 6000, 3615);
    placeTwips(cboFileName, 360, 3840, 6465, 315);
}

void g_frmACMConverter::loadExtras()
{
    // Every codec, for a PCM source of CD quality.
    {
        // Cleared with signals blocked so no Click handler runs on an empty list.
        const QSignalBlocker block(cboTags);
        cboTags->clear();
    }
    if (cAudioConverter1)
        cAudioConverter1->EnumACMTags(kPcmTag, 44100, 2, 16, 0);
    if (cboTags->count() > 0) {
        {
            const QSignalBlocker block(cboTags);
            // If "PCM" is missing, findText gives -1 and no codec is selected; cboTags_Click then
            // enumerates formats for an empty name.
            cboTags->setCurrentIndex(cboTags->findText(QStringLiteral("PCM"), Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
        cboTags_Click();
    }
}

void g_frmACMConverter::AddSorted(QComboBox* box, const QString& text)
{
    // Inserts before the first entry that sorts after the text, ignoring case, or appends. For
    // example, "mp3" against "GSM", "MPEG" compares greater than "GSM" and less than "MPEG" ('3' <
    // 'e'), so it goes in at index 1.
    int at = box->count();
    for (int i = 0; i < box->count(); ++i) {
        if (QString::compare(text, box->itemText(i), Qt::CaseInsensitive) < 0) {
            at = i;
            break;
        }
    }
    // QComboBox selects the first item put into an empty list. Signals are blocked and -1 is
    // restored so an unselected list stays unselected until code picks an entry.
    const QSignalBlocker block(box);
    const bool noneSelected = box->currentIndex() < 0;
    box->insertItem(at, text);
    if (noneSelected)
        box->setCurrentIndex(-1); // adding selects nothing
}

bool g_frmACMConverter::SelectBestAccordItem(const QString& text)
{
    // Matching here is exact and case-sensitive, unlike the case-insensitive sorting in AddSorted.
    const int i = cboBestAccordItem->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    SelectAsClicked(cboBestAccordItem, i, [this] { cboBestAccordItem_Click(); });
    return true;
}

void g_frmACMConverter::listCodecs(qint32 flags)
{
    IAudioConverter* control = cAudioConverter1;
    if (!control)
        return;
    // Uses the control's current source rate, channels and bits, so the result depends on the last
    // LoadSourceInfo.
    control->EnumACMTags(kPcmTag, control->SrcSamplesPerSec(), control->SrcChannels(), control->SrcBitsPerSample(),
                         flags);
}

void g_frmACMConverter::cboBestAccordItem_Click()
{
    {
        const QSignalBlocker tags(cboTags);
        const QSignalBlocker formats(cboFormats);
        // Both lists are emptied silently so formats of the old codec list do not outlive it.
        cboTags->clear();
        cboFormats->clear();
    }
    const QString choice = cboBestAccordItem->currentText();
    if (choice == allCodecsEntry()) {
        listCodecs(0);
    } else {
        // The file's own format decides which codecs are recommended; the
        // result is not examined: a file that cannot be read leaves the
        // control's last source values.
        if (cAudioConverter1)
            cAudioConverter1->LoadSourceInfo(choice);
        listCodecs(conv::kAcmFormatEnumConvert);
    }
    // If the enumeration found nothing, both lists stay empty and nothing is selected.
    if (cboTags->count() == 0)
        return;
    {
        const QSignalBlocker block(cboTags);
        cboTags->setCurrentIndex(cboTags->findText(QStringLiteral("PCM"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    cboTags_Click();
}

void g_frmACMConverter::cboTags_Click()
{
    {
        const QSignalBlocker block(cboFormats);
        cboFormats->clear();
    }
    // Each format found for the codec's name arrives through cAudioConverter1_ACMFormatFound; the
    // first one is then selected silently.
    if (cAudioConverter1)
        cAudioConverter1->EnumACMFormats(cboTags->currentText());
    if (cboFormats->count() > 0) {
        const QSignalBlocker block(cboFormats);
        cboFormats->setCurrentIndex(0);
    }
}

void g_frmACMConverter::cAudioConverter1_ACMTagFound(const QString& tagName)
{
    AddSorted(cboTags, tagName);
}

void g_frmACMConverter::cAudioConverter1_ACMFormatFound(const QString& formatName)
{
    const QSignalBlocker block(cboFormats);
    // Same guard as in AddSorted, but formats are appended in enumeration order, unsorted.
    const bool noneSelected = cboFormats->currentIndex() < 0;
    cboFormats->addItem(formatName);
    if (noneSelected)
        cboFormats->setCurrentIndex(-1);
}

int g_frmACMConverter::SetDestination()
{
    // Unlike the base, this ignores the target-format combo and passes code 2 with the codec and
    // format texts exactly as they stand, even if empty.
    if (cAudioConverter1) {
        cAudioConverter1->setDestinationFormat(2);
        cAudioConverter1->SetACMFormat(cboTags->currentText(), cboFormats->currentText());
    }
    AddLog(QStringLiteral("Destination format: ACM WAV"));
    return 0;
}

void WriteACMConverterLaunch(g_frmACMConverter& window, IJobSource& main)
{
    cGrid& items = main.itemsGrid();
    WriteLaunchHeader(window, main, QString::number(CountMarkedRows(items)) + QStringLiteral(" items to convert."));
    CopyGridRows(items, *window.cGrid1, true);

    const int fileColumn = items.ColumnIndex(QStringLiteral("COL_FILE"));
    // The "All ACM Codecs" entry always goes in. A missing file column (index 0 or below) stops
    // here, so no files are listed and nothing is selected.
    g_frmACMConverter::AddSorted(window.cboBestAccordItem, g_frmACMConverter::allCodecsEntry());
    if (fileColumn <= 0)
        return;
    // Items-grid rows are read from 1 to Rows(), marked or not; duplicate files each get their own
    // entry.
    for (int r = 1; r <= items.Rows(); ++r)
        g_frmACMConverter::AddSorted(window.cboBestAccordItem, items.Cell(r, fileColumn).Text());
    const int selected = items.SelectedRow();
    // Only a selected row within 1..Rows() is selected here. SelectBestAccordItem runs the Click
    // handler, which loads that file's info and refills the codecs.
    if (selected >= 1 && selected <= items.Rows())
        window.SelectBestAccordItem(items.Cell(selected, fileColumn).Text());
}

} // namespace app
