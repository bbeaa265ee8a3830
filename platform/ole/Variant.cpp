/*
 * Names, converts and prints the values of a dispatch interface. toInt32() is at the centre:
 * toInt16() narrows its result, toBool() falls back on it, and both text forms print integers
 * through it. The switches need VarType to list its kinds in the order of the variant's
 * alternatives, because type() is a cast of the variant's index.
 */
#include "ole/Variant.h"

#include <limits>

#include "ole/Exceptions.h"

QString varTypeName(VarType type) {
    switch (type) {
        case VarType::Empty:
            return QStringLiteral("VT_EMPTY");
        case VarType::Bool:
            return QStringLiteral("VT_BOOL");
        case VarType::I2:
            return QStringLiteral("VT_I2");
        case VarType::I4:
            return QStringLiteral("VT_I4");
        case VarType::Bstr:
            return QStringLiteral("VT_BSTR");
    }
    return {};
}

std::int32_t Variant::toInt32() const {
    switch (type()) {
        case VarType::Empty:
            return 0;
        case VarType::Bool:
            // True is stored as -1, so it converts to -1 and not to 1.
            return std::get<WireBool>(value_).bits;
        case VarType::I2:
            return std::get<std::int16_t>(value_);
        case VarType::I4:
            return std::get<std::int32_t>(value_);
        case VarType::Bstr: {
            bool ok = false;
            // Takes a whole decimal number that fits an int: " 42 " gives 42, while "", "1.5" and
            // "3000000000" all throw a type mismatch, the last one too, although it is a matter of
            // range.
            const int number = std::get<QString>(value_).trimmed().toInt(&ok);
            if (!ok) throw EOleSysError(hresult::TypeMismatch);
            return number;
        }
    }
    throw EOleSysError(hresult::TypeMismatch);
}

std::int16_t Variant::toInt16() const {
    const std::int32_t wide = toInt32();
    // Checked while the value is still wide, since the cast alone would change it silently: 40000
    // would become -25536.
    if (wide < std::numeric_limits<std::int16_t>::min() ||
        wide > std::numeric_limits<std::int16_t>::max()) {
        throw EOleSysError(QStringLiteral("Overflow"), hresult::Overflow);
    }
    return static_cast<std::int16_t>(wide);
}

bool Variant::toBool() const {
    // Text is compared with the two words first, whatever their case. Other text must be a number:
    // "0" is false, "-1" is true, and "yes" throws a type mismatch from toInt32().
    if (type() == VarType::Bstr) {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    }
    return toInt32() != 0;
}

QString Variant::toString() const {
    switch (type()) {
        case VarType::Empty:
            return {};
        case VarType::Bool:
            return toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case VarType::Bstr:
            return std::get<QString>(value_);
        case VarType::I2:
        case VarType::I4:
            return QString::number(toInt32());
    }
    return {};
}

QString Variant::describe() const {
    switch (type()) {
        case VarType::Empty:
            return QStringLiteral("empty");
        case VarType::Bool:
            return toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case VarType::Bstr:
            // The quotes tell the text "5" from the number 5, and the text "true" from the
            // boolean.
            return QLatin1Char('"') + std::get<QString>(value_) + QLatin1Char('"');
        case VarType::I2:
        case VarType::I4:
            return QString::number(toInt32());
    }
    return {};
}
