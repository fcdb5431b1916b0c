/*
 * Checks the key filter for file-name boxes: each of nine reserved characters is zeroed and raises
 * a balloon on the box with one fixed warning, while letters, digits, space, dot, dash and
 * underscore pass unchanged.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "components/platform/FileNameKey.h"
#include "components/winctl/cBalloonTip.h"

using namespace app;

TEST(ValidateFileNameKey, IllegalCharactersAreSwallowedWithABalloon)
{
    QLineEdit box;
    for (char c : std::string("/\\:?*<>\"|")) {
        int16_t key = c;
        ValidateFileNameKey(&box, key);
        // A zeroed key means the box never receives the character; streaming c names the failing
        // character.
        EXPECT_EQ(key, 0) << c;
        EXPECT_EQ(cBalloonTip::lastShownTarget(), &box);
    }
    EXPECT_EQ(cBalloonTip::lastShownText(),
              QStringLiteral("Illegal name.\r\n\r\nThe chars:   /\\:?*<>\"|   are not legal."));
}

TEST(ValidateFileNameKey, OrdinaryCharactersPass)
{
    QLineEdit box;
    for (char c : std::string("-_.aZ9 ")) {
        int16_t key = c;
        ValidateFileNameKey(&box, key);
        EXPECT_EQ(key, c);
    }
}
