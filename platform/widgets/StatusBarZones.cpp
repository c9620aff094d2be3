/*
 * Creates one sunken label per width as a child of the status bar and sends status texts to the
 * first.
 */
#include "StatusBarZones.h"

#include <QLabel>
#include <QStatusBar>

namespace notivar {

StatusBarZones::StatusBarZones(QStatusBar* bar, const QList<int>& widths,
                               const DialogUnits& units) {
    for (int i = 0; i < widths.size(); ++i) {
        const int w = widths[i];
        auto* zone = new QLabel(bar);
        zone->setObjectName(QStringLiteral("statusZone%1").arg(i + 1));
        zone->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A width of -100 gives a label at least units.x(100) wide that stretches; zero or more is
        // fixed. Permanent widgets sit to the right of the stretching ones, whatever their order
        // in the list.
        if (w < 0) {
            zone->setMinimumWidth(units.x(-w));
            bar->addWidget(zone, 1);
        } else {
            zone->setFixedWidth(units.x(w));
            bar->addPermanentWidget(zone, 0);
        }
        m_zones.append(zone);
    }
}

void StatusBarZones::showStatus(const QString& text) {
    if (!m_zones.isEmpty())
        m_zones.first()->setText(text);
}

} // namespace notivar
