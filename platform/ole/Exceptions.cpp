/*
 * Builds the errors for failed component calls. A code on its own gets its text from a small
 * table, while a component's own description bypasses the table. Either way the base class stores
 * the message as UTF-8, which Message() reads back.
 */
#include "ole/Exceptions.h"

#include <array>
#include <utility>

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

QString sysErrorMessage(HResult code) {
    static const std::array<std::pair<HResult, const char*>, 7> known{{
        {hresult::NoInterface, "Interface not supported"},
        {hresult::Fail, "Unspecified error"},
        {hresult::MemberNotFound, "Member not found"},
        {hresult::TypeMismatch, "Type mismatch"},
        {hresult::BadParamCount, "Invalid number of parameters"},
        {hresult::ClassNotRegistered, "Class not registered"},
        {hresult::NotInitialized, "CoInitialize has not been called"},
    }};
    for (const auto& [known_code, text] : known) {
        if (known_code == code) return QString::fromLatin1(text);
    }
    // The cast to unsigned keeps the code's bits and avoids a minus sign: hresult::Overflow, which
    // is not in the table, gives "OLE error 8002000a".
    return QStringLiteral("OLE error %1")
        .arg(static_cast<std::uint32_t>(code), 8, 16, QLatin1Char('0'));
}

EOleSysError::EOleSysError(HResult code) : EOleSysError(sysErrorMessage(code), code) {}

EOleSysError::EOleSysError(const QString& message, HResult code)
    : EOleError(message), code_(code) {}

EOleException::EOleException(const QString& description, HResult code, const QString& source,
                             const QString& helpFile, int helpContext)
    : EOleSysError(description, code),
      source_(source),
      helpFile_(helpFile),
      helpContext_(helpContext) {}
