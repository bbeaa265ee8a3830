#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vbrick {

// The two forms of the runner's CSV. German, the default, is what a spreadsheet set to German
// reads as numbers: semicolons between the columns, decimal commas and German column names with
// their units. Plain is for scripts: commas, decimal points and short English column names. Both
// are UTF-8; the column names keep to ASCII, so that no program guesses their encoding wrong.
enum class CsvFormat { German, Plain };

// The form named by --csv-format: "de" or "plain". Throws spirit::ReadableError naming the
// option and the known forms for any other name.
CsvFormat csvFormatNamed(const QString& name);

// The first line, with its line end; it also tells a CSV of an earlier run.
QByteArray csvHeader(CsvFormat format);
// A number with that many decimals, in the form's notation.
QString csvNumber(CsvFormat format, double value, int decimals);
// A row of cells, with its line end.
QByteArray csvRow(CsvFormat format, const QStringList& cells);

}  // namespace vbrick
