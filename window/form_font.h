#pragma once

#include <QFont>

namespace orvik {

// The form's typeface: MS Sans Serif, bold. Where it is missing (on Linux it always is)
// the platform's sans-serif bold stands in.
QFont FormFont(qreal pointSize);

}  // namespace orvik
