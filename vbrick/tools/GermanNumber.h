#pragma once

#include <QString>

namespace vbrick {

// A number with a fixed count of decimals as a German reader writes it, with a decimal comma and
// no grouping of thousands ("94,0", "-12,35"), as the brick window writes "0,50 s".
QString germanDecimal(double value, int decimals);

}  // namespace vbrick
