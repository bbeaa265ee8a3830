#pragma once

#include <QString>
#include <cstdint>
#include <variant>

// The kinds of value that travel through a dispatch interface.
enum class VarType { Empty, Bool, I2, I4, Bstr };

QString varTypeName(VarType type);

// A value of one of the dispatch kinds. Booleans are 16-bit (true is -1), as on the wire.
class Variant {
public:
    Variant() = default;
    explicit Variant(bool value) : value_(WireBool{static_cast<std::int16_t>(value ? -1 : 0)}) {}
    explicit Variant(std::int16_t value) : value_(value) {}
    explicit Variant(std::int32_t value) : value_(value) {}
    explicit Variant(const QString& text) : value_(text) {}

    VarType type() const { return static_cast<VarType>(value_.index()); }
    bool isEmpty() const { return type() == VarType::Empty; }

    // Conversions as the dispatcher makes them; a value that does not convert throws
    // EOleSysError with the type-mismatch code, one that does not fit the overflow code.
    bool toBool() const;
    std::int16_t toInt16() const;
    std::int32_t toInt32() const;
    QString toString() const;

    // The value as a journal or a test shows it: true, -1, "text", or empty.
    QString describe() const;

    bool operator==(const Variant& other) const = default;

private:
    struct WireBool {
        std::int16_t bits;
        bool operator==(const WireBool&) const = default;
    };
    std::variant<std::monostate, WireBool, std::int16_t, std::int32_t, QString> value_;
};
