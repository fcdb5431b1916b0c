/*
 * Builds the tag error value and the source text that names the running executable and a class.
 */
#include "base/tags/TagError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace app {

TagError::TagError(int32_t number, QString description, QString source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source))
{
    // what() returns a char pointer that must live as long as the error, so the message is built
    // once here and kept.
    m_what = (m_source + QStringLiteral(": ") + displayText()).toStdString();
}

QString TagError::displayText() const
{
    return m_description + QLatin1Char('(') + QString::number(m_number) + QLatin1Char(')');
}

QString TagErrorSource(const char* className)
{
    QString exe;
    // Without a QCoreApplication the path comes from the /proc/self/exe link. If no name results,
    // a fixed name is used.
    if (QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    else
        exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    QString base = QFileInfo(exe).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("trevanto");
    return base + QLatin1Char('.') + QLatin1String(className);
}

} // namespace app
