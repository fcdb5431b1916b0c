#include "components/platform/Form.h"

#include "components/platform/Skin.h"
#include "components/platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <deque>

namespace app {
namespace {

std::deque<std::function<void(Form&)>>& modalActions()
{
    static std::deque<std::function<void(Form&)>> actions;
    return actions;
}

bool hasFrame(QSize extra) { return extra.width() > 0 || extra.height() > 0; }

// The windows are drawn without Qt's pixmap cache. The style caches what it
// draws under the palette it drew with, the icons theirs under the icon, and
// every window gets palettes and icons of its own (the skin sets them per
// window): a closed window's pixmaps can never be found again, stay until the
// cache is full (10 MB), and Qt 6.4 keeps the key of every pixmap it ever
// dropped. Each tool window opened and closed thus left its share behind
// (240 KB and more). Without the cache a full paint of the Audio Converter
// window takes the same 2 ms.
void drawWithoutPixmapCache()
{
    static const bool once = [] {
        QPixmapCache::setCacheLimit(0);
        return true;
    }();
    (void)once;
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
    drawWithoutPixmapCache();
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
    if (!isVisible())
        placeOnFirstShow();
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
    else if (!wasShown)
        placeOnFirstShow();
    m_placed = true;
    QWidget::setVisible(true);
    raise();
    activateWindow();

    QEventLoop loop;
    m_modalLoop = &loop;

    // A zero timer, not QTimer::singleShot(0) (a posted event): a test's
    // action often waits in an event loop of its own, and while that loop
    // ran inside the delivery of a posted event, an event posted meanwhile
    // from another thread (a worker's result) was seen to wait until the
    // action returned.
    QTimer started;
    started.setSingleShot(true);
    connect(&started, &QTimer::timeout, this, [this] {
        emit ModalStarted();
        auto& actions = modalActions();
        if (!actions.empty() && m_modalLoop) {
            std::function<void(Form&)> action = std::move(actions.front());
            actions.pop_front();
            action(*this);
        }
    });
    started.start(0);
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
    if (m_outerPending && event->size() != m_pendingInside)
        m_outerPending = false; // resized since by the user or the window manager
    else
        applyPendingOuterSize();
    Form_Resize();
}

void Form::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    applyPendingOuterSize();
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_outerPending)
        return;
    // The frame arrives with the window manager's answers, some time after
    // the window is mapped; look again until it is known (offscreen and
    // frameless windows keep the inside size they were given).
    QPointer<Form> self(this);
    for (int ms : {0, 50, 200, 500, 1000})
        QTimer::singleShot(ms, this, [self] {
            if (self)
                self->applyPendingOuterSize();
        });
}

QSize Form::FrameExtra() const
{
    const QSize now = frameGeometry().size() - geometry().size();
    if (hasFrame(now) && isVisible())
        m_lastFrameExtra = now;
    return !hasFrame(now) && m_lastFrameExtra.isValid() ? m_lastFrameExtra : now;
}

void Form::resizeOuter(int widthPx, int heightPx)
{
    if (widthPx < 0 && heightPx < 0)
        return;
    const QSize extra = FrameExtra();
    const int w = widthPx >= 0 ? widthPx - extra.width() : QWidget::width();
    const int h = heightPx >= 0 ? heightPx - extra.height() : QWidget::height();
    const QSize inside(qMax(0, w), qMax(0, h));
    const bool frameKnown = hasFrame(extra) && testAttribute(Qt::WA_Mapped);
    if (frameKnown) {
        m_outerPending = false;
    } else {
        const QSize before = m_outerPending ? m_pendingOuter : QSize(-1, -1);
        m_pendingOuter = QSize(widthPx >= 0 ? widthPx : before.width(), heightPx >= 0 ? heightPx : before.height());
        m_pendingInside = inside;
        m_outerPending = true;
    }
    resize(inside);
}

void Form::applyPendingOuterSize()
{
    if (!m_outerPending || !testAttribute(Qt::WA_Mapped) || !isVisible())
        return;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize extra = frameGeometry().size() - geometry().size();
    if (!hasFrame(extra))
        return;
    m_lastFrameExtra = extra;
    const QSize outer = m_pendingOuter;
    m_outerPending = false;
    const int w = outer.width() >= 0 ? outer.width() - extra.width() : QWidget::width();
    const int h = outer.height() >= 0 ? outer.height() - extra.height() : QWidget::height();
    resize(qMax(0, w), qMax(0, h));
}

void Form::placeOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    if (parentWidget()) {
        CentreOnOwner();
        return;
    }
    QWidget* over = QApplication::activeWindow();
    if (over == this || !over || !over->isVisible()) {
        CentreOnScreen();
        return;
    }
    const QRect area = over->frameGeometry();
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

int Form::Left() const { return PixelsToTwips(frameGeometry().x()); }
int Form::Top() const { return PixelsToTwips(frameGeometry().y()); }
int Form::Width() const { return PixelsToTwips(frameGeometry().width()); }
int Form::Height() const { return PixelsToTwips(frameGeometry().height()); }
int Form::ScaleWidth() const { return PixelsToTwips(width()); }
int Form::ScaleHeight() const { return PixelsToTwips(height()); }

void Form::setLeft(int twips) { Move(twips, Top()); }
void Form::setTop(int twips) { Move(Left(), twips); }
void Form::setWidth(int twips) { resizeOuter(TwipsToPixels(twips), -1); }
void Form::setHeight(int twips) { resizeOuter(-1, TwipsToPixels(twips)); }

void Form::Move(int left, int top, int width, int height)
{
    move(TwipsToPixels(left), TwipsToPixels(top));
    m_placed = true;
    resizeOuter(width >= 0 ? TwipsToPixels(width) : -1, height >= 0 ? TwipsToPixels(height) : -1);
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
    m_placed = true;
}

void Form::CentreOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    m_placed = true;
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
