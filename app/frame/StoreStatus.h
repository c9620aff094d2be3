#pragma once

#include "store/core/ChangeFeed.h"

#include <QObject>
#include <QPointer>

class QLabel;

namespace notivar::frame {

// "1,204 entries · last saved 10:42 at station X": the store as the change
// feed last told it. The count goes into the status bar's second zone and
// the last save into its third, which nothing else writes to, so the message
// zone keeps its whole width; a text longer than its zone is cut with an
// ellipsis and shown whole in the zone's tooltip. Empty while no window
// hears the store.
class StoreStatus : public QObject {
    Q_OBJECT
public:
    StoreStatus(QLabel* entriesZone, QLabel* savedZone, QObject* parent = nullptr);

    // Both parts as one line, as a screen reader or a test reads them.
    QString text() const;

    static QString entriesText(qint64 entries);
    static QString savedText(const std::optional<store::Change>& lastSave);

private:
    void update();
    static void show(QLabel* zone, const QString& text);

    QPointer<QLabel> m_entries;
    QPointer<QLabel> m_saved;
    QString m_entriesText;
    QString m_savedText;
};

} // namespace notivar::frame
