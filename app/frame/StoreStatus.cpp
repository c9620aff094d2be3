/*
 * Keeps two status bar labels in step with the store's change feed. The constructor and each later
 * tallyChanged signal run update(), which reads the feed, stores both texts for text() and passes
 * them to show() for fitting.
 */
#include "StoreStatus.h"

#include <QLabel>
#include <QLocale>

namespace notivar::frame {

StoreStatus::StoreStatus(QLabel* entriesZone, QLabel* savedZone, QObject* parent)
    : QObject(parent), m_entries(entriesZone), m_saved(savedZone) {
    connect(&store::ChangeFeed::instance(), &store::ChangeFeed::tallyChanged, this,
            &StoreStatus::update);
    // The signal reports only later changes, so the figures already in the feed are read here.
    update();
}

QString StoreStatus::entriesText(qint64 entries) {
    if (entries < 0)
        return {};
    // Grouped the way the figures are quoted to users everywhere here.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Only exactly 1 takes the singular: 0 gives "0 entries" and 1204 gives "1,204 entries".
    return entries == 1 ? tr("1 entry") : tr("%1 entries").arg(english.toString(entries));
}

QString StoreStatus::savedText(const std::optional<store::Change>& lastSave) {
    if (!lastSave)
        return {};
    QString out = tr("last saved %1").arg(lastSave->at.toLocalTime().toString("HH:mm"));
    if (!lastSave->station.isEmpty())
        out += tr(" at station %1").arg(lastSave->station);
    return out;
}

QString StoreStatus::text() const {
    if (m_savedText.isEmpty())
        return m_entriesText;
    return m_entriesText + QStringLiteral(" \u00B7 ") + m_savedText;
}

void StoreStatus::show(QLabel* zone, const QString& text) {
    // The labels are held by QPointer, so one destroyed earlier arrives here as null.
    if (!zone)
        return;
    // A contents width of 200 with a margin of 3 leaves 200 - 6 - 4 = 190 pixels.
    const int room = zone->contentsRect().width() - 2 * zone->margin() - 4;
    const QString shown = zone->fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0));
    zone->setText(shown);
    zone->setToolTip(shown == text ? QString() : text);
    zone->setAccessibleName(text);
}

void StoreStatus::update() {
    const store::ChangeFeed& feed = store::ChangeFeed::instance();
    m_entriesText = entriesText(feed.entries());
    // Without a count the save text is dropped too.
    m_savedText = m_entriesText.isEmpty() ? QString() : savedText(feed.lastSave());
    show(m_entries, m_entriesText);
    show(m_saved, m_savedText);
}

} // namespace notivar::frame
