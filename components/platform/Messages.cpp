/*
 * Routes every message box through one replaceable service. MsgBox builds a MessageBoxRequest, and
 * showBox fills an empty title from g_sAppTitle before handing the request to messageService().
 * That is the installed service, or a function-local QtMessageService when none is installed. The
 * answer is checked with IsOffered, so a service that returns a button the box never showed gets
 * DismissAnswer instead. QtMessageService turns the request into a modal QMessageBox, translating
 * the button, icon and result enums to and from Qt's. The g_service pointer is shared state
 * written only by setMessageService, and the service it points to is not owned here.
 */
#include "components/platform/Messages.h"

#include "base/common/AppIdentity.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace app {
namespace {

// Built on the first call and kept until exit; used whenever no other service is installed.
QtMessageService& productionService()
{
    static QtMessageService service;
    return service;
}

// Null means the production service; set only through setMessageService.
MessageService* g_service = nullptr;

// An enum value outside the four cases falls back to a lone Ok button.
QMessageBox::StandardButtons qtButtons(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// A value outside the four results gives NoButton.
QMessageBox::StandardButton qtButton(MsgResult r)
{
    switch (r) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

MsgResult showBox(MessageBoxRequest request)
{
    if (request.title.isEmpty())
        request.title = g_sAppTitle;
    const MsgResult r = messageService().showMessage(request);
    // For example, a scripted service answering Yes to an OKCancel box yields Cancel, the dismiss
    // answer of that box.
    return IsOffered(request.buttons, r) ? r : DismissAnswer(request.buttons);
}

QMessageBox::Icon qtIcon(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

bool IsOffered(MsgButtons buttons, MsgResult result)
{
    switch (buttons) {
    case MsgButtons::OK: return result == MsgResult::OK;
    case MsgButtons::OKCancel: return result == MsgResult::OK || result == MsgResult::Cancel;
    case MsgButtons::YesNo: return result == MsgResult::Yes || result == MsgResult::No;
    case MsgButtons::YesNoCancel:
        return result == MsgResult::Yes || result == MsgResult::No || result == MsgResult::Cancel;
    }
    return false;
}

MsgResult DismissAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

MsgResult QtMessageService::showMessage(const MessageBoxRequest& request)
{
    // The texts carry CR LF line ends; the label wants plain line feeds.
    QString shown = request.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A bare CR left after the pair pass becomes a line feed too, so "a\r\nb\rc" is shown as
    // "a\nb\nc".
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(qtIcon(request.icon), request.title, shown, qtButtons(request.buttons),
                    request.parent);
    // Plain text keeps tag-like characters in the message from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    // A default button that the box does not offer is ignored, leaving Qt's own choice in place.
    if (request.defaultButton && IsOffered(request.buttons, *request.defaultButton))
        box.setDefaultButton(qtButton(*request.defaultButton));
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    // Any exec() value other than the four buttons, such as one from closing the box, maps to the
    // dismiss answer of its button set.
    default: return DismissAnswer(request.buttons);
    }
}

MessageService& messageService()
{
    return g_service ? *g_service : productionService();
}

MessageService* setMessageService(MessageService* service)
{
    // The previous pointer is returned so a caller can put it back afterwards; null stands for the
    // production service.
    MessageService* previous = g_service;
    g_service = service;
    return previous;
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                 QWidget* parent)
{
    return showBox({text, buttons, icon, title, parent, std::nullopt});
}

MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, MsgResult defaultButton,
                 const QString& title, QWidget* parent)
{
    return showBox({text, buttons, icon, title, parent, defaultButton});
}

} // namespace app
