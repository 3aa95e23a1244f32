#pragma once

#include <QIcon>

namespace platform::report {

// The picture of the print button: the theme's printer when it has one, a drawn printer otherwise.
QIcon printerIcon();

} // namespace platform::report
