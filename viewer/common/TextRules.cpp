/*
 * Converts between numbers and text. LeadingNumber and NumericValue read whatever number starts
 * the text, always with "." as the point, and give 0 instead of failing. StrictNumber accepts only
 * a whole number in the system locale. Output uses printf's general form for DecimalText and a
 * rounding of its own on the digit string for TwoDecimalText.
 */
#include "common/TextRules.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace TextRules {

double NumericValue(const QString& text)
{
    double value = 0.0;
    LeadingNumber(text, value);
    return value;
}

bool LeadingNumber(const QString& text, double& value)
{
    value = 0.0;
    // Collect the leading number with blanks removed, then let the C library read it.
    QString digits;
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] { while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i; };
    skipBlanks();
    if (i < n && (text[i] == '+' || text[i] == '-')) { digits += text[i]; ++i; }
    bool any = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Blanks inside the number are dropped, so "1 000.5" reads as 1000.5; a second "." ends
        // the number, so "1.2.3" gives 1.2.
        if (c == ' ' || c == '\t') continue;
        if (c.isDigit() && c.unicode() < 128) { digits += c; any = true; }
        else if (c == '.' && !point) { digits += c; point = true; }
        else break;
    }
    // A sign or point without digits, as in "-" or ".", is not a number.
    if (!any) return false;
    // Optional exponent, kept only when digits follow it.
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        int j = i + 1;
        // "d" and "D" are read as "e": "1.5D3" gives 1500, while "2e" or "2e+" gives 2.
        QString exp = QStringLiteral("e");
        while (j < n && text[j] == ' ') ++j;
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        bool expDigits = false;
        for (; j < n; ++j) {
            if (text[j] == ' ') continue;
            if (text[j].isDigit() && text[j].unicode() < 128) { exp += text[j]; expDigits = true; }
            else break;
        }
        if (expDigits) digits += exp;
    }
    // The collected text holds only ASCII signs, digits, "." and "e", so the Latin-1 conversion
    // keeps every character.
    value = std::strtod(digits.toLatin1().constData(), nullptr);
    return true;
}

double NumericValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    // Bool counts as a number here (true gives 1), while StrictNumber sends a Bool through its
    // text.
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::Bool:
        return value.toDouble();
    default:
        return NumericValue(value.toString());
    }
}

bool StrictNumber(const QString& text, double& result)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const QLocale locale = QLocale::system();
    double v = locale.toDouble(t, &ok);
    if (!ok) return false;
    if (!std::isfinite(v)) return false;
    result = v;
    return true;
}

bool StrictNumber(const QVariant& value, double& result)
{
    if (value.isNull() || !value.isValid()) return false;
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        result = value.toDouble();
        return true;
    default:
        // A Bool arrives here as "true" or "false", which the locale cannot read, so it is no
        // strict number.
        return StrictNumber(value.toString(), result);
    }
}

static QString GeneralText(double value, int digits)
{
    // Also catches -0.0, which compares equal to 0.0, so it shows as "0" and not "-0".
    if (value == 0.0) return QStringLiteral("0");
    char buf[64];
    // %G takes exponent form only when the exponent is below -4 or at least digits: with 15, 0.1
    // prints "0.1" and 1e20 prints "1E+20".
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    QString s = QString::fromLatin1(buf);
    // %G strips trailing zeros already; it writes at least two exponent digits as the classic form does.
    const QChar sep = QLocale::system().decimalPoint().at(0);
    if (sep != '.') s.replace('.', sep);
    return s;
}

QString DecimalText(double value) { return GeneralText(value, 15); }
QString DecimalTextSingle(float value) { return GeneralText(static_cast<double>(value), 7); }

QString TwoDecimalText(double value)
{
    // Infinity and not-a-number have no digits to round, so printf's own text for them is
    // returned.
    if (!std::isfinite(value)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", value);
        return QString::fromLatin1(buf);
    }
    // The number as its 15 significant digits (as every number is shown), then rounded to two decimals half
    // away from zero, as the classic number formatting did: 200.625 gives 200.63 and 1.005 gives 1.01.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));   // d.dddddddddddddde+XX
    // 200.625 prints as "2.00625000000000e+02": digits becomes "200625000000000", and the exponent
    // at offset 17 reads as 2.
    const QByteArray digits = QByteArray(buf, 1) + QByteArray(buf + 2, 14);
    // One digit before the point plus two after: for 200.625, kept is 5, giving "20062", and the
    // sixth digit "5" rounds it to "20063", shown as "200.63".
    const int kept = std::atoi(buf + 17) + 3;                    // the digits down to the hundredths
    QByteArray cents;                                            // the digits of the value times 100, rounded
    if (kept >= digits.size()) {
        cents = digits + QByteArray(kept - digits.size(), '0');
    } else {
        // Below 0.01, kept is zero or less: 0.005 has kept 0 and rounds "0" up to "1", giving
        // "0.01"; 0.0001 has kept -1, is not rounded and gives "0.00".
        cents = kept > 0 ? digits.left(kept) : QByteArray("0");
        if (kept >= 0 && digits[kept] >= '5') {
            qsizetype i = cents.size() - 1;
            for (; i >= 0 && cents[i] == '9'; --i) cents[i] = '0';
            if (i < 0) cents.prepend('1');
            else ++cents[i];
        }
    }
    while (cents.size() < 3) cents.prepend('0');
    // A value that rounds to all zeros, like -0.001, shows without a minus sign.
    const bool negative = value < 0 && cents.count('0') != cents.size();
    const QString text = QString::fromLatin1(cents.left(cents.size() - 2)) + QLocale::system().decimalPoint()
                         + QString::fromLatin1(cents.right(2));
    return negative ? QLatin1Char('-') + text : text;
}

QString DisplayText(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return DecimalText(value.toDouble());
    default:
        return value.toString();
    }
}

QString EnglishPart(const QString& name)
{
    int first = 0, last = int(name.size());
    while (first < last && name[first] == QLatin1Char(' ')) ++first;
    while (last > first && name[last - 1] == QLatin1Char(' ')) --last;
    const QString trimmed = name.mid(first, last - first);
    const int space = trimmed.indexOf(QLatin1Char(' '));
    // Only spaces are trimmed, not tabs; everything after the first inner space is kept, so "A B
    // C" gives "B C".
    return space < 0 ? trimmed : trimmed.mid(space + 1);
}

} // namespace TextRules
