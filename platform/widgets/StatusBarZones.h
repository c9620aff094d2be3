#pragma once

#include "platform/widgets/DialogUnits.h"
#include "platform/widgets/StatusSink.h"

#include <QList>

class QLabel;
class QStatusBar;

namespace notivar {

// Status-bar zones from widths in dialog units: a negative width shares the
// width the fixed zones leave, at least its width without the sign. Texts
// sent to the sink go to the first zone.
class StatusBarZones : public StatusSink {
public:
    StatusBarZones(QStatusBar* bar, const QList<int>& widths, const DialogUnits& units);

    void showStatus(const QString& text) override;
    QLabel* zone(int index) const { return m_zones.value(index); }
    int count() const { return m_zones.size(); }

private:
    QList<QLabel*> m_zones;
};

} // namespace notivar
