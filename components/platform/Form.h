#pragma once
// The base of every window of the system.
//
// A window derives from Form, creates its controls in its constructor and
// fills them in Form_Load, which runs once per load (Load, Show and
// ShowModal load the window first when it is not loaded):
//
//   class frmOptions : public app::Form {
//       void Form_Load() override;                            // read settings
//       void Form_Unload(int& cancel) override;               // hide instead?
//   };
//   frm.ShowModal();   // returns when the window is hidden or unloaded
//
// Closing the window (close box, Unload) asks Form_QueryUnload and then
// Form_Unload; either may set cancel to keep the window open (a job window
// refuses while its job runs). QWidget::close() also goes this way (it
// always returns false, as the window hides itself: ask IsLoaded()).
// Places and sizes are in twips (15 a pixel).
//
// Tests drive a modal window with queueModalAction: the action runs once the
// window's modal loop has started, and may press buttons and close it.
#include <QWidget>
#include <functional>

class QEventLoop;

namespace app {

class Form : public QWidget {
    Q_OBJECT
public:
    // How an unload was asked for (the close box, or code).
    enum UnloadMode { FromControlMenu = 0, FromCode = 1, FromAppWindows = 2, FromOwner = 5 };
    // Window states.
    enum { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    // Mouse pointers.
    enum { vbDefault = 0, vbHourglass = 11 };

    // An owner keeps the window above it and centres it; none makes a
    // free top-level window.
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    void setOwner(QWidget* owner);
    QWidget* Owner() const;

    // Lifecycle.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    void Show();                  // modeless
    void ShowModal();             // blocks until hidden or unloaded
    void Hide();
    // Returns false when the window refused to unload.
    bool Unload(UnloadMode mode = FromCode);
    bool IsModal() const { return m_modalLoop != nullptr; }
    // Delete the window (deleteLater) once it has unloaded.
    void setDeleteOnUnload(bool on) { m_deleteOnUnload = on; }

    // Caption and handle.
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QWidget* hWnd() { return this; }

    // Placement in twips: the outer frame for Left/Top/Width/Height, the
    // inside for ScaleWidth/ScaleHeight.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ScaleWidth() const;
    int ScaleHeight() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    // What the window manager's frame adds to the inside, in pixels: as
    // measured now, or as last measured while the window was mapped (a
    // hidden or not yet mapped window has no frame of its own).
    QSize FrameExtra() const;
    // Centres the window on its owner (or on the screen without one).
    void CentreOnOwner();
    // Centres the window on the screen, whatever owns it.
    void CentreOnScreen();
    // A window that always opens in the centre of the screen: ShowModal then
    // centres it on the screen instead of on its owner.
    void setStartCentredOnScreen(bool on) { m_startCentredOnScreen = on; }

    int WindowState() const;
    void setWindowState(int state);
    using QWidget::setWindowState;
    bool Visible() const { return !isHidden(); }

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // The skin's back colour and picture on the window and on the panels
    // given (check boxes and frames included).
    void ApplySkin(const QList<QWidget*>& panels = {});

    // Tests: actions run, first in first out, one per modal loop, when a
    // window's modal loop has started.
    static void queueModalAction(std::function<void(Form&)> action);
    static int pendingModalActions();
    static void clearModalActions();
    // Tests: when a modal loop lasts longer than ms, onTimeout runs and the
    // window is hidden, ending the loop (0 switches the watchdog off).
    static void setModalWatchdog(int ms, std::function<void(Form&)> onTimeout);

    void setVisible(bool visible) override;

signals:
    void Loaded();
    void Unloaded();
    // Emitted once the modal loop of ShowModal is running.
    void ModalStarted();

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) { (void)cancel; (void)unloadMode; }
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    virtual void Form_Resize() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void endModalLoop();
    // Sets the outer size (pixels, -1 keeps that side). Before the window
    // manager has framed the window the frame is unknown: the size asked
    // for is kept and the frame taken off once it is known.
    void resizeOuter(int widthPx, int heightPx);
    void applyPendingOuterSize();
    // A window shown for the first time at no place of its own opens
    // centred over its owner (or the active window, or the screen).
    void placeOnFirstShow();

    QEventLoop* m_modalLoop = nullptr;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_deleteOnUnload = false;
    bool m_startCentredOnScreen = false;
    bool m_placed = false;         // a position was set, or the window was shown
    bool m_outerPending = false;   // an outer size waits for the frame
    QSize m_pendingOuter;          // that size (-1: side kept)
    QSize m_pendingInside;         // the inside size set meanwhile
    mutable QSize m_lastFrameExtra;
    int m_mousePointer = vbDefault;
};

} // namespace app
