/*
 * Answers message boxes from a queue of answer functions and records every box shown. A box with
 * no answer, an answer the box does not offer, or answers left over fail the test. Each instance
 * installs itself over the current service and puts that service back when destroyed.
 * StrictMessagesListener uses gtest's event listeners to give each test its own instance.
 */
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

ScriptedMessages::ScriptedMessages()
{
    // Keeping the previous service lets instances nest. A test's own ScriptedMessages sits above
    // the listener's per-test one, and its destructor restores that one.
    m_previous = app::setMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " scripted message-box answer(s) were never used";
    app::setMessageService(m_previous);
}

ScriptedMessages& ScriptedMessages::answer(app::MsgResult result)
{
    // A fixed answer is wrapped as a function that ignores the box, so both kinds share one queue
    // and keep their order.
    m_answers.push_back([result](const ShownBox&) { return result; });
    return *this;
}

ScriptedMessages& ScriptedMessages::answerWith(std::function<app::MsgResult(const ShownBox&)> answerer)
{
    m_answers.push_back(std::move(answerer));
    return *this;
}

const ShownBox& ScriptedMessages::last() const
{
    // The static empty box gives last() a reference that stays valid when nothing was shown.
    static const ShownBox none;
    if (m_shown.empty()) {
        ADD_FAILURE() << "no message box was shown";
        return none;
    }
    return m_shown.back();
}

app::MsgResult ScriptedMessages::showMessage(const app::MessageBoxRequest& request)
{
    ShownBox box{request.text, request.buttons, request.icon, request.title, request.defaultButton};
    // The box is recorded before any answer is looked for, so shown() includes boxes that failed
    // the test.
    m_shown.push_back(box);
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: \"" << request.text.toStdString() << "\" (title \""
                      << request.title.toStdString() << "\")";
        return app::DismissAnswer(request.buttons);
    }
    // The answerer is moved out and popped before it runs. Any answers it queues therefore go
    // behind the ones still waiting.
    auto answerer = std::move(m_answers.front());
    m_answers.pop_front();
    const app::MsgResult result = answerer(box);
    // An answer naming a button the box lacks gets the same fallback as a missing answer.
    if (!app::IsOffered(request.buttons, result)) {
        ADD_FAILURE() << "scripted answer " << int(result) << " is not a button of the box \""
                      << request.text.toStdString() << "\"";
        return app::DismissAnswer(request.buttons);
    }
    return result;
}

namespace {

class StrictMessagesListener : public ::testing::EmptyTestEventListener {
public:
    // Creating the instance at each test's start and destroying it at the end makes leftover
    // answers fail that same test.
    void OnTestStart(const ::testing::TestInfo&) override { m_current = std::make_unique<ScriptedMessages>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_current.reset(); }

private:
    std::unique_ptr<ScriptedMessages> m_current;
};

} // namespace

bool InstallStrictMessagesForAllTests()
{
    // gtest owns the appended listener. The static initialiser makes repeated calls append it only
    // once.
    static const bool installed = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new StrictMessagesListener);
        return true;
    }();
    return installed;
}

} // namespace testsupport
