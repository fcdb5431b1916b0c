// Pictures of the Audio Analyser (a file open, a span selected) and of Text
// To Speech (a word highlighted): each window draws its controls in the
// program's colours. With TREVANTO_SCREENSHOT_DIR set the pictures are also
// saved there for the documentation (run under xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "StudioFixture.h"
#include "base/settings/ProgramOptions.h"
#include "components/editor/cAudioEditor.h"
#include "gui/studio/g_frmAudioEditor.h"
#include "gui/studio/g_frmWaveTTS.h"
#include "support/AudioFixtures.h"

using namespace app;
using studiotest::waitFor;

namespace {

class StudioScreenshot : public studiotest::StudioTest {
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        loadMain();
        g_lAppColor = 8421376;      // teal
        g_lAppTextColor = 16777215; // white
    }
    void shoot(Form& w, QWidget* picTitle, const QString& file)
    {
        w.Show();
        QCoreApplication::processEvents();
        const QPixmap picture = w.grab();
        ASSERT_FALSE(picture.isNull());
        const QImage image = picture.toImage();
        const QPoint corner = picTitle->mapTo(&w, QPoint(picTitle->width() - 3, 2)) * picture.devicePixelRatio();
        EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
        const QString out = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            EXPECT_TRUE(picture.save(out + "/" + file, "PNG"));
        }
    }
};

void drag(QWidget& w, int fromX, int toX)
{
    auto send = [&](QEvent::Type type, int x, Qt::MouseButton b, Qt::MouseButtons bs) {
        const QPointF local(x, w.height() / 2);
        QMouseEvent e(type, local, w.mapToGlobal(local), b, bs, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    };
    send(QEvent::MouseButtonPress, fromX, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, toX, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, toX, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST_F(StudioScreenshot, AudioAnalyser)
{
    fixtures::WavSpec spec;
    spec.seconds = 6;
    spec.frequency = 3;   // a slow swell that shows as a wave
    spec.amplitude = 0.8;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("Morning Walk.wav"), spec);
    class g_frmAudioEditor& w = g_frmAudioEditor(&frmMain());
    w.Load();
    w.txtWavFile->setText(wav);
    w.setCaption(QStringLiteral("Morning Walk.wav"));
    w.cAudioEditor1->OpenFile(wav);
    ASSERT_TRUE(waitFor([&] { return !w.lblLength->text().isEmpty(); }));
    drag(*w.cAudioEditor1, w.cAudioEditor1->width() / 6, w.cAudioEditor1->width() * 7 / 12);
    EXPECT_NE(w.lblSelectedTime->text(), w.lblTimeEnd->text());
    shoot(w, w.picTitle, QStringLiteral("audio-analyser.png"));
    w.Unload();
    delete &w;
}

TEST_F(StudioScreenshot, TextToSpeech)
{
    g_frmWaveTTS w(&frmMain());
    w.Load();
    w.cWaveTTS1_WordPosition(5, 6); // "sample" as it is spoken
    EXPECT_EQ(w.txtSpeak->textCursor().selectedText(), "sample");
    shoot(w, w.picTitle, QStringLiteral("text-to-speech.png"));
    w.Unload();
}
