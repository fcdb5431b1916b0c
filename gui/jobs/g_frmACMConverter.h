#pragma once
// The ACM Converter: converts the job rows into compressed WAV files with a
// codec and format picked from two lists that its converter control fills by
// enumeration. It is a member of the job-window family and states only what
// differs from the Audio Converter: its size and texts, the codec lists in
// place of the target-format list, the format code 2 with the picked codec,
// "wav" names, no tags, and a run that keeps the application title in the
// caption.
//
// The codec list can be narrowed to the codecs that suit one source file:
// cboBestAccordItem holds "All ACM Codecs" and the source files of the list
// (the launch fills it, WriteACMConverterLaunch below).
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

class QFrame;

namespace app {

class g_frmACMConverter : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmACMConverter(QWidget* owner = nullptr);

    // What the ACM Converter states about itself.
    static JobWindowSpec acmConverterSpec();

    // The entry of cboBestAccordItem that lists every codec.
    static QString allCodecsEntry() { return QStringLiteral("All ACM Codecs"); }

    // Entries of the two sorted lists go in at their sorted place (case does
    // not count; an entry equal to one already there goes after it).
    static void AddSorted(QComboBox* box, const QString& text);

    // Selecting an entry from code runs the list's Click handler, as the
    // user's choice does; a text that matches no entry selects nothing and
    // runs nothing. Returns whether it matched.
    bool SelectBestAccordItem(const QString& text);

    int SetDestination() override;

    // Handlers of the window's own controls and of the enumeration events.
    void cboBestAccordItem_Click();
    void cboTags_Click();
    void cAudioConverter1_ACMTagFound(const QString& tagName);
    void cAudioConverter1_ACMFormatFound(const QString& formatName);

    QLabel* lblBestAccord;
    QComboBox* cboBestAccordItem;
    QLabel* lblTag;
    QComboBox* cboTags;
    QLabel* lblFormat;
    QComboBox* cboFormats;
    QFrame* linSeparatorGrey;
    QFrame* linSeparatorWhite;

protected:
    void loadExtras() override;

private:
    void layOutFrame();
    void layOutSettingsPage();
    // Refills the codec list for a source format and selects "PCM" with its
    // first format.
    void listCodecs(qint32 flags);
};

// The ACM Converter's launch writes, in their order, into a loaded window:
// the launch header ("N items to convert."); the marked rows into the job
// grid; then "All ACM Codecs" and the source file of every row of the items
// grid, marked or not, into cboBestAccordItem, and the selection of the
// selected row's file there (which refills the codec lists for that file; no
// match keeps the list's selection).
void WriteACMConverterLaunch(g_frmACMConverter& window, IJobSource& main);


} // namespace app
