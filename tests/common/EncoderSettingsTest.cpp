/*
 * Checks that a new MP3 settings record has zero in its padding bytes and that bitrates are looked
 * up by list position.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "base/common/EncoderSettings.h"

using namespace app;

TEST(EncoderSettings, NewRecordsAreAllZeroBytesIncludingGaps)
{
    Mp3EncoderSettings mp3;
    mp3.Bitrate = 192;
    mp3.WriteVbrTag = kFlagOn;
    // Copying out the raw bytes reaches padding that no member can read.
    unsigned char raw[sizeof mp3];
    std::memcpy(raw, &mp3, sizeof mp3);
    for (size_t gap : {18u, 19u, 30u, 31u, 38u, 39u, 54u, 55u})
        EXPECT_EQ(raw[gap], 0) << "gap byte " << gap;
    EXPECT_EQ(raw[52], 0xFF);
    EXPECT_EQ(raw[53], 0xFF);
    EXPECT_EQ(raw[4], 192);
}

TEST(EncoderSettings, BitrateListPositions)
{
    EXPECT_EQ(Mp3BitrateAt(0), 8);
    EXPECT_EQ(Mp3BitrateAt(9), 96);
    EXPECT_EQ(Mp3BitrateAt(11), 128);
    EXPECT_EQ(Mp3BitrateAt(18), 320);
    // Positions outside the list, 19 or -1, give 0.
    EXPECT_EQ(Mp3BitrateAt(19), 0);
    EXPECT_EQ(Mp3BitrateAt(-1), 0);
}
