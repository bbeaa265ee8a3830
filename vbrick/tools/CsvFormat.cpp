#include "CsvFormat.h"

#include <iterator>

#include "GermanNumber.h"
#include "ReadableError.h"

namespace vbrick {

namespace {

// A motor is its signed power, a sensor its reading in the sensor's mode.
constexpr const char* kGermanColumns[] = {"Zeit (ms)",
                                          "x (cm)",
                                          "y (cm)",
                                          "Richtung (Grad)",
                                          "Motor 0 (Leistung)",
                                          "Motor 1 (Leistung)",
                                          "Motor 2 (Leistung)",
                                          "Sensor 0 (Wert)",
                                          "Sensor 1 (Wert)",
                                          "Sensor 2 (Wert)"};
constexpr const char* kPlainColumns[] = {"ms",     "x_cm",   "y_cm",    "heading_deg", "motor0",
                                         "motor1", "motor2", "sensor0", "sensor1",     "sensor2"};
static_assert(std::size(kGermanColumns) == std::size(kPlainColumns));

QChar separator(CsvFormat format) {
    return format == CsvFormat::German ? QLatin1Char(';') : QLatin1Char(',');
}

}  // namespace

CsvFormat csvFormatNamed(const QString& name) {
    if (name == QLatin1String("de")) return CsvFormat::German;
    if (name == QLatin1String("plain")) return CsvFormat::Plain;
    throw spirit::ReadableError(QStringLiteral("--csv-format: keine Form „%1“ (bekannt: de, plain)")
                                    .arg(name)
                                    .toStdString());
}

QByteArray csvHeader(CsvFormat format) {
    QStringList names;
    for (std::size_t column = 0; column < std::size(kPlainColumns); ++column) {
        names << QString::fromLatin1(format == CsvFormat::German ? kGermanColumns[column]
                                                                 : kPlainColumns[column]);
    }
    return csvRow(format, names);
}

QString csvNumber(CsvFormat format, double value, int decimals) {
    return format == CsvFormat::German ? germanDecimal(value, decimals)
                                       : QString::number(value, 'f', decimals);
}

QByteArray csvRow(CsvFormat format, const QStringList& cells) {
    return (cells.join(separator(format)) + QLatin1Char('\n')).toUtf8();
}

}  // namespace vbrick
