#pragma once
// Every message box of the system goes through this service.
//
//   if (MsgBox(text, MsgButtons::YesNo, MsgIcon::Information) != MsgResult::Yes)
//       return;
//
// Production shows a QMessageBox. Tests install a scripted service
// (tests/support/ScriptedMessages.h) that answers from a queue and records
// every box, so no test ever blocks on a box.
#include <QString>

#include <optional>

class QWidget;

namespace app {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// The values are the classic box results, so they can be stored or logged.
enum class MsgResult { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString text;            // shown as given, blanks and CR LF included
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString title;           // already resolved: never empty when the app title is set
    QWidget* parent = nullptr;
    // The button that Enter presses; unset: the box's usual one (Yes, OK).
    std::optional<MsgResult> defaultButton;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult showMessage(const MessageBoxRequest& request) = 0;
};

// The production service: a modal QMessageBox.
class QtMessageService final : public MessageService {
public:
    MsgResult showMessage(const MessageBoxRequest& request) override;
};

// The service in use (the production one unless another was installed).
MessageService& messageService();

// Installs a service (nullptr restores the production one); returns the one
// it replaces. The caller keeps ownership.
MessageService* setMessageService(MessageService* service);

// Shows a box. An empty title means the application title (g_sAppTitle).
MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                 const QString& title = QString(), QWidget* parent = nullptr);
// The same with the button that Enter presses: No where a Yes would lose
// what the user has.
MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, MsgResult defaultButton,
                 const QString& title = QString(), QWidget* parent = nullptr);

// Whether a result is one of the buttons a box offers.
bool IsOffered(MsgButtons buttons, MsgResult result);

// The answer a box gives when it is dismissed without a button:
// OK for an OK box, Cancel where offered, else No.
MsgResult DismissAnswer(MsgButtons buttons);

} // namespace app
