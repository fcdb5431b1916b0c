#include "gui/common/g_frmNotes.h"

#include "components/platform/Messages.h"
#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "base/common/NotesFile.h"
#include "base/common/TextFiles.h"
#include "base/settings/AppState.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace app {

g_frmNotes::g_frmNotes(QWidget* owner)
    : Form(owner)
{
    setObjectName(QStringLiteral("g_frmNotes"));
    setCaption(QStringLiteral("Notes"));
    setStartCentredOnScreen(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    resize(TwipsToPixels(8115), TwipsToPixels(5445));
}

QString g_frmNotes::NotesText() const
{
    QString text = Text1->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void g_frmNotes::setNotesText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Text1->setPlainText(shown);
}

void g_frmNotes::Form_Load()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    CentreOnScreen();
    Text1->move(0, 0);
    Form_Resize();

    const QString path = NotesFilePath();
    if (!QFileInfo::exists(path)) {
        // The first time: an empty notes file. When it cannot be made the
        // window opens empty; saving at close reports the problem.
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly))
            return;
        create.close();
    }
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return;
    QString text;
    for (const QString& line : *lines)
        text += line + QStringLiteral("\r\n");
    if (text.size() > 2)
        setNotesText(text.chopped(2));
}

void g_frmNotes::Form_Resize()
{
    Text1->resize(qMax(0, TwipsToPixels(Width() - 100)), qMax(0, TwipsToPixels(Height() - 500)));
}

void g_frmNotes::Form_Unload(int& cancel)
{
    QString why;
    if (!WriteTextFile(NotesText(), NotesFilePath(), &why) && !closeUnsaved(why)) {
        cancel = 1;
        return;
    }
    emit NotesStatusChanged(GetNotesToStatus());
}

bool g_frmNotes::closeUnsaved(const QString& why)
{
    const QString failed = NotesSaveFailedText(why);
    if (!g_bAppExiting) {
        // The window stays with the text; closing it again saves it.
        MsgBox(failed, MsgButtons::OK, MsgIcon::Information, QString(), this);
        return false;
    }
    // The program is closing: the text goes only when the user says so, and
    // Enter keeps it; otherwise the window stays and the program with it.
    return MsgBox(failed + QStringLiteral("\r\n\r\nExit anyway and lose the text typed in the notes?"),
                  MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::No, QString(), this)
        == MsgResult::Yes;
}

} // namespace app
