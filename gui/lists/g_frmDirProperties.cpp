#include "gui/lists/g_frmDirProperties.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "base/common/FileHelpers.h"
#include "base/lists/ItemProperties.h"
#include "base/settings/ProgramOptions.h"
#include "components/platform/FileNameKey.h"
#include "components/platform/Messages.h"
#include "components/platform/ShellOpen.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "base/lists/TreeNodeKey.h"
#include "components/winctl/cImageList.h"
#include "components/winctl/cTabControl.h"
#include "gui/common/MainWindowHost.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {
namespace {

// The inside of the window in twips. The page's controls reach down to 3255
// twips, so the tab control is made tall enough to show them all, and the
// buttons and the window grow with it.
constexpr int kClientWidth = 5175;
constexpr int kTabHeight = 3750;
constexpr int kButtonsTop = 720 + kTabHeight + 225;
constexpr int kClientHeight = kButtonsTop + 375 + 240;

QLabel* makeLabel(const QString& text, QWidget* parent, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    placeTwips(label, left, top, width, height);
    return label;
}

} // namespace

g_frmDirProperties::g_frmDirProperties(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("g_frmDirProperties"));
    setCaption(QStringLiteral("Items List Properties"));
    // No owner and no task-bar entry of its own: a tool window that stays
    // beside the main window.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStartCentredOnScreen(true);
    setFont(settingsFont());
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    picTitle = new QWidget(this);
    picTitle->setAutoFillBackground(true);
    placeTwips(picTitle, 0, 0, 5175, 495);
    lblTitle = new QLabel(QStringLiteral("Properties"), picTitle);
    QFont titleFont = settingsFont();
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setAttribute(Qt::WA_TranslucentBackground);
    lblTitle->adjustSize();
    placeTwips(lblTitle, 120, 90);

    cTabControl1 = new cTabControl(this);
    cTabControl1->Move(120, 720, 4935, kTabHeight);

    TabGeneral = new QWidget(this);
    TabGeneral->setAutoFillBackground(true);
    QWidget* p = TabGeneral;
    lblFolderName = makeLabel(QStringLiteral("Items List Name:"), p, 240, 360, 4215, 255);
    txtFolderName = new QLineEdit(p);
    placeTwips(txtFolderName, 240, 600, 4215, 285);
    txtFolderName->setEnabled(false);
    auto* line = new EtchedLine(Qt::Horizontal, p);
    placeTwips(line, 240, 1200, 4200, 30);
    lblThisFolderContain = makeLabel(QStringLiteral("This items list contains:"), p, 240, 1440, 4215, 255);
    lblContain = makeLabel(QString(), p, 240, 1740, 4215, 255);
    lblContain->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    lblPath = makeLabel(QStringLiteral("Path:"), p, 240, 2400, 4215, 255);
    imgOpenDestFolder = new QLabel(p);
    placeTwips(imgOpenDestFolder, 2440, 2380, 240, 240);
    lblOpenDestinationDestinationFolder = new LinkLabel(QStringLiteral("Open destination folder"), p, QIcon(),
                                                        QStringLiteral("Open destination folder"));
    lblOpenDestinationDestinationFolder->adjustSize();
    placeTwips(lblOpenDestinationDestinationFolder, 2760, 2400);
    txtPath = new QPlainTextEdit(p);
    txtPath->setReadOnly(true);
    QPalette pal = txtPath->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    txtPath->setPalette(pal);
    placeTwips(txtPath, 240, 2640, 4215, 615);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    QFont okFont = cmdOk->font();
    okFont.setBold(true);
    cmdOk->setFont(okFont);
    cmdOk->setDefault(true);
    placeTwips(cmdOk, 240, kButtonsTop, 1575, 375);
    auto* separator = new EtchedLine(Qt::Vertical, this);
    placeTwips(separator, 1920, kButtonsTop, 30, 360);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    placeTwips(cmdCancel, 2040, kButtonsTop, 1575, 375);

    connect(cmdOk, &QPushButton::clicked, this, &g_frmDirProperties::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &g_frmDirProperties::cmdCancel_Click);
    connect(lblOpenDestinationDestinationFolder, &LinkLabel::Click, this,
            &g_frmDirProperties::lblOpenDestinationDestinationFolder_Click);
    txtFolderName->installEventFilter(this);
}

g_frmDirProperties::~g_frmDirProperties() = default;

void g_frmDirProperties::Form_Load()
{
    bEditFolderName = false;
    // 1 - 3. Title strip, skin colour and pictures.
    // The window's icon and the link's folder picture: the main window's
    // pictures of a list and of a folder.
    if (cImageList* images = mainWindowHost().images()) {
        setWindowIcon(images->Icon(kListsRootImage));
        imgOpenDestFolder->setPixmap(images->Icon(4).pixmap(16, 16));
    }
    ApplyTitleStrip(picTitle, lblTitle, uint32_t(g_lAppColor), uint32_t(g_lAppTextColor));
    ApplySkin({TabGeneral});
    // The page's own text colour reaches none of its labels (each keeps its
    // own), so only the strip takes the title-text colour.
    // 4, 5. The one tab and its page.
    if (cTabControl1->TabCount() == 0)
        cTabControl1->AddTab(QStringLiteral("Information"));
    placeTwips(TabGeneral, cTabControl1->ClientLeft(), cTabControl1->ClientTop(), cTabControl1->ClientWidth(),
               cTabControl1->ClientHeight());
    TabGeneral->raise();
}

void g_frmDirProperties::Form_Unload(int&)
{
    bEditFolderName = false;
    m_node = cTreeNode();
    txtFolderName->setEnabled(false);
}

void g_frmDirProperties::Open(const cTreeNode& node, const QString& contains)
{
    Load();
    m_node = node;
    txtFolderName->setText(node.Text());
    lblContain->setText(contains);
    txtPath->setPlainText(node.Key());
    bEditFolderName = true;
    txtFolderName->setEnabled(true);
    Show();
    raise();
    activateWindow();
}

void g_frmDirProperties::cmdOk_Click()
{
    if (!bEditFolderName) {
        Unload();
        return;
    }
    // 1. The name, without blanks around it.
    const QString name = TrimBlanks(txtFolderName->text());
    txtFolderName->setText(name);
    // The node the window was opened for; once it is gone there is nothing
    // to rename.
    cTreeNode node = m_node;
    const ListNameCheck check = CheckListName(node ? node.Key() : QString(), node ? node.Text() : QString(), name);
    switch (check.outcome) {
    case ListNameCheck::EmptyName:
    case ListNameCheck::Exists:
        MsgBox(check.message, MsgButtons::OK, MsgIcon::Information, QString(), this);
        txtFolderName->setFocus();
        return;
    case ListNameCheck::IllegalName: {
        MsgBox(check.message, MsgButtons::OK, MsgIcon::Information, QString(), this);
        txtFolderName->setFocus();
        int16_t key = int16_t('?');
        ValidateFileNameKey(txtFolderName, key);
        return;
    }
    case ListNameCheck::NoChange:
        Unload();
        return;
    case ListNameCheck::CaptionOnly:
    case ListNameCheck::Rename:
        break;
    }
    if (!node) {
        Unload();
        return;
    }
    IMainWindowHost& main = mainWindowHost();
    // The label names the open list: it follows the node only when the node
    // is the one open in the main window.
    const bool open = main.isOpenNode(node);
    if (check.outcome == ListNameCheck::Rename) {
        QFile file(node.Key());
        if (!file.rename(check.newPath)) {
            MsgBox(file.errorString() + QStringLiteral(" (") + QString::number(int(file.error())) + QStringLiteral(").")
                       + QString(28, QLatin1Char(' ')),
                   MsgButtons::OK, MsgIcon::Information, QString(), this);
            txtFolderName->setFocus();
            return;
        }
        node.setKey(check.newPath);
    }
    if (open)
        main.setListName(name);
    node.setText(name);
    Unload();
}

void g_frmDirProperties::cmdCancel_Click() { Unload(); }

void g_frmDirProperties::lblOpenDestinationDestinationFolder_Click()
{
    // The key names a list file or a drive: the link opens the folder that
    // holds the list (the lists folder for the root); a drive has none.
    const QString path = ListNodeFolder(txtPath->toPlainText());
    if (path.isEmpty())
        return;
    if (IsFolder(path)) {
        ShellOpen(this, path);
        return;
    }
    const QString question = QStringLiteral("The folder ") + path + QStringLiteral(" does not exist.")
        + QString(44, QLatin1Char(' ')) + QStringLiteral("\r\n\r\nWould you like to create it?");
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Information, QString(), this) != MsgResult::Yes)
        return;
    if (CreateFolderPath(path) != 0)
        MsgBox(QStringLiteral("The path: ") + path + QStringLiteral(" cannot be created."), MsgButtons::OK, MsgIcon::None,
               QString(), this);
    ShellOpen(this, path);
}

bool g_frmDirProperties::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFolderName && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) {
            int16_t key = int16_t(text.at(0).unicode());
            ValidateFileNameKey(txtFolderName, key);
            if (key == 0)
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void g_frmDirProperties::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, or else OK, the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : cmdOk)->click();
        return;
    }
    Form::keyPressEvent(event);
}

class g_frmDirProperties& g_frmDirProperties()
{
    static QPointer<class g_frmDirProperties> window;
    if (!window)
        window = new class g_frmDirProperties();
    return *window;
}

} // namespace app
