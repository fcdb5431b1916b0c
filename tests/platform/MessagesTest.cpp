// The message-box service: the title rule, the scripted service tests use,
// and the production QMessageBox.
#include "components/platform/Messages.h"
#include "base/common/AppIdentity.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace app;
using testsupport::ScriptedMessages;

// Installed at static initialisation so every test here also runs under the strict service; the
// bool only forces the call.
static const bool kStrict = testsupport::InstallStrictMessagesForAllTests();

namespace {

class MessagesTest : public ::testing::Test {
protected:
    // Sets the application title that boxes without a title of their own are given.
    void SetUp() override { InitAppIdentity(); }
};

TEST_F(MessagesTest, RecordsEveryBoxByteForByteAndReturnsTheScriptedAnswers)
{
    ScriptedMessages boxes;
    // Answers chain and are used in order, one per box shown.
    boxes.answer(MsgResult::No).answer(MsgResult::OK).answer(MsgResult::Cancel);

    const QString blanks(42, QLatin1Char(' '));
    const QString twoLines = QStringLiteral("First line.\r\n\r\nSecond line.");
    EXPECT_EQ(MsgBox(QStringLiteral("Continue?"), MsgButtons::YesNo, MsgIcon::Information), MsgResult::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Empty Item Name.") + blanks, MsgButtons::OK, MsgIcon::Information,
                     QStringLiteral("Trevanto")),
              MsgResult::OK);
    EXPECT_EQ(MsgBox(twoLines, MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Error")),
              MsgResult::Cancel);

    ASSERT_EQ(boxes.count(), 3);
    // No title of its own: the application title, product, blank, version.
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Trevanto 1.1"));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Empty Item Name.") + blanks);
    // 16 characters of text plus 42 blanks make 58: trailing blanks are kept, not trimmed.
    EXPECT_EQ(boxes.shown()[1].text.size(), 16 + 42);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Trevanto"));
    EXPECT_EQ(boxes.shown()[2].text, twoLines);
    EXPECT_EQ(boxes.shown()[2].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Error"));
}

TEST_F(MessagesTest, AnAnswerFunctionSeesTheBox)
{
    ScriptedMessages boxes;
    // The function chooses the answer from the recorded box; a prefix test is used because the
    // text ends in 46 blanks.
    boxes.answerWith([](const testsupport::ShownBox& box) {
        return box.text.startsWith(QLatin1String("Burn CD?")) ? MsgResult::OK : MsgResult::Cancel;
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Burn CD?") + QString(46, QLatin1Char(' ')), MsgButtons::OKCancel,
                     MsgIcon::None),
              MsgResult::OK);
}

// Static, as the failure checks below need.
static MsgResult g_result;

TEST_F(MessagesTest, AnUnexpectedBoxFailsTheTestAndGetsTheDismissAnswer)
{
    // With no answer scripted, the box fails the test with its quoted text and gets the dismiss
    // answer: Cancel for Yes/No/Cancel, and No for a Yes/No box, which has no Cancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            g_result = MsgBox(QStringLiteral("Surprise"), MsgButtons::YesNoCancel, MsgIcon::Information);
        },
        "unexpected message box: \"Surprise\"");
    EXPECT_EQ(g_result, MsgResult::Cancel);

    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            g_result = MsgBox(QStringLiteral("Question"), MsgButtons::YesNo, MsgIcon::Question);
        },
        "unexpected message box");
    EXPECT_EQ(g_result, MsgResult::No);
}

TEST_F(MessagesTest, AnAnswerTheBoxDoesNotOfferFailsAndUnusedAnswersFail)
{
    // Yes is not a button of an OK box, so the answer fails and the box still returns OK.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            boxes.answer(MsgResult::Yes);
            g_result = MsgBox(QStringLiteral("Done."), MsgButtons::OK, MsgIcon::Information);
        },
        "is not a button of the box");
    EXPECT_EQ(g_result, MsgResult::OK);

    // An answer left over when the scripted service goes away fails the test as never used.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            boxes.answer(MsgResult::Yes);
        },
        "never used");
}

TEST_F(MessagesTest, TheStrictServiceOfEveryTestRefusesUnexpectedBoxes)
{
    // No ScriptedMessages of this test: the strict per-test one answers.
    EXPECT_NONFATAL_FAILURE(g_result = MsgBox(QStringLiteral("Nobody asked"), MsgButtons::OK,
                                              MsgIcon::Information),
                            "unexpected message box");
    // For a box that offers only OK, the dismiss answer is OK.
    EXPECT_EQ(g_result, MsgResult::OK);
}

// Shows the request through the production service and, once the box is the
// active modal window, hands it to act (which answers it); a box that never
// becomes the active modal window is still closed, so the test cannot hang.
// Returns the service's result; *seen tells whether act ran.
MsgResult showProductionBox(const MessageBoxRequest& request, const std::function<void(QMessageBox&)>& act,
                            bool* seen)
{
    *seen = false;
    // Fires every 10 ms while the production box runs its own modal loop, since showMessage does
    // not return before the box is answered.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            poll.stop();
            *seen = true;
            act(*box);
        } else if (waited.elapsed() > 60000) {
            poll.stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<QMessageBox*>(w))
                    other->reject();
        }
    });
    poll.start(10);
    QtMessageService production;
    return production.showMessage(request);
}

TEST_F(MessagesTest, ProductionServiceShowsAQMessageBoxAndReturnsThePressedButton)
{
    QString seenText, seenTitle;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    MessageBoxRequest request;
    request.text = QStringLiteral("Erase?\r\n\r\nAre you sure?");
    request.buttons = MsgButtons::YesNo;
    request.icon = MsgIcon::Exclamation;
    request.title = QStringLiteral("Trevanto 1.1");
    bool answered = false;
    const MsgResult result = showProductionBox(request, [&](QMessageBox& box) {
        seenText = box.text();
        seenTitle = box.windowTitle();
        seenIcon = box.icon();
        box.button(QMessageBox::No)->click();
    }, &answered);
    ASSERT_TRUE(answered) << "no message box became the active modal window";
    EXPECT_EQ(result, MsgResult::No);
    // The service turns each CR-LF pair into a single newline before showing the text.
    EXPECT_EQ(seenText, QStringLiteral("Erase?\n\nAre you sure?"));
    EXPECT_EQ(seenTitle, QStringLiteral("Trevanto 1.1"));
    // The Exclamation icon is shown as QMessageBox's Warning icon.
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
}

// Enter presses the box's default button: Yes unless the caller names No.
TEST_F(MessagesTest, EnterPressesTheDefaultButtonTheCallerNames)
{
    struct Case {
        std::optional<MsgResult> defaultButton;
        MsgResult expected;
    };
    // Without a named default, Return gives Yes; with No named as default, Return gives No.
    for (const Case& c : {Case{std::nullopt, MsgResult::Yes}, Case{MsgResult::No, MsgResult::No}}) {
        SCOPED_TRACE(c.defaultButton ? "default No" : "no default named");
        MessageBoxRequest request;
        request.text = QStringLiteral("Exit anyway?");
        request.buttons = MsgButtons::YesNo;
        request.icon = MsgIcon::Exclamation;
        request.defaultButton = c.defaultButton;
        bool answered = false;
        const MsgResult result = showProductionBox(request, [](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Return);
        }, &answered);
        ASSERT_TRUE(answered) << "no message box became the active modal window";
        EXPECT_EQ(result, c.expected);
    }

    // The shorthand hands the default to the service.
    ScriptedMessages boxes;
    boxes.answer(MsgResult::No);
    // A fourth argument of MsgResult::No is taken as the default button; the title is left to the
    // application title.
    EXPECT_EQ(MsgBox(QStringLiteral("Exit anyway?"), MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::No),
              MsgResult::No);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().defaultButton, MsgResult::No);
    EXPECT_EQ(boxes.last().title, g_sAppTitle);
}

} // namespace
