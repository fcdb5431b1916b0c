// A picture of the Audio Recorder after a short recording: the window must
// draw its own controls in the program's colours.
// With TREVANTO_SCREENSHOT_DIR set the picture is also saved there for the
// documentation (run under xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <gtest/gtest.h>

#include "base/settings/ProgramOptions.h"
#include "components/platform/Timer.h"
#include "components/winctl/cProgressBar.h"
#include "gui/studio/g_frmMicRecorder.h"
#include "support/TestEnv.h"
#include "support/WaveTestSupport.h"

using namespace app;
using namespace wavetest;

TEST(MicRecorderScreenshot, AfterARecording)
{
    // The manual timer mode lets the test drive the recording clock by calling fire.
    cTimer::setManualMode(true);
    const QString dir = testenv::freshDir(QStringLiteral("shot"));
    QByteArray signal;
    // Four seconds of 16-bit stereo. Each channel is a square wave whose sign flips every 50
    // frames, the right channel twice as loud. Its peak of 18000 stays within 16-bit range.
    for (int i = 0; i < 44100 * 4; ++i)
        for (int c = 0; c < 2; ++c)
            putSample(signal, 16, int(9000 * ((i / 50) % 2 ? 1 : -1) * (1 + c)));
    ASSERT_TRUE(writeFile(dir + "/mic.raw", signal));
    // SDL's disk driver reads the microphone input from this file. The delay setting is there to
    // slow delivery.
    EnvGuard in("SDL_DISKAUDIOFILEIN", QFile::encodeName(dir + "/mic.raw"));
    EnvGuard slow("SDL_DISKAUDIODELAY", "1");
    // The colour globals are saved here and put back after the picture.
    const int32_t appColor = g_lAppColor;
    const int32_t textColor = g_lAppTextColor;
    g_lAppColor = 8421376;      // teal
    g_lAppTextColor = 16777215; // white

    g_frmMicRecorder w;
    w.Load();
    const QString take = dir + "/Morning Birds.wav";
    w.txtAudioFile->setText(take);
    w.cmdRecord->click();
    // Waits for more than two seconds of recorded data past the 44-byte header, at 176400 bytes a
    // second.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(take).size() > 44 + 176400 * 2; }));
    ASSERT_TRUE(waitFor([&] { return w.prgMeter->Value() > 0; }));
    // Seven ticks advance the recording clock shown in the picture.
    for (int i = 0; i < 7; ++i)
        w.tmrRec->fire();
    w.cmdStopRec->click();
    ASSERT_TRUE(waitFor([&] { return w.LogText().contains(": DoneRecord Event."); }));

    w.Show();
    const QPixmap picture = w.grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    // A point just inside the title strip's top right corner, scaled by the device pixel ratio,
    // because grab returns device pixels.
    const QPoint corner = w.picTitle->mapTo(&w, QPoint(w.picTitle->width() - 3, 2)) * picture.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 128, 128)) << "the title strip in the application colour";
    const QString out = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    // The picture is saved only when the variable is set; the colour check runs either way.
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        EXPECT_TRUE(picture.save(out + "/audio-recorder.png", "PNG"));
    }
    w.Unload();
    g_lAppColor = appColor;
    g_lAppTextColor = textColor;
    cTimer::setManualMode(false);
}
