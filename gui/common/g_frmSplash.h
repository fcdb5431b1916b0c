#pragma once
// The splash window of start-up: product name and version, one status line
// (written through SetSplashStatus), a fade-in from fully transparent, and a
// double-click that closes it.
//
//   g_bSplashUp = true;
//   g_frmSplash splash;
//   splash.Load();
//   splash.setCaption(g_sAppTitle);
//   splash.Show();
//   splash.repaint();
//   splash.FadeIn();                       // returns once fully opaque
//   SetSplashStatus("Loading options...");
#include "components/platform/Form.h"

class QLabel;

namespace app {

class Shape;

class g_frmSplash : public Form {
    Q_OBJECT
public:
    explicit g_frmSplash(QWidget* owner = nullptr);
    ~g_frmSplash() override;

    // Raises the opacity from 0 to 250 in steps of 10, letting pending
    // window events run for a little over 5 ms at each step, then sets it
    // to 255. Ends early when the window is closed meanwhile.
    void FadeIn();

    QWidget* picTitle;
    QLabel* lblAppTitle;
    QLabel* lblVersion;
    QLabel* lblStat;
    // The outline around the whole window, drawn over everything.
    Shape* Shape1;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setStatus(const QString& text);
};

} // namespace app
