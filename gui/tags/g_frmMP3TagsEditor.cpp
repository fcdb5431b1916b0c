/*
 * Builds a dialog that reads the ID3v1 and/or ID3v2 tags of one MP3 file into boxes on three pages
 * (General, Advanced, Lyrics) and writes the edited values back. The version box decides which
 * tags are used and which tabs exist, and changing it reloads the shown file. LoadTags fills the
 * boxes from v1 first and then lets each non-empty v2 value replace it, remembering the v2 values
 * read and the genre text shown. cmdApply compares the boxes with those remembered values to
 * decide, frame by frame, whether to keep, set or remove, writes v1 before v2, and takes v1 back
 * when v2 fails. ShowMP3TagsEditor keeps one form across calls and makes a new one once the old
 * one has been unloaded.
 */
#include "gui/tags/g_frmMP3TagsEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "base/settings/TitleColours.h"
#include "base/tags/TagError.h"
#include "base/tags/TagFileIo.h"
#include "base/tags/TagsEditorRules.h"
#include "components/dialogs/CommonDialogs.h"
#include "components/platform/Messages.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/cTabControl.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// Each string is both the caption and the key of its tab; cTabControl1_TabClick compares the
// selected tab's key with these to choose which page to show.
const QString kGeneral = QStringLiteral("General");
const QString kAdvanced = QStringLiteral("Advanced");
const QString kLyrics = QStringLiteral("Lyrics");

// Multi-line boxes show line breaks as "\n"; the tags keep CR LF.
QString boxText(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void setBoxText(QPlainTextEdit* box, const QString& text)
{
    box->setPlainText(NormalisedLines(text));
}

// Labels start at left 120 and sit 30 twips below the row top, so their text lines up with the
// 315-twip box that fieldBox places at left 1560 on the same row; the page owns the label, so
// callers may ignore the returned pointer.
QLabel* fieldLabel(const QString& text, QWidget* page, int top)
{
    auto* label = new QLabel(text, page);
    placeTwips(label, 120, top + 30, 1400, 255);
    return label;
}

QLineEdit* fieldBox(const char* name, QWidget* page, int top)
{
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    placeTwips(box, 1560, top, 4200, 315);
    return box;
}

} // namespace

// Uses the standard tag file system; the second constructor lets a caller give another one, which
// Form_Load passes to both tag objects.
g_frmMP3TagsEditor::g_frmMP3TagsEditor(QWidget* owner)
    : g_frmMP3TagsEditor(owner, TagFileSystem::standard())
{
}

g_frmMP3TagsEditor::g_frmMP3TagsEditor(QWidget* owner, TagFileSystem& fs)
    : Form(owner), m_fs(fs)
{
    setObjectName(QStringLiteral("g_frmMP3TagsEditor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("MP3 Tags Editor"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);

    picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("picTitle"));
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 0, 0, 6315, 375);
    lblTitleMain = new QLabel(QStringLiteral("MP3 Tags Editor"), picTitle);
    lblTitleMain->setObjectName(QStringLiteral("lblTitleMain"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitleMain->setFont(titleFont);
    placeTwips(lblTitleMain, 120, 60, 5000, 255);

    lblSourceFIle = new QLabel(QStringLiteral("Source File:"), this);
    lblSourceFIle->setObjectName(QStringLiteral("lblSourceFIle"));
    placeTwips(lblSourceFIle, 120, 480, 2000, 255);
    sSourceFile = new QPlainTextEdit(this);
    sSourceFile->setObjectName(QStringLiteral("sSourceFile"));
    sSourceFile->setReadOnly(true);
    placeTwips(sSourceFile, 120, 735, 5520, 555);
    cmdSelectFile = new QPushButton(QStringLiteral("..."), this);
    cmdSelectFile->setObjectName(QStringLiteral("cmdSelectFile"));
    placeTwips(cmdSelectFile, 5700, 735, 435, 315);

    Label1 = new QLabel(QStringLiteral("Version:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 120, 1440, 1000, 255);
    cboID3 = new QComboBox(this);
    cboID3->setObjectName(QStringLiteral("cboID3"));
    placeTwips(cboID3, 1080, 1395, 1800, 315);

    cTabControl1 = new cTabControl(this);
    cTabControl1->setObjectName(QStringLiteral("cTabControl1"));
    placeTwips(cTabControl1, 120, 1860, 6015, 5160);

    froGeneral = makePage(QStringLiteral("froGeneral"));
    // Rows are 420 twips apart, so the General boxes start at 180, 600, 1020, 1440, 1860, 2280
    // (Genre) and 2700 (Comment).
    int top = 180;
    const int step = 420;
    fieldLabel(QStringLiteral("Artist"), froGeneral, top);
    txtArtist = fieldBox("txtArtist", froGeneral, top);
    fieldLabel(QStringLiteral("Title"), froGeneral, top += step);
    txtTitle = fieldBox("txtTitle", froGeneral, top);
    fieldLabel(QStringLiteral("Album"), froGeneral, top += step);
    txtAlbum = fieldBox("txtAlbum", froGeneral, top);
    fieldLabel(QStringLiteral("Year"), froGeneral, top += step);
    txtYear = fieldBox("txtYear", froGeneral, top);
    fieldLabel(QStringLiteral("Track Number"), froGeneral, top += step);
    txtTrackNum = fieldBox("txtTrackNum", froGeneral, top);
    fieldLabel(QStringLiteral("Genre"), froGeneral, top += step);
    cboGenre = new QComboBox(froGeneral);
    cboGenre->setObjectName(QStringLiteral("cboGenre"));
    // The genre box is editable so a name outside the list can be typed, but typing never adds
    // list entries; cmdApply settles whatever text is there on a list entry.
    cboGenre->setEditable(true);
    cboGenre->setInsertPolicy(QComboBox::NoInsert);
    placeTwips(cboGenre, 1560, top, 4200, 315);
    fieldLabel(QStringLiteral("Comment"), froGeneral, top += step);
    txtDescription = new QPlainTextEdit(froGeneral);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtDescription, 1560, top, 4200, 1500);

    froAdvanced = makePage(QStringLiteral("froAdvanced"));
    top = 180;
    fieldLabel(QStringLiteral("Original Artist"), froAdvanced, top);
    txtOriginalArtist = fieldBox("txtOriginalArtist", froAdvanced, top);
    fieldLabel(QStringLiteral("URL"), froAdvanced, top += step);
    txtURL = fieldBox("txtURL", froAdvanced, top);
    fieldLabel(QStringLiteral("Encoded By"), froAdvanced, top += step);
    txtEncodedBy = fieldBox("txtEncodedBy", froAdvanced, top);
    fieldLabel(QStringLiteral("Copyright"), froAdvanced, top += step);
    txtCopyright = fieldBox("txtCopyright", froAdvanced, top);

    froLyric = makePage(QStringLiteral("froLyric"));
    fieldLabel(QStringLiteral("Lyrics"), froLyric, 180);
    txtLyric = new QPlainTextEdit(froLyric);
    txtLyric->setObjectName(QStringLiteral("txtLyric"));
    txtLyric->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(txtLyric, 120, 480, 5700, 4000);

    cmdApply = new QPushButton(QStringLiteral("Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    // Apply stays disabled until a file has been chosen through cmdSelectFile_Click.
    cmdApply->setEnabled(false);
    placeTwips(cmdApply, 3480, 7200, 1215, 375);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    placeTwips(cmdClose, 4920, 7200, 1215, 375);

    setFixedSize(TwipsToPixels(6315), TwipsToPixels(7800));

    connect(cmdSelectFile, &QPushButton::clicked, this, &g_frmMP3TagsEditor::cmdSelectFile_Click);
    // Choosing an entry, by the user or from code, runs the version choice.
    connect(cboID3, &QComboBox::currentIndexChanged, this, [this](int) { cboID3_Click(); });
    connect(cTabControl1, &cTabControl::TabClick, this, &g_frmMP3TagsEditor::cTabControl1_TabClick);
    connect(cmdApply, &QPushButton::clicked, this, &g_frmMP3TagsEditor::cmdApply_Click);
    connect(cmdClose, &QPushButton::clicked, this, &g_frmMP3TagsEditor::cmdClose_Click);
}

g_frmMP3TagsEditor::~g_frmMP3TagsEditor() = default;

// Pages are children of the form, not of the tab control, and stay hidden until Form_Load lays
// them over the tab control's client area.
QWidget* g_frmMP3TagsEditor::makePage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    page->hide();
    return page;
}

void g_frmMP3TagsEditor::Form_Load()
{
    SetFormIcon(this, QStringLiteral("text_align_left"), true);
    ApplyTitleStrip(picTitle, lblTitleMain, uint32_t(AppTitleColor()), uint32_t(AppTitleTextColor()));
    ApplySkin({froGeneral, froAdvanced, froLyric});

    // The tag objects must exist before the version box is set below, because LoadTags skips any
    // version whose object is null.
    m_v1 = std::make_unique<cMP3ID3v1>(m_fs);
    m_v2 = std::make_unique<cMP3ID3v2>(m_fs);
    {
        // With signals blocked, filling the box and the -1 index run nothing; the later change
        // from -1 to 2 then fires the version choice exactly once, with both versions on. No file
        // is shown yet, so nothing is loaded.
        const QSignalBlocker quiet(cboID3);
        cboID3->clear();
        cboID3->addItems({QStringLiteral("ID3 v1"), QStringLiteral("ID3 v2"), QStringLiteral("ID3 v1+v2")});
        cboID3->setCurrentIndex(-1);
    }
    cboID3->setCurrentIndex(2);

    cboGenre->clear();
    for (const GenreEntry& entry : TagsEditorGenreEntries())
        cboGenre->addItem(entry.text, int(entry.code));
    cboGenre->setCurrentIndex(0);

    for (QWidget* page : {froGeneral, froAdvanced, froLyric}) {
        // Each page starts 50 twips left of the client area and is 50 twips wider, and raise()
        // puts it above the tab control so it covers that area.
        placeTwips(page, cTabControl1->ClientLeft() - 50, cTabControl1->ClientTop(),
                   cTabControl1->ClientWidth() + 50, cTabControl1->ClientHeight());
        page->raise();
    }
    froAdvanced->hide();
    froLyric->hide();
    froGeneral->show();
}

void g_frmMP3TagsEditor::cboID3_Click()
{
    // Index 0 turns on v1 only, 1 v2 only, 2 both; any other index, such as -1, leaves both off.
    m_v1On = m_v2On = false;
    cTabControl1->ClearTabs();
    const int choice = cboID3->currentIndex();
    if (choice == 0 || choice == 2)
        m_v1On = true;
    if (choice == 1 || choice == 2)
        m_v2On = true;
    // General is always present; Advanced and Lyrics hold fields that only ID3v2 carries, so they
    // appear only when v2 is on.
    cTabControl1->AddTab(kGeneral, -1, -1, kGeneral);
    if (m_v2On) {
        cTabControl1->AddTab(kAdvanced, -1, -1, kAdvanced);
        cTabControl1->AddTab(kLyrics, -1, -1, kLyrics);
    }
    // Calling the tab handler directly shows the page for whichever tab the rebuilt control
    // reports as selected.
    cTabControl1_TabClick(cTabControl1->SelectedTab());
    // Reloading makes the boxes show only what the versions now chosen hold.
    if (!sSourceFile->toPlainText().isEmpty())
        LoadTags(sSourceFile->toPlainText());
}

void g_frmMP3TagsEditor::cTabControl1_TabClick(int)
{
    froGeneral->hide();
    froAdvanced->hide();
    froLyric->hide();
    // A key matching none of the three, for example when no tab is selected, leaves every page
    // hidden.
    const QString key = cTabControl1->TabKey(cTabControl1->SelectedTab());
    if (key == kGeneral)
        froGeneral->show();
    else if (key == kAdvanced)
        froAdvanced->show();
    else if (key == kLyrics)
        froLyric->show();
}

void g_frmMP3TagsEditor::cmdSelectFile_Click()
{
    // Description and pattern are separated by a NUL character.
    FileDialogSettings.Filter = QStringLiteral("MP3 Audio Files (*.mp3)") + QChar(0) + QStringLiteral("*.mp3");
    FileDialogSettings.Title = QStringLiteral("Open MP3 audio file");
    const SelectedFiles chosen = ShowOpen(this, true);
    if (chosen.Cancelled)
        return;
    // Several chosen files leave no single path: the shown file stays.
    if (chosen.Count <= 1 && !chosen.file(0).isEmpty())
        sSourceFile->setPlainText(chosen.file(0));
    // Apply is enabled and the shown path reloaded even when several files were chosen and the
    // path stayed the same.
    cmdApply->setEnabled(true);
    LoadTags(sSourceFile->toPlainText());
}

void g_frmMP3TagsEditor::clearBoxes()
{
    for (QLineEdit* box : {txtArtist, txtTitle, txtAlbum, txtYear, txtTrackNum, txtOriginalArtist, txtURL,
                           txtEncodedBy, txtCopyright})
        box->clear();
    txtDescription->clear();
    txtLyric->clear();
    // Index 0 is selected first, then its edit text is cleared, so the box shows nothing.
    cboGenre->setCurrentIndex(0);
    cboGenre->setEditText(QString());
}

void g_frmMP3TagsEditor::LoadTags(const QString& path)
{
    clearBoxes();
    // Resetting the remembered v2 values means a v2 tag that is off or unreadable is compared
    // against empty values on Apply.
    m_readV2 = ReadV2{};
    if (m_v1On && m_v1) {
        try {
            m_v1->setMP3File(path);
            txtArtist->setText(m_v1->Artist());
            txtTitle->setText(m_v1->Title());
            txtAlbum->setText(m_v1->Album());
            // An empty genre name from v1 falls back to list entry 0.
            const QString genre = cMP3ID3v1::GenreName(m_v1->Genre());
            if (!genre.isEmpty())
                cboGenre->setEditText(genre);
            else
                cboGenre->setCurrentIndex(0);
            txtYear->setText(m_v1->Year());
            setBoxText(txtDescription, m_v1->Comment());
        } catch (const TagError&) {
            // an unreadable file leaves the boxes as the steps before left them
        }
    }
    if (m_v2On && m_v2) {
        try {
            m_v2->setMP3File(path);
            ReadV2& r = m_readV2;
            r.artist = m_v2->Artist();
            r.title = m_v2->Title();
            r.album = m_v2->Album();
            r.genre = cMP3ID3v2::GenreName(m_v2->Genre());
            r.year = m_v2->Year();
            r.comment = m_v2->Comment();
            r.track = m_v2->Track();
            r.originalArtist = m_v2->OriginalArtist();
            r.lyrics = m_v2->Lyrics();
            r.copyright = m_v2->Copyright();
            r.encodedBy = m_v2->EncodedBy();
            r.linkTo = m_v2->LinkTo();
            // Only non-empty v2 values replace what v1 put in a box; for example, v1 artist "A"
            // with an empty v2 artist leaves "A" shown.
            auto put = [](QLineEdit* box, const QString& value) {
                if (!value.isEmpty())
                    box->setText(value);
            };
            put(txtArtist, r.artist);
            put(txtTitle, r.title);
            put(txtAlbum, r.album);
            if (!r.genre.isEmpty())
                cboGenre->setEditText(r.genre);
            put(txtYear, r.year);
            if (!r.comment.isEmpty())
                setBoxText(txtDescription, r.comment);
            put(txtTrackNum, r.track);
            put(txtOriginalArtist, r.originalArtist);
            if (!r.lyrics.isEmpty())
                setBoxText(txtLyric, r.lyrics);
            put(txtCopyright, r.copyright);
            put(txtEncodedBy, r.encodedBy);
            put(txtURL, r.linkTo);
        } catch (const TagError&) {
            // A failed v2 read forgets any v2 values already read; boxes keep whatever v1 and any
            // earlier put calls gave them.
            m_readV2 = ReadV2{};
        }
    }
    // Remembering the genre text lets cmdApply tell whether the user changed it.
    m_genreShown = cboGenre->currentText();
}

void g_frmMP3TagsEditor::cmdApply_Click()
{
    const QVector<GenreEntry>& genres = TagsEditorGenreEntries();
    // The genre settles on an entry only when the user changed the box; an
    // untouched box keeps each tag's own genre.
    const bool genreTouched = cboGenre->currentText() != m_genreShown;
    // The settled entry is worked out even when the box is untouched, because each tag's genre is
    // still rewritten when its own name differs from the shown text.
    int genreEntry = SettleGenre(cboGenre->currentText());
    if (genreTouched) {
        cboGenre->setCurrentIndex(genreEntry);
        cboGenre->setEditText(genres[genreEntry].text);
        m_genreShown = cboGenre->currentText();
    }
    // A save is all or nothing: when the ID3v2 tag cannot be written, the
    // ID3v1 tag written before it is put back as it was; when that fails too,
    // the message says so.
    bool v1Written = false;
    try {
        if (m_v1On) {
            m_v1->setArtist(txtArtist->text());
            m_v1->setTitle(txtTitle->text());
            m_v1->setAlbum(txtAlbum->text());
            m_v1->setYear(txtYear->text());
            m_v1->setComment(boxText(txtDescription));
            // v1 gets a new genre code when the user changed the box or when v1's own genre name
            // differs from the box text.
            if (genreTouched || cMP3ID3v1::GenreName(m_v1->Genre()) != cboGenre->currentText())
                m_v1->setGenre(genres[genreEntry].code);
            m_v1->Update();
            v1Written = true;
        }
        if (m_v2On) {
            const ReadV2& r = m_readV2;
            // ID3v2FieldWrite weighs the box text against the value read and yields Keep, Set or
            // Remove; Set calls the given member setter on the v2 object, and Remove deletes the
            // frame only when it holds at least one tag.
            auto field = [this](const QString& box, const QString& read, const char* frame, auto setter) {
                switch (ID3v2FieldWrite(box, read)) {
                case FieldWrite::Keep:
                    break;
                case FieldWrite::Set:
                    (m_v2.get()->*setter)(box);
                    break;
                case FieldWrite::Remove:
                    if (m_v2->TagsInFrame(QString::fromLatin1(frame)) > 0)
                        m_v2->RemoveFrame(QString::fromLatin1(frame));
                    break;
                }
            };
            field(txtArtist->text(), r.artist, "TPE1", &cMP3ID3v2::setArtist);
            field(txtTitle->text(), r.title, "TIT2", &cMP3ID3v2::setTitle);
            field(txtAlbum->text(), r.album, "TALB", &cMP3ID3v2::setAlbum);
            field(txtYear->text(), r.year, "TYER", &cMP3ID3v2::setYear);
            field(boxText(txtDescription), r.comment, "COMM", &cMP3ID3v2::setComment);
            if (genreTouched || cboGenre->currentText() != r.genre) {
                const GenreEntry& chosen = genres[genreEntry];
                // A list entry with code 255 and empty text means no genre, so the TCON frame is
                // removed instead of written.
                if (chosen.code == 255 && chosen.text.isEmpty()) {
                    if (m_v2->TagsInFrame(QStringLiteral("TCON")) > 0)
                        m_v2->RemoveFrame(QStringLiteral("TCON"));
                } else {
                    m_v2->setGenre(chosen.code);
                    // The typed box text goes with the code, so a name not in the list is still
                    // stored.
                    m_v2->setOtherGenreName(cboGenre->currentText());
                }
            }
            field(txtTrackNum->text(), r.track, "TRCK", &cMP3ID3v2::setTrack);
            field(txtOriginalArtist->text(), r.originalArtist, "TOPE", &cMP3ID3v2::setOriginalArtist);
            field(txtCopyright->text(), r.copyright, "TCOP", &cMP3ID3v2::setCopyright);
            field(txtEncodedBy->text(), r.encodedBy, "TENC", &cMP3ID3v2::setEncodedBy);
            field(txtURL->text(), r.linkTo, "WXXX", &cMP3ID3v2::setLinkTo);
            field(boxText(txtLyric), r.lyrics, "USLT", &cMP3ID3v2::setLyrics);
            m_v2->Update();
            // What the file holds now is what the boxes show.
            m_readV2 = ReadV2{txtArtist->text(),         txtTitle->text(),  txtAlbum->text(),
                              txtYear->text(),           boxText(txtDescription), txtTrackNum->text(),
                              txtOriginalArtist->text(), boxText(txtLyric), txtCopyright->text(),
                              txtEncodedBy->text(),      txtURL->text(),    cboGenre->currentText()};
        }
    } catch (const TagError& error) {
        QString text = error.displayText();
        // v1 is taken back only when it was written; a failure inside the v1 step itself leaves
        // v1Written false and nothing to undo.
        if (v1Written) {
            try {
                m_v1->UndoUpdate();
            } catch (const TagError& undo) {
                text += QStringLiteral("\n\nThe new ID3v1 tag had been written already and could not be taken back: ")
                        + undo.displayText();
            }
        }
        MsgBox(text, MsgButtons::OK, MsgIcon::Information, QString(), this);
        return;
    }
    MsgBox(QStringLiteral("Done."), MsgButtons::OK, MsgIcon::Information, QString(), this);
}

void g_frmMP3TagsEditor::cmdClose_Click()
{
    Unload();
}

g_frmMP3TagsEditor* ShowMP3TagsEditor(QWidget* mainWindow)
{
    // QPointer becomes null when the form is destroyed, so the static pointer never refers to a
    // deleted form; one editor is shared by every call.
    static QPointer<g_frmMP3TagsEditor> instance;
    // The main window's topmost state is cleared so the editor can come in front of it.
    if (mainWindow)
        MakeTopMost(mainWindow->window(), false);
    // A form that still exists but has been unloaded is scheduled for deletion and replaced by a
    // fresh one.
    if (!instance || !instance->IsLoaded()) {
        if (instance)
            instance->deleteLater();
        instance = new g_frmMP3TagsEditor(mainWindow);
        // The new form deletes itself when unloaded, which the QPointer above then sees as null.
        instance->setDeleteOnUnload(true);
    }
    instance->Show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

} // namespace app
