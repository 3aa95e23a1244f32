/*
 * Checks that encodeCp1252 turns Latin letters and the euro sign into one byte each and puts one
 * '?' for each character outside the code page, a surrogate pair included, and that decoding then
 * encoding all 256 byte values returns them unchanged.
 */
#include "platform/rtl/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EncodesLatinLettersTheEuroAndReplacesWhatItLacks)
{
    EXPECT_EQ(platform::encodeCp1252(QString::fromUtf8("Ç Á ª € São")),
              QByteArray("\xC7 \xC1 \xAA \x80 S\xE3o"));
    EXPECT_EQ(platform::encodeCp1252(QString::fromUtf8("Ł中→")), QByteArray("???"));
    EXPECT_EQ(platform::encodeCp1252(QString::fromUtf8("a😀b")), QByteArray("a?b"));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(platform::encodeCp1252(platform::decodeCp1252(all)), all);
    EXPECT_EQ(platform::decodeCp1252(QByteArray("\x80\x8A\x9C")), QString::fromUtf8("€Šœ"));
}
