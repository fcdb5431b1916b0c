/*
 * Provides small building blocks shared by the settings windows. LinkLabel and ColorSwatch raise
 * Click on a left-button release inside them, and EtchedLine draws a sunken separator. Free
 * helpers place widgets in twips, shrink button text until it fits, and copy ListState values and
 * 0/1/2 box values between the settings rules and the Qt widgets. The push helpers block the
 * target widget's signals, so loading settings into a control does not run its change handlers.
 * The pull helpers only read.
 */
#include "gui/settings/frmSettingsControls.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "components/dialogs/CommonDialogs.h"
#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/platform/Twips.h"
#include "base/settings/ListState.h"

namespace app {

LinkLabel::LinkLabel(const QString& caption, QWidget* parent, const QIcon& icon, const QString& toolTip)
    : QWidget(parent), m_icon(new QLabel(this)), m_text(new QLabel(caption, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    // Without an icon the icon label is hidden, so the layout gives it no room and the caption
    // starts at the left edge.
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(16, 16));
    else
        m_icon->hide();
    row->addWidget(m_icon);
    row->addWidget(m_text);
    QFont f = m_text->font();
    f.setUnderline(true);
    m_text->setFont(f);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_text->setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    setToolTip(toolTip.isEmpty() ? caption : toolTip);
    // A fixed size policy stops layouts from stretching the widget, so the clickable area stays
    // close to the caption.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString LinkLabel::Caption() const { return m_text->text(); }

void LinkLabel::setCaption(const QString& caption) { m_text->setText(caption); }

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // This acts on release rather than press, and only while the pointer is still inside, so
    // pressing and then dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent)
{
    // A plain grey line all round, so a white swatch still shows its edges
    // on a white window.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    // The swatch starts at colour number 0, the same as m_color's default, so the palette and
    // BackColor() agree from the start.
    setBackColor(0);
}

void ColorSwatch::setBackColor(int32_t color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, OleToColor(uint32_t(color)));
    setPalette(pal);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

EtchedLine::EtchedLine(Qt::Orientation orientation, QWidget* parent) : QFrame(parent)
{
    setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
}

QLabel* makeHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setUnderline(true);
    label->setFont(f);
    return label;
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    const QSize hint = widget->sizeHint();
    // A negative width or height means "use the size hint". The hint is already in pixels, so only
    // sizes that are given go through TwipsToPixels.
    const int w = width >= 0 ? TwipsToPixels(width) : hint.width();
    const int h = height >= 0 ? TwipsToPixels(height) : hint.height();
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), w, h);
}

void shrinkFontToFit(QAbstractButton* widget, int roomPixels)
{
    QFont f = widget->font();
    const int room = roomPixels;
    // The font steps down 0.25 point at a time. An 8.25-point font reaches 6.0 after nine steps
    // and stops there even if the text still overflows. A pixel-sized font reports pointSizeF() as
    // -1, so it is never shrunk.
    while (QFontMetrics(f).horizontalAdvance(widget->text()) > room && f.pointSizeF() > 6.0)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    widget->setFont(f);
}

void pushList(QComboBox* box, const ListState& list)
{
    const QSignalBlocker block(box);
    // Items are reloaded only when the count or some entry's text differs. An unchanged list keeps
    // its items, and only the selection is reapplied.
    if (box->count() != list.count() || [&] {
            for (int i = 0; i < list.count(); ++i)
                if (box->itemText(i) != list.entries()[i])
                    return true;
            return false;
        }()) {
        box->clear();
        box->addItems(list.entries());
    }
    box->setCurrentIndex(list.index());
    if (box->isEditable())
        box->setEditText(list.text());
}

void pullList(const QComboBox* box, ListState& list)
{
    // A non-editable box passes an empty text, so only its index carries the choice.
    list.setRaw(box->currentIndex(), box->isEditable() ? box->currentText() : QString());
}

void pushBox(QCheckBox* box, int16_t value)
{
    const QSignalBlocker block(box);
    // Tristate is on only for value 2, so a box pushed as 0 or 1 toggles between two states when
    // clicked. Any value other than 1 or 2 shows as cleared.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int16_t pullBox(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void ApplySkinBackColor(const QList<QWidget*>& widgets)
{
    const std::optional<QColor> back = SkinBackColor();
    // With no skin colour, the widgets keep their current background.
    if (!back)
        return;
    for (QWidget* w : widgets)
        SetBackColor(w, *back);
}

QFont settingsFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

QString selectDestinationFolder(const QComboBox* txtToPath, QWidget* owner)
{
    QString folder = BrowseForFolder(QStringLiteral("Select a new directory"), txtToPath->currentText(), owner, true,
                                     QString(), true, false);
    // A trailing "/" is added so a file name can be appended directly. An empty result (cancelled)
    // stays empty.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace app
