#include "StoreStatus.h"

#include <QLocale>

namespace notivar::frame {

StoreStatus::StoreStatus(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("storeStatus"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hide();
    connect(&store::ChangeFeed::instance(), &store::ChangeFeed::tallyChanged, this,
            &StoreStatus::update);
    update();
}

QString StoreStatus::describe(qint64 entries, const std::optional<store::Change>& lastSave) {
    if (entries < 0)
        return {};
    // Grouped the way the figures are quoted to users everywhere here.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString out = entries == 1 ? tr("1 entry") : tr("%1 entries").arg(english.toString(entries));
    if (lastSave) {
        out += tr(" · last saved %1").arg(lastSave->at.toLocalTime().toString("HH:mm"));
        if (!lastSave->station.isEmpty())
            out += tr(" at station %1").arg(lastSave->station);
    }
    return out;
}

void StoreStatus::update() {
    const store::ChangeFeed& feed = store::ChangeFeed::instance();
    const QString shown = describe(feed.entries(), feed.lastSave());
    setText(shown);
    setVisible(!shown.isEmpty());
}

} // namespace notivar::frame
