// Pictures of the item-properties window (each tab) and of the
// list-properties window: each must draw real content. With
// TREVANTO_SCREENSHOT_DIR set they are also saved there for the
// documentation (run under a real display for faithful fonts: xvfb-run with
// QT_QPA_PLATFORM=xcb).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <memory>

#include "support/Screenshots.h"
#include "components/winctl/cTabControl.h"
#include "gui/lists/g_frmItem.h"
#include "PropsFixture.h"

using namespace app;
using namespace propstest;

namespace {

// Before each test the window colours are stored in the General settings. The title-strip check
// below expects exactly this stored colour.
class PropertiesScreenshotTest : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        settingstest::store(QStringLiteral("General"), QStringLiteral("picColor"), QStringLiteral("8421376"));      // teal
        settingstest::store(QStringLiteral("General"), QStringLiteral("picTextColor"), QStringLiteral("16777215")); // white
    }
};

using testsupport::distinctColours;
void settle() { testsupport::settlePaints(); }
void keep(const QImage& image, const QString& name) { testsupport::keepScreenshot(image, name); }

// Row 2 holds the stereo song with a 12 s start, a 60 s length and seven tags, so the Information,
// Range and Tags tabs each show filled fields.
TEST_F(PropertiesScreenshotTest, ItemPropertiesTabs)
{
    const QString song = wav("Morning Song.wav", 95, 2);
    QStringList tags{"Sunrise", "The Early Birds", "Recorded at home", "Folk", "2024", "Morning Song", "[TRACK_NUM]"};
    auto& w = loadList(record(wav("Intro.wav", 3)) + record(song, "12", "60", tags) + record(wav("Outro.wav", 4)));
    w.cGrid1->setSelectedRow(2);
    auto f = std::make_unique<g_frmItem>(&w);
    f->Load();
    f->show();
    const struct {
        const char* key;
        int tab;
        const char* file;
    } tabs[] = {{"Item Information", 1, "item-properties-info.png"},
                {"Range", 2, "item-properties-range.png"},
                {"ID3 Tags", 3, "item-properties-tags.png"}};
    for (const auto& t : tabs) {
        // The tab is selected and its click handler is then run by hand, so the shown page matches
        // the tab before the grab.
        f->cTabControl1->SelectTab(t.key);
        f->cTabControl1_TabClick(t.tab);
        settle();
        const QImage picture = f->grab().toImage();
        // More than 20 colours rules out a blank or flat grab.
        EXPECT_GT(distinctColours(picture), 20) << t.file;
        // The sampled point lies 3 px in from the right edge of the title strip and 2 px down,
        // mapped into the window's coordinates.
        const QPoint strip = f->picTitle->mapTo(f.get(), QPoint(f->picTitle->width() - 3, 2));
        EXPECT_EQ(picture.pixelColor(strip), QColor(0, 128, 128)) << "the title strip in the application colour";
        keep(picture, t.file);
    }
    f->Unload();
}

// After loading, the selected node is expected to be the list just written. The properties window
// opens on it.
TEST_F(PropertiesScreenshotTest, ListProperties)
{
    writeList("Road Trip", record(wav("a.wav", 2)) + record(wav("b.wav", 3)));
    auto& w = loadMain();
    const cTreeNode node = w.cTreeView1->SelectedNode();
    ASSERT_TRUE(node);
    w.ShowListProperties(node);
    auto& p = g_frmDirProperties();
    ASSERT_TRUE(p.isVisible());
    settle();
    const QImage picture = p.grab().toImage();
    EXPECT_GT(distinctColours(picture), 20);
    // Every control of the page shows inside the tab's frame.
    const QRect page = p.TabGeneral->geometry();
    // Each control's geometry is relative to the page, so it is compared with a rectangle at the
    // origin of the page's size.
    for (QWidget* control : std::initializer_list<QWidget*>{p.txtFolderName, p.lblContain, p.lblPath, p.txtPath})
        EXPECT_TRUE(QRect(QPoint(0, 0), page.size()).contains(control->geometry())) << control->metaObject()->className();
    EXPECT_TRUE(p.cTabControl1->geometry().contains(page));
    // The OK button must sit at or below the tab control's bottom edge, so the two do not overlap.
    EXPECT_GE(p.cmdOk->y(), p.cTabControl1->geometry().bottom());
    keep(picture, "list-properties.png");
    p.cmdCancel_Click();
}

} // namespace
