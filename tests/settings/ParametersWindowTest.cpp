// The placeholder help window.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "WindowFixture.h"
#include "gui/settings/g_frmProgParameters.h"

using namespace app;
using namespace settingstest;

namespace {

using ParametersWindowTest = WindowTest;

// The placeholders of a frame, top to bottom.
QStringList placeholders(const QGroupBox* frame)
{
    QList<QLineEdit*> boxes = frame->findChildren<QLineEdit*>();
    // Gathers every line edit under the frame (findChildren searches nested children too) and
    // orders them by their y position, so the list reads as the window shows it from top to
    // bottom; std::sort is not stable, so two boxes at the same height come back in no fixed
    // order.
    std::sort(boxes.begin(), boxes.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
    QStringList out;
    for (QLineEdit* b : boxes)
        out << b->text();
    return out;
}

// The rows of a frame, top to bottom, as "placeholder - description".
QStringList rows(const QGroupBox* frame)
{
    // Each row is built from one read-only box plus the labels beside it, ordered the same way as
    // in placeholders() so that both helpers line up with the expected lists.
    QList<QLineEdit*> boxes = frame->findChildren<QLineEdit*>();
    std::sort(boxes.begin(), boxes.end(), [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
    QStringList out;
    for (const QLineEdit* b : boxes) {
        // The labels of the row, left to right.
        QList<QLabel*> labels;
        // A label belongs to the box when its top lies within 8 pixels of the box's top and it
        // starts to the right of the box; a box at y=40 takes a label at y=46 but not one at y=48.
        for (QLabel* l : frame->findChildren<QLabel*>())
            if (qAbs(l->y() - b->y()) < 8 && l->x() > b->x())
                labels << l;
        // Sorting by x puts the labels in reading order, so a box "[DATE]" with labels "-" and
        // "The creation date of the file." joins to "[DATE] - The creation date of the file.".
        std::sort(labels.begin(), labels.end(), [](QLabel* x, QLabel* y) { return x->x() < y->x(); });
        QStringList row{b->text()};
        for (const QLabel* l : labels)
            row << l->text();
        out << row.join(QLatin1Char(' '));
    }
    return out;
}

// Load() alone builds all three frames without showing the form, so every row can be read even
// though each frame stays hidden.
TEST_F(ParametersWindowTest, EveryPlaceholderStandsBesideItsDescription)
{
    g_frmProgParameters help;
    help.Load();
    EXPECT_EQ(rows(help.fraAppNotic), (QStringList{
                                          "[PROG_NAME] - The program name.",
                                          "[PROG_VERSION] - The version.",
                                          "[FILE_RECORDED] - The created file path and name.",
                                          "[FILE_SIZE] - The created file size.",
                                          "[FILE_TIME_LENGTH] - The created file time length.",
                                          "[FILE_CREATED] - The date and time of the file.",
                                      }));
    EXPECT_EQ(rows(help.fraID3Tags), (QStringList{
                                         "[PROG_NAME] - The program name.",
                                         "[PROG_VERSION] - The version.",
                                         "[DATE] - The creation date of the file.",
                                         "[TIME] - The creation time of the file.",
                                         "[TRACK_NUM] - The item number.",
                                         "[YEAR] - The creation year of the file.",
                                         "[SOURCE_NAME] - The source file name.",
                                         "[ITEM_NAME] - The item name from the Items List.",
                                         "[RANGE] - The processed range.",
                                     }));
    EXPECT_EQ(rows(help.fraExt), (QStringList{
                                     "[file_name] - The file name.",
                                     "[date] - The current date.",
                                     "[time] - The current time.",
                                     "[123] - The track number.",
                                     "[source_extension] - The extension of the source file.",
                                     "[dest_extension] - The extension of the destination file.",
                                     "[item_name] - The item name from the Items List.",
                                 }));
    // The combo's index picks the frame: the next test shows that index 1 leaves only fraID3Tags
    // visible and index 2 only fraExt, so the order of these three entries matters.
    EXPECT_EQ(help.cboSections->count(), 3);
    EXPECT_EQ(help.cboSections->itemText(0), QStringLiteral("Execute external application"));
    EXPECT_EQ(help.cboSections->itemText(1), QStringLiteral("ID3 Audio Tags"));
    EXPECT_EQ(help.cboSections->itemText(2), QStringLiteral("File Name Format"));
    EXPECT_EQ(help.lblTitle->text(), QStringLiteral("Parameters"));
    EXPECT_EQ(help.cmdOk->text(), QStringLiteral("OK"));
}

TEST_F(ParametersWindowTest, ASectionShowsOnlyItsListAndTheComboSwitchesIt)
{
    // A QPointer clears itself when the form is deleted, so the test can watch for deletion
    // without keeping a dangling pointer.
    QPointer<g_frmProgParameters> seen;
    // The queued callback runs once the modal form is open, and it must end the form itself by
    // clicking OK, or ShowSection would not return.
    Form::queueModalAction([&](Form& f) {
        auto& help = static_cast<g_frmProgParameters&>(f);
        seen = &help;
        EXPECT_EQ(help.Caption(), QStringLiteral("Parameters"));
        EXPECT_TRUE(help.fraAppNotic->isHidden());
        EXPECT_FALSE(help.fraID3Tags->isHidden());
        EXPECT_TRUE(help.fraExt->isHidden());
        // Changing the combo's index alone swaps the visible frame; no other call is needed.
        help.cboSections->setCurrentIndex(2);
        EXPECT_TRUE(help.fraID3Tags->isHidden());
        EXPECT_FALSE(help.fraExt->isHidden());
        EXPECT_EQ(placeholders(help.fraExt),
                  (QStringList{"[file_name]", "[date]", "[time]", "[123]", "[source_extension]", "[dest_extension]",
                               "[item_name]"}));
        help.cmdOk->click();
    });
    // ShowSection blocks in the modal loop until the queued action clicks OK; section 1 is why
    // fraID3Tags was the frame seen first.
    g_frmProgParameters::ShowSection(1, nullptr);
    ASSERT_TRUE(seen);  // deleted later, once events run
    // Once the call returns, the form is no longer loaded but still exists; it is deleted only
    // when the event loop runs, which is what the 60-second wait below covers.
    EXPECT_FALSE(seen->IsLoaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.isNull(); }, 60000));
}

TEST_F(ParametersWindowTest, ThePlaceholderListsAndTheirBoxes)
{
    g_frmProgParameters help;
    help.Load();
    // Load() leaves the combo without a selection and every frame hidden; choosing the section is
    // left to ShowSection.
    EXPECT_EQ(help.cboSections->currentIndex(), -1);  // the caller selects
    for (QGroupBox* frame : {help.fraAppNotic, help.fraID3Tags, help.fraExt})
        EXPECT_TRUE(frame->isHidden());
    const QStringList app = placeholders(help.fraAppNotic);
    EXPECT_EQ(app, (QStringList{"[PROG_NAME]", "[PROG_VERSION]", "[FILE_RECORDED]", "[FILE_SIZE]",
                                "[FILE_TIME_LENGTH]", "[FILE_CREATED]"}));
    EXPECT_EQ(QSet<QString>(app.begin(), app.end()).size(), 6);
    EXPECT_EQ(placeholders(help.fraID3Tags),
              (QStringList{"[PROG_NAME]", "[PROG_VERSION]", "[DATE]", "[TIME]", "[TRACK_NUM]", "[YEAR]",
                           "[SOURCE_NAME]", "[ITEM_NAME]", "[RANGE]"}));
    // txtParameter holds the boxes of all three frames in frame order, 6 application, then 9 tag,
    // then 7 file name, so index 2 is the third application box.
    EXPECT_EQ(help.txtParameter.size(), 6 + 9 + 7);
    // The boxes can be selected and copied, not edited.
    QLineEdit* third = help.txtParameter[2];
    EXPECT_TRUE(third->isReadOnly());
    third->selectAll();
    EXPECT_EQ(third->selectedText(), QStringLiteral("[FILE_RECORDED]"));
    // Typing into the read-only box has to leave its text unchanged.
    QTest::keyClicks(third, QStringLiteral("x"));
    EXPECT_EQ(third->text(), QStringLiteral("[FILE_RECORDED]"));
    // The description stands beside its placeholder.
    bool described = false;
    // This check uses a 6-pixel tolerance, tighter than the 8 pixels used in rows().
    for (QLabel* l : help.fraAppNotic->findChildren<QLabel*>())
        described |= l->text() == QLatin1String("The created file path and name.") && qAbs(l->y() - third->y()) < 6;
    EXPECT_TRUE(described);
    // Frames stand below the section list.
    EXPECT_GE(help.fraExt->y(), help.cboSections->y() + help.cboSections->height());
}

TEST_F(ParametersWindowTest, TheCloseBoxEndsItToo)
{
    QPointer<g_frmProgParameters> seen;
    Form::queueModalAction([&](Form& f) {
        seen = static_cast<g_frmProgParameters*>(&f);
        // Closing the window instead of clicking OK also has to end the modal call and lead to the
        // form's deletion.
        f.close();
    });
    g_frmProgParameters::ShowSection(0, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.isNull(); }, 60000));
}

} // namespace
