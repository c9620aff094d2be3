#pragma once

#include "store/core/ChangeFeed.h"

#include <QLabel>

namespace notivar::frame {

// "1,204 entries · last saved 10:42 at station X": the store as the change
// feed last told it, in the frame's status bar beside the message zone.
// Empty while no window hears the store.
class StoreStatus : public QLabel {
    Q_OBJECT
public:
    explicit StoreStatus(QWidget* parent = nullptr);

    static QString describe(qint64 entries, const std::optional<store::Change>& lastSave);

private:
    void update();
};

} // namespace notivar::frame
