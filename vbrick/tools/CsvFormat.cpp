/*
 * Builds the runner's CSV as UTF-8 lines in one of two forms. The chosen CsvFormat is passed to
 * every call and decides names, separator and decimal sign together, so the header, numbers and
 * rows of one file must all be made with the same form.
 */
#include "tools/CsvFormat.h"

#include "BrickOperations.h"
#include "ReadableError.h"
#include "tools/GermanNumber.h"

namespace vbrick {

namespace {

// Time and pose, then each motor as its signed power and each sensor as its reading in the
// sensor's mode, as many as the brick has.
QStringList columnNames(CsvFormat format) {
    const bool german = format == CsvFormat::German;
    QStringList names =
        german ? QStringList{QStringLiteral("Zeit (ms)"), QStringLiteral("x (cm)"),
                             QStringLiteral("y (cm)"), QStringLiteral("Richtung (Grad)")}
               : QStringList{QStringLiteral("ms"), QStringLiteral("x_cm"), QStringLiteral("y_cm"),
                             QStringLiteral("heading_deg")};
    // Motors and sensors are numbered from 0, so the first plain motor column is "motor0". Rows
    // must give their cells in this same order, as nothing here matches cells to names.
    for (int motor = 0; motor < spirit::kMotorCount; ++motor) {
        names << (german ? QStringLiteral("Motor %1 (Leistung)") : QStringLiteral("motor%1"))
                     .arg(motor);
    }
    for (int sensor = 0; sensor < spirit::kSensorCount; ++sensor) {
        names << (german ? QStringLiteral("Sensor %1 (Wert)") : QStringLiteral("sensor%1"))
                     .arg(sensor);
    }
    return names;
}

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
    return csvRow(format, columnNames(format));
}

// QString::number writes a decimal point whatever the locale: 2.5 with two decimals becomes "2.50"
// in the plain form.
QString csvNumber(CsvFormat format, double value, int decimals) {
    return format == CsvFormat::German ? germanDecimal(value, decimals)
                                       : QString::number(value, 'f', decimals);
}

// Cells are joined as they are, without quoting, so none may hold the separator or a line break.
QByteArray csvRow(CsvFormat format, const QStringList& cells) {
    return (cells.join(separator(format)) + QLatin1Char('\n')).toUtf8();
}

}  // namespace vbrick
