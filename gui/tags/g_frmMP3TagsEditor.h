#pragma once
// The MP3 Tags Editor: shows the ID3v1 tag, the ID3v2 tag or both of one MP3
// file in one set of boxes and writes the edited boxes back. Opened without
// blocking, one instance at a time (ShowMP3TagsEditor).
//
// Apply writes only what differs from the file: an ID3v2 frame whose box
// still shows the tag's value keeps its bytes (encoding, several comments, a
// free-text genre), an emptied box removes its frame, and frames the window
// does not show are never touched.
#include <QString>
#include <memory>

#include "base/tags/cMP3ID3v1.h"
#include "base/tags/cMP3ID3v2.h"
#include "components/platform/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class cTabControl;

class g_frmMP3TagsEditor : public Form {
    Q_OBJECT
public:
    explicit g_frmMP3TagsEditor(QWidget* owner = nullptr);
    // Its tag objects use fs for every file access (tests put faults into it).
    g_frmMP3TagsEditor(QWidget* owner, TagFileSystem& fs);
    ~g_frmMP3TagsEditor() override;

    // Handlers.
    void cmdSelectFile_Click();
    void cboID3_Click();
    void cTabControl1_TabClick(int tab);
    void cmdApply_Click();
    void cmdClose_Click();

    QWidget* picTitle;
    QLabel* lblTitleMain;
    QLabel* lblSourceFIle;
    QPlainTextEdit* sSourceFile;
    QPushButton* cmdSelectFile;
    QLabel* Label1;
    QComboBox* cboID3;
    cTabControl* cTabControl1;
    QWidget* froGeneral;
    QWidget* froAdvanced;
    QWidget* froLyric;
    QLineEdit* txtArtist;
    QLineEdit* txtTitle;
    QLineEdit* txtAlbum;
    QLineEdit* txtYear;
    QLineEdit* txtTrackNum;
    QComboBox* cboGenre;
    QPlainTextEdit* txtDescription;
    QLineEdit* txtOriginalArtist;
    QLineEdit* txtURL;
    QLineEdit* txtEncodedBy;
    QLineEdit* txtCopyright;
    QPlainTextEdit* txtLyric;
    QPushButton* cmdApply;
    QPushButton* cmdClose;

    bool ID3v1Switch() const { return m_v1On; }
    bool ID3v2Switch() const { return m_v2On; }

protected:
    void Form_Load() override;

private:
    // What the ID3v2 tag held for each box when it was read.
    struct ReadV2 {
        QString artist, title, album, year, comment, track, originalArtist, lyrics, copyright, encodedBy, linkTo;
        QString genre;  // the name of its genre code
    };

    void LoadTags(const QString& path);
    void clearBoxes();
    QWidget* makePage(const QString& name);

    TagFileSystem& m_fs;
    std::unique_ptr<cMP3ID3v1> m_v1;
    std::unique_ptr<cMP3ID3v2> m_v2;
    bool m_v1On = false;
    bool m_v2On = false;
    ReadV2 m_readV2;
    QString m_genreShown;  // the genre box's text after the last read
};

// Opens the editor without blocking, or brings the open one to the front;
// the main window leaves always-on-top first. Returns the instance.
g_frmMP3TagsEditor* ShowMP3TagsEditor(QWidget* mainWindow);

} // namespace app
