#pragma once
// Qt's texts in failure messages: gtest prints a value through a PrintTo it
// finds by argument-dependent lookup, so these are declared in Qt's own
// namespace. Without them a QString prints as a list of "2-byte object"
// dumps. A QString prints as its text in double quotes on one line (line
// breaks and other control characters escaped), a QByteArray the same with
// every byte above ASCII escaped, a QStringList as a list of such texts.
//
// Every translation unit of the tests must see the same printers (a
// comparison printed two ways would be two differing definitions of gtest's
// printer), so the build includes this header in each of them (see
// tests/CMakeLists.txt); no test includes it itself.
#include <QtCore/qglobal.h>

#include <iosfwd>

QT_BEGIN_NAMESPACE
class QString;
class QByteArray;

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
QT_END_NAMESPACE
