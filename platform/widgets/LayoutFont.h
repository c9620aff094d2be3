#pragma once

#include <QFont>
#include <QString>

namespace notivar {

// The family that serves a layout's font name on this machine. Names the
// machine lacks ("MS Sans Serif", "Arial Black", "Times New Roman") are
// resolved through fontconfig's matching, as fc-match does.
QString resolveFontFamily(const QString& name);

// The desktop's font size in points, which a layout's 8 points stand for.
double desktopPointSize();

// A QFont for a layout font: name, size in points as the layout gives it
// (scaled so that 8 is the desktop's size), weight 100..900 (400
// normal, 700 bold; 0 = normal), italic.
QFont layoutFont(const QString& name, int points, int weight = 400, bool italic = false);

} // namespace notivar
