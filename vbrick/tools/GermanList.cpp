/*
 * Joins items with commas, except the last, which follows the conjunction without a comma.
 */
#include "tools/GermanList.h"

namespace vbrick {

QString germanList(const QStringList& items, const QString& conjunction) {
    // An empty list gives an empty string, a single item stands without the conjunction.
    if (items.size() < 2) return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') +
           conjunction + QLatin1Char(' ') + items.last();
}

}  // namespace vbrick
