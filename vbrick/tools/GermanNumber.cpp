#include "tools/GermanNumber.h"

#include <QLocale>

namespace vbrick {

QString germanDecimal(double value, int decimals) {
    // Thousands stay ungrouped: "1.250,5" would read as two numbers to many a script, and the
    // brick's own texts never group them either.
    static const QLocale german = [] {
        QLocale locale(QLocale::German, QLocale::Germany);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return german.toString(value, 'f', decimals);
}

}  // namespace vbrick
