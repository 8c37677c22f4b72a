// The shared text and number rules.
#include "common/TextRules.h"

#include <gtest/gtest.h>

using namespace TextRules;

// NumericValue reads the longest leading number and ignores the rest: blanks inside digit groups
// are skipped ("1 000" gives 1000), an exponent with digits is read ("1.5e3x" gives 1500) and a
// bare "e" is not, and a second point stops the reading ("1.2.3" gives 1.2).
TEST(TextRules, NumericValueReadsTheLeadingNumber)
{
    struct Case { const char* text; double expected; } cases[] = {
        {"12.5 kg", 12.5}, {"75%", 75}, {"", 0}, {"abc", 0}, {"  -3.25", -3.25}, {"1 000", 1000},
        {"1.5e3x", 1500}, {"2e", 2}, {".5", 0.5}, {"+7", 7}, {"1.2.3", 1.2}, {"-", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf8(c.text)), c.expected) << c.text;
        // Whether a number was there at all: only the texts whose first non-blank is a digit, sign or point.
        double v = -1;
        const bool has = LeadingNumber(QString::fromUtf8(c.text), v);
        // Comparing with expected != 0 works only because no case above expects 0 from a text that
        // does hold a number; "0 kg" is checked separately below for that reason.
        EXPECT_EQ(has, c.expected != 0) << c.text;
        // When there is no number, v is set to 0, replacing its starting value of -1.
        EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
    }
    double zero = -1;
    EXPECT_TRUE(LeadingNumber(QStringLiteral("0 kg"), zero));
    EXPECT_EQ(zero, 0.0);
    EXPECT_EQ(NumericValue(QVariant()), 0.0);
    EXPECT_EQ(NumericValue(QVariant(12.5)), 12.5);
}

// StrictNumber accepts a text only if all of it is a number, apart from surrounding blanks; an
// exponent such as "1e3" is allowed.
TEST(TextRules, StrictNumberAcceptsOnlyWholeNumbers)
{
    struct Case { const char* text; bool ok; double value; } cases[] = {
        {"12.5", true, 12.5}, {" 1.50 ", true, 1.5}, {"-2", true, -2}, {"", false, 0},
        {"12.5 kg", false, 0}, {"abc", false, 0}, {"1e3", true, 1000},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(StrictNumber(QString::fromUtf8(c.text), v), c.ok) << c.text;
        // The value is checked only on success, so a failed call may leave v at any value.
        if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    double v = 0;
    EXPECT_FALSE(StrictNumber(QVariant(), v));
    EXPECT_TRUE(StrictNumber(QVariant(3), v));
    EXPECT_EQ(v, 3);
}

TEST(TextRules, DecimalTexts)
{
    EXPECT_EQ(DecimalText(12.5), "12.5");
    EXPECT_EQ(DecimalText(25), "25");
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(0.1 + 0.2), "0.3");
    // 1e15, a number with 16 digits, is written with an exponent, while the 15-digit number below
    // is written out in full.
    EXPECT_EQ(DecimalText(1e15), "1E+15");
    EXPECT_EQ(DecimalText(123456789012345.0), "123456789012345");
    EXPECT_EQ(DecimalText(-0.0001), "-0.0001");
    EXPECT_EQ(DecimalTextSingle(7986.0f), "7986");
    // The single-precision version formats floats at float precision, so the product of 6000.0f
    // and 1.1f shows as 6600.
    EXPECT_EQ(DecimalTextSingle(6000.0f * 1.1f), "6600");
    EXPECT_EQ(DecimalTextSingle(0.1f), "0.1");
    EXPECT_EQ(DisplayText(QVariant()), "");
    EXPECT_EQ(DisplayText(QVariant(1.50)), "1.5");
}

// Money written with two decimals: half away from zero, from the number's 15 significant digits (so 1.005,
// stored as 1.00499999999999989..., still gives 1.01), as the classic number formatting did.
TEST(TextRules, TwoDecimalTextRoundsHalfAwayFromZero)
{
    // The cases include carries into a new digit (0.995 gives "1.00", 999.995 gives "1000.00"),
    // negatives that round to zero losing their minus sign, values far too small to show rounding
    // to "0.00", and 1e20 written out in full with no exponent.
    const struct { double value; const char* text; } cases[] = {
        {200.625, "200.63"}, {0.125, "0.13"},     {-0.125, "-0.13"},     {1.005, "1.01"},
        {2.675, "2.68"},     {0.995, "1.00"},     {999.995, "1000.00"},  {-999.995, "-1000.00"},
        {0.005, "0.01"},     {0.0049, "0.00"},    {-0.004, "0.00"},      {0, "0.00"},
        {12.5, "12.50"},     {3, "3.00"},         {0.1 + 0.2, "0.30"},   {1234567.891, "1234567.89"},
        {12.3449, "12.34"},  {5e-300, "0.00"},    {1e20, "100000000000000000000.00"},
        {123456789012.345, "123456789012.35"},
    };
    for (const auto& c : cases) EXPECT_EQ(TwoDecimalText(c.value), QString::fromLatin1(c.text)) << c.value;
}
