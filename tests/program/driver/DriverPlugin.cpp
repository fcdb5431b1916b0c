// A test driver loaded into the real program by Qt itself (a generic plugin
// named in QT_QPA_GENERIC_PLUGINS): it plays a user's steps on the program's
// windows through Qt only, and writes what it saw to a report file.
//
// TREVANTO_TEST_DRIVER holds the steps, separated by ';':
//   mode-exit      press the top bar's "Mode" button and choose "Exit"
//   tray-exit      right-click the tray icon and choose its "Exit" item
//   answer-yes     answer the next message box with Yes
//   answer-no      ... with No
//   close          close the main window as its close box does
//   maximise       maximise the main window and wait until it is
//   report         append "state frameW frameH insideW insideH" to the report
//   wait=<ms>      let the program run
// TREVANTO_TEST_DRIVER_REPORT names the report file; every step is written
// there when it starts, and "timeout <step>" when a step waits in vain.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

constexpr int kPollMs = 50;
constexpr int kStepTimeoutMs = 15000;

class Driver : public QObject {
public:
    Driver()
    {
        m_steps = qEnvironmentVariable("TREVANTO_TEST_DRIVER").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        m_report = qEnvironmentVariable("TREVANTO_TEST_DRIVER_REPORT");
        connect(&m_timer, &QTimer::timeout, this, &Driver::poll);
        m_timer.start(kPollMs);
    }

private:
    void write(const QString& line)
    {
        QFile f(m_report);
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write((line + QLatin1Char('\n')).toUtf8());
    }

    QWidget* mainWindow()
    {
        if (!m_main)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmMain"))
                    m_main = w;
        return m_main;
    }

    // The main window is up: shown, and its frame known (or given time to be).
    bool mainSettled()
    {
        QWidget* w = mainWindow();
        if (!w || !w->isVisible() || !w->testAttribute(Qt::WA_Mapped))
            return false;
        if (!m_shownAt.isValid())
            m_shownAt.start();
        const bool framed = w->frameGeometry().size() != w->geometry().size();
        return m_shownAt.elapsed() > (framed ? 700 : 1500);
    }

    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    static bool chooseInMenu(const QString& caption)
    {
        QMenu* menu = openMenu();
        if (!menu)
            return false;
        for (QAction* a : menu->actions())
            if (a->text().trimmed() == caption && a->isVisible() && a->isEnabled()) {
                // Posted: the command may open a modal loop of its own.
                menu->setActiveAction(a);
                QApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                return true;
            }
        return false;
    }

    bool answer(QMessageBox::StandardButton which)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        QAbstractButton* b = box->button(which);
        if (!b)
            return false;
        write(QStringLiteral("box ") + box->text());
        b->click();
        return true;
    }

    // One try of the current step: true when it is done.
    bool run(const QString& step)
    {
        if (step == QLatin1String("mode-exit") || step == QLatin1String("tray-exit")) {
            if (!mainSettled())
                return false;
            if (!m_menuAsked) {
                if (step == QLatin1String("mode-exit")) {
                    for (QToolButton* b : mainWindow()->findChildren<QToolButton*>())
                        if (b->text() == QLatin1String("Mode") && b->isVisible()) {
                            b->click();
                            m_menuAsked = true;
                        }
                } else {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        for (QSystemTrayIcon* icon : top->findChildren<QSystemTrayIcon*>()) {
                            emit icon->activated(QSystemTrayIcon::Context);
                            m_menuAsked = true;
                        }
                }
                return false;
            }
            if (!chooseInMenu(QStringLiteral("Exit")))
                return false;
            m_menuAsked = false;
            return true;
        }
        if (step == QLatin1String("answer-yes"))
            return answer(QMessageBox::Yes);
        if (step == QLatin1String("answer-no"))
            return answer(QMessageBox::No);
        if (step == QLatin1String("close")) {
            if (!mainSettled())
                return false;
            QWidget* w = mainWindow();
            QTimer::singleShot(0, w, [w] { w->close(); }); // the exit question runs its own loop
            return true;
        }
        if (step == QLatin1String("maximise")) {
            if (!mainSettled())
                return false;
            if (!(mainWindow()->windowState() & Qt::WindowMaximized)) {
                mainWindow()->setWindowState(mainWindow()->windowState() | Qt::WindowMaximized);
                m_shownAt.invalidate();
                return false;
            }
            return m_shownAt.isValid() && m_shownAt.elapsed() > 1000;
        }
        if (step == QLatin1String("report")) {
            if (!mainSettled())
                return false;
            QWidget* w = mainWindow();
            const QString state = w->windowState() & Qt::WindowMaximized ? QStringLiteral("maximised")
                                  : w->windowState() & Qt::WindowMinimized ? QStringLiteral("minimised")
                                                                           : QStringLiteral("normal");
            write(QStringLiteral("size %1 %2 %3 %4 %5")
                      .arg(state)
                      .arg(w->frameGeometry().width())
                      .arg(w->frameGeometry().height())
                      .arg(w->width())
                      .arg(w->height()));
            return true;
        }
        if (step.startsWith(QLatin1String("wait="))) {
            if (!m_waitStarted.isValid())
                m_waitStarted.start();
            if (m_waitStarted.elapsed() < step.mid(5).toInt())
                return false;
            m_waitStarted.invalidate();
            return true;
        }
        write(QStringLiteral("unknown ") + step);
        return true;
    }

    void poll()
    {
        if (m_busy)
            return;
        if (m_next >= m_steps.size()) {
            m_timer.stop();
            return;
        }
        const QString step = m_steps[m_next];
        if (!m_stepTime.isValid()) {
            m_stepTime.start();
            write(QStringLiteral("step ") + step);
        }
        // A step may open a modal loop (the exit question): it runs inside
        // it, so this timer keeps firing there; m_busy keeps it single.
        m_busy = true;
        const bool done = run(step);
        m_busy = false;
        if (done) {
            ++m_next;
            m_stepTime.invalidate();
        } else if (m_stepTime.elapsed() > kStepTimeoutMs) {
            write(QStringLiteral("timeout ") + step);
            m_timer.stop();
        }
    }

    QStringList m_steps;
    QString m_report;
    QTimer m_timer;
    QPointer<QWidget> m_main;
    QElapsedTimer m_shownAt;
    QElapsedTimer m_stepTime;
    QElapsedTimer m_waitStarted;
    qsizetype m_next = 0;
    bool m_menuAsked = false;
    bool m_busy = false;
};

} // namespace

class TrevantoDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("trevantodriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Driver;
    }
};

#include "DriverPlugin.moc"
