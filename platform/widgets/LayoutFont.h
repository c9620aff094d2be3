#pragma once

#include <QFont>
#include <QString>

namespace notivar {

// The family that serves a layout's font name on this machine. Names the
// machine lacks ("MS Sans Serif", "Arial Black", "Times New Roman") are
// resolved through fontconfig's matching, as fc-match does.
QString resolveFontFamily(const QString& name);

// A QFont for a layout font: name, size in points, weight 100..900 (400
// normal, 700 bold; 0 = normal), italic.
QFont layoutFont(const QString& name, int points, int weight = 400, bool italic = false);

} // namespace notivar
