#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

// The platform's error kinds. Every error carries a message a person can read; the class name
// tells the kind, as the last-chance handler shows it.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
    virtual QString className() const { return QStringLiteral("Exception"); }
};

using HResult = std::int32_t;

namespace hresult {
constexpr HResult fromBits(std::uint32_t bits) {
    return static_cast<HResult>(bits);
}
inline constexpr HResult NoInterface = fromBits(0x80004002);
inline constexpr HResult Fail = fromBits(0x80004005);
inline constexpr HResult MemberNotFound = fromBits(0x80020003);
inline constexpr HResult TypeMismatch = fromBits(0x80020005);
inline constexpr HResult Exception = fromBits(0x80020009);
inline constexpr HResult Overflow = fromBits(0x8002000A);
inline constexpr HResult BadParamCount = fromBits(0x8002000E);
inline constexpr HResult ClassNotRegistered = fromBits(0x80040154);
inline constexpr HResult NotInitialized = fromBits(0x800401F0);
}  // namespace hresult

// The platform's text for a failure code, or "OLE error" with the code in eight hex digits.
QString sysErrorMessage(HResult code);

class EOleError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EOleError"); }
};

// A call that failed without exception information: the text is the platform's for the code.
class EOleSysError : public EOleError {
public:
    explicit EOleSysError(HResult code);
    EOleSysError(const QString& message, HResult code);
    HResult ErrorCode() const { return code_; }
    QString className() const override { return QStringLiteral("EOleSysError"); }

private:
    HResult code_;
};

// A call the component rejected with exception information.
class EOleException : public EOleSysError {
public:
    EOleException(const QString& description, HResult code, const QString& source,
                  const QString& helpFile = {}, int helpContext = 0);
    QString Source() const { return source_; }
    QString HelpFile() const { return helpFile_; }
    int HelpContext() const { return helpContext_; }
    QString className() const override { return QStringLiteral("EOleException"); }

private:
    QString source_;
    QString helpFile_;
    int helpContext_;
};
