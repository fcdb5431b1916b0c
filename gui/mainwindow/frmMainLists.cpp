// The items list in the main window: opening a node, reading and saving the
// list file, the info grid, the list status and the totals.
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include "base/common/FileHelpers.h"
#include "base/common/PathHelpers.h"
#include "base/common/TimeSizeHelpers.h"
#include "base/lists/ItemRow.h"
#include "base/lists/ListTotals.h"
#include "base/lists/TreeNodeKey.h"
#include "base/settings/ProgramOptions.h"
#include "components/converter/SourcePrefetch.h"
#include "components/converter/cAudioConverter.h"
#include "components/cdrip/cAudioCDRipper.h"
#include "components/platform/Messages.h"
#include "components/platform/Timer.h"
#include "components/winctl/XP_ProgressBar.h"
#include "components/winctl/cDataObject.h"
#include "components/winctl/cGrid.h"
#include "components/winctl/cStatusBar.h"
#include "gui/mainwindow/frmMain.h"

namespace app {
namespace {

// One callback slot for the whole program, empty until setItemEditor fills it; while it is empty,
// a double-click on an editable row does nothing.
std::function<void()>& itemEditor()
{
    static std::function<void()> editor;
    return editor;
}

// When set, this replaces the converter probe that GetFileInfoToGridInfo otherwise uses for
// samples, bitrate and channels.
std::function<ItemFileFacts(const QString&)>& itemFileFacts()
{
    static std::function<ItemFileFacts(const QString&)> facts;
    return facts;
}

// openListNode writes the Created text in this format and writeGridRow parses it back with the
// same format, so the two must stay equal.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Turns a left click on a label into a call.
class ClickFilter final : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_onClick();
        // Returns the base result, so the label still receives the release as well.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

void frmMain::setItemEditor(std::function<void()> editor) { itemEditor() = std::move(editor); }

void frmMain::setItemFileFacts(std::function<ItemFileFacts(const QString&)> facts)
{
    itemFileFacts() = std::move(facts);
}

void frmMain::createListParts()
{
    // The converter made here is used by openListNode and GetFileInfoToGridInfo, so this must run
    // before any node is opened.
    tmrRemove = new cTimer(50, false, this);
    tmrCDs = new cTimer(5000, false, this);
    cAudioConverter1 = new cAudioConverter(this);
    connect(tmrRemove, &cTimer::Timer, this, &frmMain::tmrRemove_Timer);
    connect(tmrCDs, &cTimer::Timer, this, &frmMain::tmrCDs_Timer);
    connect(cGrid1, &cGrid::OLEDragDrop, this, &frmMain::cGrid1_OLEDragDrop);
    connect(cGrid1, &cGrid::MouseUp, this, &frmMain::cGrid1_MouseUp);
    connect(cGrid1, &cGrid::DblClick, this, &frmMain::cGrid1_DblClick);
    connect(cGrid1, &cGrid::SelectionChange, this, &frmMain::cGrid1_SelectionChange);
    connect(cGridInfo, &cGrid::DblClick, this, &frmMain::cGridInfo_DblClick);
    // Files dropped on the empty-list panel or either of its labels go
    // where drops on the grid go.
    for (QWidget* target : std::initializer_list<QWidget*>{picEmptyMsg, lblEmptylist, lblAddorDrag}) {
        auto* drops = new FileDropTarget(target);
        connect(drops, &FileDropTarget::OLEDragDrop, this, &frmMain::cGrid1_OLEDragDrop);
    }
    // The filter is parented to the label, so it is deleted with it.
    lblListName->installEventFilter(new ClickFilter(lblListName, [this] { lblListName_Click(); }));
    setAddOrDrag(QStringLiteral("Add or Drag and Drop audio items to here."));
    createCDParts();
}

void frmMain::setAddOrDrag(const QString& text)
{
    // A new text changes the label's size hint, so the notice is refitted.
    lblAddorDrag->setText(text);
    fitEmptyNotice();
}

QString frmMain::AddOrDragText() const { return lblAddorDrag->text(); }

void frmMain::cTreeView1_NodeClick(cTreeNode node)
{
    // An opening under way (or files being added) refuses every other one.
    if (!prgStatus->isHidden() || m_bAddingFiles)
        return;
    // A main node clears the grid but leaves the preview running, the selection and the list name
    // unchanged.
    if (node && IsMainNode(node.Key())) {
        cGrid1->Clear();
        return;
    }
    // A null node still stops the preview before returning.
    StopPreview();
    if (!node)
        return;
    node.setSelected(true);
    lblListName->setText(node.Text());
    tmrCDs->setEnabled(false);
    const QString key = node.Key();
    // The CD timer runs only while a CD node is open. The node gets a default list layout, since
    // its rows come from the disc rather than a list file.
    if (IsCDNode(key)) {
        tmrCDs->setEnabled(true);
        m_listLayout = ListFileLayout();
        ListCDTracks(GetCDNameNode(key));
        GetFileInfoToGridInfo();
    } else {
        openListNode(key);
    }
    emit NodeOpened(node);
}

void frmMain::openListNode(const QString& path)
{
    setMousePointer(vbHourglass);
    cGrid1->Clear();
    cGrid1->setRedraw(false);
    cGrid1->setRedraw(true);
    cGrid1->setImageList(imgGrid);
    prgStatus->show();
    cGrid1->setRedraw(false);

    const ParsedListFile parsed = ParseListBytes(ReadListFileBytes(path));
    m_listLayout = ListFileLayout(parsed.encoding);
    prgStatus->setMin(0);
    // The maximum is the parsed piece count, while the value advances only per shown row, so
    // skipped records never move the bar.
    prgStatus->setMax(parsed.pieces);
    prgStatus->setValue(0);
    // The probes run ahead on worker threads; the rows are still made here,
    // one after another in the list's order.
    QStringList toProbe;
    toProbe.reserve(parsed.records.size());
    for (const StoredRecord& record : parsed.records)
        toProbe << (FileExists(record.file) ? record.file : QString());
    conv::SourcePrefetch prefetch(toProbe);
    int rows = 0;
    int index = -1;
    for (const StoredRecord& record : parsed.records) {
        ++index;
        std::optional<PlainRow> row;
        // Only a zero result from LoadSourceInfo makes a row; any other result, or a missing file,
        // sends the record to the hidden part of the layout.
        if (FileExists(record.file) && cAudioConverter1->LoadSourceInfo(record.file, prefetch, index) == 0) {
            SourceFacts facts;
            facts.durationMs = cAudioConverter1->SrcDuration();
            facts.bytes = QFileInfo(record.file).size();
            facts.createdText = GetFileDate(record.file).toString(kDateFormat);
            // A record keeps the tags it holds; one without any tag field
            // takes the source's own when the option copies them.
            if (g_bCopyID3FromSource && !HoldsTagFields(record)) {
                cAudioConverter1->LoadSourceTags(record.file);
                facts.fileTags = QStringList{cAudioConverter1->TagAlbum(),  cAudioConverter1->TagArtist(),
                                             cAudioConverter1->TagComment(), cAudioConverter1->TagGenre(),
                                             cAudioConverter1->TagYear(),    cAudioConverter1->TagTitle(),
                                             cAudioConverter1->TagTrack()};
            }
            row = RowFromRecord(record, facts);
            // Closed after each record that was loaded, before the next one is probed.
            cAudioConverter1->CloseSourceInfo();
        }
        if (!row) {
            // Not shown, but not lost: written back in its place.
            m_listLayout.addHidden(record);
            continue;
        }
        m_listLayout.addShown(record);
        // Grid rows are numbered from 1, in the order of the shown records.
        writeGridRow(++rows, *row);
        prgStatus->setValue(rows);
    }

    setAddOrDrag(QStringLiteral("Add or Drag and Drop audio items to here."));
    if (cGrid1->Rows() == 0) {
        picEmptyMsg->show();
    } else {
        picEmptyMsg->hide();
        cGrid1->setRedraw(true);
        // Selects either the last row or the first, depending on the option.
        cGrid1->setSelectedRow(g_bSelectTheLastItem ? cGrid1->Rows() : 1);
        cStatusBar1->setPanelText(QStringLiteral("Main"), QStringLiteral("Ready."));
    }
    cGrid1->setRedraw(true);
    GetFileInfoToGridInfo();
    DisplayGridInfoStatusBar();
    prgStatus->hide();
    setMousePointer(vbDefault);
}

// Columns are taken by position. The first carries the include icon and the second the type icon;
// every other column carries text. A column the grid does not have (index 0) is skipped. A Created
// text that parses becomes a date value, otherwise the raw text is kept.
void frmMain::writeGridRow(int row, const PlainRow& cells)
{
    const QVector<ItemColumn>& columns = ItemColumns();
    for (int c = 0; c < columns.size(); ++c) {
        const int col = cGrid1->ColumnIndex(columns[c].key);
        if (col == 0)
            continue;
        if (c == 0)
            cGrid1->SetCell(row, col, QString(), cGrid::kSingleLineEllipsis, cells.incIcon);
        else if (c == 1)
            cGrid1->SetCell(row, col, QString(), cGrid::kSingleLineEllipsis, cells.typeIcon);
        else if (columns[c].key == QLatin1String("Created")) {
            const QDateTime when = QDateTime::fromString(cells.cells[c], kDateFormat);
            cGrid1->SetCell(row, col, when.isValid() ? QVariant(when) : QVariant(cells.cells[c]));
        } else {
            cGrid1->SetCell(row, col, cells.cells[c]);
        }
    }
}

// This mirrors writeGridRow: column indices are looked up once, then rows 1 to Rows() are read.
// Icon columns give icon indices and the rest give cell text.
QVector<PlainRow> frmMain::GridRows() const
{
    QVector<PlainRow> rows;
    const int count = cGrid1->Rows();
    rows.reserve(count);
    const QVector<ItemColumn>& columns = ItemColumns();
    QVector<int> colOf(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        colOf[c] = cGrid1->ColumnIndex(columns[c].key);
    for (int r = 1; r <= count; ++r) {
        PlainRow row;
        for (int c = 0; c < columns.size(); ++c) {
            if (colOf[c] == 0)
                continue;
            const cCell cell = cGrid1->Cell(r, colOf[c]);
            if (c == 0)
                row.incIcon = cell.IconIndex();
            else if (c == 1)
                row.typeIcon = cell.IconIndex();
            else
                row.cells[c] = cell.Text();
        }
        rows.push_back(row);
    }
    return rows;
}

// Returns true when there is nothing to save (no node, or a node that is not a list). It returns
// false only after a failed write, once the grid has been reverted and the user told.
bool frmMain::SaveGridToFile(QWidget* owner)
{
    const cTreeNode node = cTreeView1->SelectedNode();
    if (!node || !IsListNode(node.Key()))
        return true;
    QVector<ListRecord> records;
    for (const PlainRow& row : GridRows())
        records.push_back(RecordFromRow(row));
    QString why;
    if (WriteListBytes(node.Key(), m_listLayout.fileBytes(records), &why))
        return true;
    listNotSaved(node, why, owner);
    return false;
}

// Reopening the node reloads the grid from the file. The selection is then restored and clamped:
// row 7 with 5 reloaded rows selects row 5. A selection below 1, or an empty list, leaves the
// reopened selection alone.
void frmMain::listNotSaved(const cTreeNode& node, const QString& reason, QWidget* owner)
{
    // Nothing more is saved later: a change the file does not hold must not
    // stay on the screen as if it were kept.
    const int current = cGrid1->SelectedRow();
    cTreeView1_NodeClick(node);
    if (current >= 1 && cGrid1->Rows() > 0)
        cGrid1->setSelectedRow(qMin(current, cGrid1->Rows()));
    MsgBox(ListSaveFailedText(node.Text(), node.Key(), reason), MsgButtons::OK, MsgIcon::Information, QString(),
           owner ? owner : this);
}

QString frmMain::GetTotalTime(bool markedOnly) { return TotalTimeText(GridRows(), markedOnly); }

QString frmMain::GetTotalSize(bool markedOnly) { return TotalSizeText(GridRows(), markedOnly); }

void frmMain::DisplayGridInfoStatusBar()
{
    const QVector<PlainRow> rows = GridRows();
    // Count, total size and total seconds all cover every row, not only the marked ones.
    cStatusBar1->setPanelText(QStringLiteral("Items List Properties"),
                              ListStatusText(int(rows.size()), TotalSizeText(rows, false),
                                             TotalSeconds(rows, false)));
}

void frmMain::GetFileInfoToGridInfo()
{
    cGridInfo->Clear();
    if (cGrid1->Rows() == 0)
        return;
    cGridInfo->setRedraw(false);
    // With no row selected every cell reads empty and "Item" shows 0.
    const int r = cGrid1->SelectedRow();
    auto text = [this, r](const char* key) { return cGrid1->Cell(r, cGrid1->ColumnIndex(QLatin1String(key))).Text(); };
    const QString file = text("COL_FILE");

    ItemFileFacts facts;
    if (itemFileFacts()) {
        facts = itemFileFacts()(file);
    } else if (cAudioConverter1->LoadSourceInfo(file) == 0) {
        facts.samplesPerSec = cAudioConverter1->SrcSamplesPerSec();
        facts.channels = cAudioConverter1->SrcChannels();
        const qint64 ms = cAudioConverter1->SrcDuration();
        // Size in bytes times 8, divided by milliseconds, gives kilobits per second. For example,
        // 4,000,000 bytes over 250,000 ms gives 32,000,000 / 250,000 = 128. A zero or negative
        // duration leaves the bitrate at its default.
        if (ms > 0)
            facts.bitrate = int(QFileInfo(file).size() * 8 / ms);
        cAudioConverter1->CloseSourceInfo();
    }

    const QStringList labels{"File Name", "Total Time", "File Size", "Created", "Format",
                             "Samples",   "Bitrate",    "Channels",  "Item"};
    // Any channel count other than 1 shows STEREO, including when no facts were found. The format
    // is the upper-cased extension only when the path contains a dot somewhere.
    const QStringList values{text("Item Name"),
                             text("Time"),
                             text("Size"),
                             text("Created"),
                             file.contains(QLatin1Char('.')) ? GetFileExt(file).toUpper() : QString(),
                             QString::number(facts.samplesPerSec),
                             QString::number(facts.bitrate),
                             facts.channels == 1 ? QStringLiteral("MONO") : QStringLiteral("STEREO"),
                             QString::number(r)};
    // Nine pairs fill rows 1 to 9, with the label in column 1 and the value in column 2.
    for (int i = 0; i < labels.size(); ++i) {
        cGridInfo->SetCell(i + 1, 1, labels[i]);
        cGridInfo->SetCell(i + 1, 2, values[i]);
    }
    cGridInfo->setRedraw(true);
    setMousePointer(vbDefault);
}

void frmMain::cGrid1_DblClick(int row, int)
{
    // A row whose type icon is index 4 cannot be edited; the message text is padded with 36
    // spaces.
    if (cGrid1->Cell(row, cGrid1->ColumnIndex(QStringLiteral("Type"))).IconIndex() == 4) {
        MsgBox(QStringLiteral("Cannot edit a data track.") + QString(36, QLatin1Char(' ')), MsgButtons::OK,
               MsgIcon::Information, QString(), this);
        return;
    }
    if (itemEditor())
        itemEditor()();
}

void frmMain::cGrid1_SelectionChange(int, int) { GetFileInfoToGridInfo(); }

// A double-click on the info grid acts as a double-click on the items grid's selected cell.
void frmMain::cGridInfo_DblClick(int, int) { cGrid1_DblClick(cGrid1->SelectedRow(), cGrid1->SelectedCol()); }

void frmMain::lblListName_Click()
{
    const cTreeNode node = cTreeView1->SelectedNode();
    // Nothing happens when no node is selected or a main node is selected.
    if (!node || IsMainNode(node.Key()))
        return;
    RunMenuCommand(QStringLiteral("Items List Properties"));
}

} // namespace app
