// The skin of the settings windows: the back picture goes on the windows and
// their panels, the back colour also on the check boxes, options and frames,
// which never take the picture.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>

#include "WindowFixture.h"
#include "gui/settings/g_frmProgParameters.h"

using namespace app;
using namespace settingstest;

namespace {

// Sets the skin's picture and colour in SetUp so that they are already in place when a test calls
// startUp.
class SkinLookTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The picture file goes in View under the program folder, while the global below holds
        // only its file name.
        const QString view = ProgramFolder() + QStringLiteral("/View");
        ASSERT_TRUE(QDir().mkpath(view));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(200, 10, 10));
        ASSERT_TRUE(picture.save(view + QStringLiteral("/back.png")));
        g_sSkinBackPicture = QStringLiteral("back.png");
        // 12632256 is 192*65536 + 192*256 + 192, the colour (192, 192, 192) that expectColourOnly
        // checks for.
        g_sAppBackColor = QStringLiteral("12632256");  // silver
    }

    static bool hasPicture(const QWidget* w)
    {
        // A picture brush has the TexturePattern style, while a plain colour does not, which is
        // how pictures are told apart from colours.
        return w->palette().brush(QPalette::Window).style() == Qt::TexturePattern;
    }

    // The skin's colour without its picture.
    static void expectColourOnly(const QWidget* w, const char* what)
    {
        EXPECT_FALSE(hasPicture(w)) << what;
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(192, 192, 192)) << what;
    }
};

TEST_F(SkinLookTest, PicturesOnWindowsAndPanelsColoursOnBoxesAndFrames)
{
    startUp();
    auto& options = frmOptions();
    for (const QWidget* w : {static_cast<QWidget*>(&options), options.froGeneral, options.froEvents, options.froView,
                             options.froTags, options.froAdvanced})
        EXPECT_TRUE(hasPicture(w)) << w->objectName().toStdString();
    const QList<QCheckBox*> boxes = options.findChildren<QCheckBox*>();
    // At least 20 check boxes are required, so an empty or much shorter list cannot pass the loop
    // below without checking anything.
    ASSERT_GE(boxes.size(), 20);
    for (const QCheckBox* b : boxes)
        expectColourOnly(b, qPrintable(b->text()));

    auto& formats = g_frmAudioProp();
    for (const QWidget* w : {static_cast<QWidget*>(&formats), formats.froToWAV, formats.froToACM, formats.froToMP3,
                             formats.froToWMA, formats.froToOGG, formats.froToAPE, formats.picMP3Advanced})
        EXPECT_TRUE(hasPicture(w)) << w->objectName().toStdString();
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             formats.chkMP3ErrorProtect, formats.chkMP3Original, formats.chkMP3Copyright, formats.chkMP3StrictISO,
             formats.chkMP3VBR, formats.chkMP3VBRTag, formats.chkMP3VBRForceMinBitrate, formats.chkMP3ABR,
             formats.ptnQualityOGG, formats.optOggBit, formats.chkBestAccordToSource})
        expectColourOnly(w, "format window box");

    // This window is built and loaded here, after the skin globals are set.
    g_frmProgParameters help;
    help.Load();
    EXPECT_TRUE(hasPicture(&help));
    // Its frames must have the silver colour but not the picture.
    for (const QGroupBox* frame : {help.fraAppNotic, help.fraID3Tags, help.fraExt})
        expectColourOnly(frame, "parameters frame");
}

} // namespace
