#pragma once
// A scripted message-box service for tests: answers from a queue and
// records every box asked for (text byte for byte, buttons, icon, title,
// the button Enter presses).
//
//   testsupport::ScriptedMessages boxes;      // installed until it goes
//   boxes.answer(app::MsgResult::Yes);
//   window.cmdDelete_Click();
//   ASSERT_EQ(boxes.count(), 1);
//   EXPECT_EQ(boxes.last().text, "Are you sure?");
//
// A box with no answer queued, or an answer the box does not offer, fails
// the test and gets the box's dismiss answer (OK, else Cancel, else No).
// Answers still queued when the object goes fail the test too.
#include "components/platform/Messages.h"

#include <functional>
#include <optional>
#include <deque>
#include <vector>

namespace testsupport {

struct ShownBox {
    QString text;
    app::MsgButtons buttons = app::MsgButtons::OK;
    app::MsgIcon icon = app::MsgIcon::None;
    QString title;
    std::optional<app::MsgResult> defaultButton;
};

class ScriptedMessages final : public app::MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the answer to the next box.
    ScriptedMessages& answer(app::MsgResult result);
    // Queues a function that answers the next box (it sees the box).
    ScriptedMessages& answerWith(std::function<app::MsgResult(const ShownBox&)> answerer);
    int pendingAnswers() const { return int(m_answers.size()); }
    void dropAnswers() { m_answers.clear(); }

    const std::vector<ShownBox>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    // The last box; an empty box (and a failure) when none was shown.
    const ShownBox& last() const;
    void clearShown() { m_shown.clear(); }

    app::MsgResult showMessage(const app::MessageBoxRequest& request) override;

private:
    std::deque<std::function<app::MsgResult(const ShownBox&)>> m_answers;
    std::vector<ShownBox> m_shown;
    app::MessageService* m_previous = nullptr;
};

// Gives every test of the executable a fresh ScriptedMessages with nothing
// queued, so a box no test expected fails that test instead of blocking it.
// Call once before the tests run, e.g. from a static initialiser:
//   static const bool strict = testsupport::InstallStrictMessagesForAllTests();
bool InstallStrictMessagesForAllTests();

} // namespace testsupport
