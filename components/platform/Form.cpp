#include "components/platform/Form.h"

#include "components/platform/Skin.h"
#include "components/platform/Twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <deque>

namespace app {
namespace {

std::deque<std::function<void(Form&)>>& modalActions()
{
    static std::deque<std::function<void(Form&)>> actions;
    return actions;
}

int g_watchdogMs = 0;
std::function<void(Form&)>& watchdogAction()
{
    static std::function<void(Form&)> action;
    return action;
}

} // namespace

Form::Form(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
}

Form::~Form()
{
    endModalLoop();
}

void Form::setOwner(QWidget* owner)
{
    const Qt::WindowFlags flags = windowFlags() | Qt::Window;
    const bool shown = isVisible();
    setParent(owner, flags);
    if (shown)
        QWidget::setVisible(true);
}

QWidget* Form::Owner() const { return parentWidget(); }

void Form::Load()
{
    if (m_loaded || m_loading)
        return;
    m_loading = true;
    m_loaded = true;
    Form_Load();
    m_loading = false;
    if (m_loaded)
        emit Loaded();
}

void Form::Show()
{
    Load();
    if (!m_loaded)
        return; // the window unloaded itself while loading
    QWidget::setVisible(true);
    raise();
}

void Form::ShowModal()
{
    Load();
    if (!m_loaded || m_modalLoop)
        return;
    QPointer<Form> self(this);
    const bool wasShown = isVisible();
    if (wasShown)
        QWidget::setVisible(false); // modality is set on a hidden window
    setWindowModality(Qt::ApplicationModal);
    if (!wasShown && m_startCentredOnScreen)
        CentreOnScreen();
    else if (parentWidget() && !wasShown)
        CentreOnOwner();
    QWidget::setVisible(true);
    raise();
    activateWindow();

    QEventLoop loop;
    m_modalLoop = &loop;

    QTimer::singleShot(0, this, [this] {
        emit ModalStarted();
        auto& actions = modalActions();
        if (!actions.empty() && m_modalLoop) {
            std::function<void(Form&)> action = std::move(actions.front());
            actions.pop_front();
            action(*this);
        }
    });
    QTimer watchdog;
    if (g_watchdogMs > 0) {
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [this] {
            if (watchdogAction())
                watchdogAction()(*this);
            Hide();
        });
        watchdog.start(g_watchdogMs);
    }

    loop.exec(QEventLoop::DialogExec);

    if (!self)
        return;
    m_modalLoop = nullptr;
    if (isHidden())
        setWindowModality(Qt::NonModal);
}

void Form::Hide()
{
    QWidget::setVisible(false);
    endModalLoop();
}

void Form::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible)
        endModalLoop();
}

void Form::endModalLoop()
{
    if (m_modalLoop) {
        m_modalLoop->quit();
        m_modalLoop = nullptr;
    }
}

bool Form::Unload(UnloadMode mode)
{
    if (m_unloading)
        return false;
    if (!m_loaded) {
        Hide();
        return true;
    }
    m_unloading = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel == 0)
        Form_Unload(cancel);
    m_unloading = false;
    if (cancel != 0)
        return false;
    m_loaded = false;
    Hide();
    emit Unloaded();
    if (m_deleteOnUnload)
        deleteLater();
    return true;
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window hides itself when it unloads; Qt must not close it.
    event->ignore();
    Unload(FromControlMenu);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

int Form::Left() const { return PixelsToTwips(frameGeometry().x()); }
int Form::Top() const { return PixelsToTwips(frameGeometry().y()); }
int Form::Width() const { return PixelsToTwips(frameGeometry().width()); }
int Form::Height() const { return PixelsToTwips(frameGeometry().height()); }
int Form::ScaleWidth() const { return PixelsToTwips(width()); }
int Form::ScaleHeight() const { return PixelsToTwips(height()); }

void Form::setLeft(int twips) { Move(twips, Top()); }
void Form::setTop(int twips) { Move(Left(), twips); }
void Form::setWidth(int twips) { Move(Left(), Top(), twips, Height()); }
void Form::setHeight(int twips) { Move(Left(), Top(), Width(), twips); }

void Form::Move(int left, int top, int width, int height)
{
    move(TwipsToPixels(left), TwipsToPixels(top));
    if (width >= 0 || height >= 0) {
        const int extraW = frameGeometry().width() - QWidget::width();
        const int extraH = frameGeometry().height() - QWidget::height();
        const int w = width >= 0 ? TwipsToPixels(width) - extraW : QWidget::width();
        const int h = height >= 0 ? TwipsToPixels(height) - extraH : QWidget::height();
        resize(qMax(0, w), qMax(0, h));
    }
}

void Form::CentreOnOwner()
{
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void Form::CentreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

int Form::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state)
{
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    QWidget::setWindowState(s);
}

void Form::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    if (pointer == vbHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Form::ApplySkin(const QList<QWidget*>& panels)
{
    QList<QWidget*> all{this};
    all += panels;
    ApplySkinBack(all);
}

void Form::queueModalAction(std::function<void(Form&)> action)
{
    modalActions().push_back(std::move(action));
}

int Form::pendingModalActions() { return int(modalActions().size()); }

void Form::clearModalActions() { modalActions().clear(); }

void Form::setModalWatchdog(int ms, std::function<void(Form&)> onTimeout)
{
    g_watchdogMs = ms;
    watchdogAction() = std::move(onTimeout);
}

} // namespace app
