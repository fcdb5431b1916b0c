#pragma once
// A balloon with a message that points at a control (a text box), made for
// one message and released.
//
//   cBalloonTip tip; tip.setIcon(1); tip.setText("Illegal name.");
//   tip.setTargetHwnd(txtFolderName); tip.Show();
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace app {

class cBalloonTip : public QObject {
    Q_OBJECT
public:
    enum { IconNone = 0, IconInfo = 1, IconWarning = 2, IconError = 3 };

    explicit cBalloonTip(QObject* parent = nullptr);

    void setIcon(int icon) { m_icon = icon; }
    int Icon() const { return m_icon; }
    void setText(const QString& text) { m_text = text; }
    QString Text() const { return m_text; }
    void setTargetHwnd(QWidget* target);
    QWidget* TargetHwnd() const { return m_target; }
    // Shows the text under the target; nothing without a target.
    void Show();

    // The last balloon shown by any cBalloonTip (for tests and logs).
    static QString lastShownText();
    static QWidget* lastShownTarget();

private:
    int m_icon = IconNone;
    QString m_text;
    QPointer<QWidget> m_target;
};

} // namespace app
