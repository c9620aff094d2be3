#include "ChangeFeed.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>

namespace notivar::store {

namespace {
// After the store went away (a server restart): how soon to look again.
constexpr int kRetryMs = 2000;
constexpr int kBusyRetryMs = 20;
} // namespace

QString thisStation() {
    static const QString station = [] {
        QString user = qEnvironmentVariable("USER");
        if (user.isEmpty())
            user = qEnvironmentVariable("LOGNAME");
        const QString host = QSysInfo::machineHostName();
        return user.isEmpty() ? host : user + u'@' + host;
    }();
    return station;
}

QByteArray thisOrigin() {
    static const QByteArray origin = [] {
        QByteArray bytes(8, '\0');
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes.toHex();
    }();
    return origin;
}

ChangeFeed& ChangeFeed::instance() {
    static ChangeFeed* feed = [] {
        auto* f = new ChangeFeed;
        // Gone with the application, on its thread.
        if (QCoreApplication::instance())
            f->setParent(QCoreApplication::instance());
        return f;
    }();
    return *feed;
}

bool ChangeFeed::start() {
    ++m_holders;
    if (m_source)
        return true;
    if (!m_poll) {
        m_poll = new QTimer(this);
        connect(m_poll, &QTimer::timeout, this, &ChangeFeed::checkNow);
    }
    return openSource();
}

void ChangeFeed::stop() {
    if (m_holders == 0 || --m_holders > 0)
        return;
    closeSource();
    if (m_poll)
        m_poll->stop();
}

bool ChangeFeed::openSource() {
    std::unique_ptr<ChangeSource> source = createChangeSource();
    qint64 entries = -1;
    std::optional<Change> last;
    if (!source->open().ok() || !source->tally(entries, last).ok()) {
        retryLater();
        return false;
    }
    m_source = std::move(source);
    m_entries = entries;
    m_lastSave = last;
    const int fd = m_source->descriptor();
    if (fd >= 0) {
        // Woken by the server, or by a commit in the folder.
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ChangeFeed::checkNow);
    }
    // On a server nothing is asked while nothing arrives.
    if (fd < 0 || m_source->pollsToo())
        m_poll->start(kPollMs);
    else
        m_poll->stop();
    emit tallyChanged();
    return true;
}

void ChangeFeed::closeSource() {
    delete m_notifier;
    m_notifier = nullptr;
    if (m_source)
        m_source->close();
    m_source.reset();
}

void ChangeFeed::retryLater() {
    if (m_holders == 0)
        return;
    // One timer serves both: polling a file and waiting to reconnect.
    m_poll->start(kRetryMs);
}

void ChangeFeed::checkNow() {
    if (m_checking || m_holders == 0)
        return;
    m_checking = true;
    if (!m_source) {
        if (openSource())
            emit lost(); // what happened meanwhile was not told
        m_checking = false;
        return;
    }
    QList<Change> changes;
    bool lost = false;
    const EngineStatus st = m_source->take(changes, lost);
    if (st.fault == Fault::Busy) {
        // A station is committing: look again as soon as it will have, not
        // a whole poll later.
        QTimer::singleShot(kBusyRetryMs, this, &ChangeFeed::checkNow);
    } else if (!st.ok()) {
        // The connection broke or the log went (a rebuild): start over.
        closeSource();
        if (openSource())
            lost = true;
        else
            lost = false; // told once it is back
    }
    bool tally = false;
    for (const Change& c : changes) {
        if (c.table != TableId::Tivet)
            continue;
        if (m_entries >= 0)
            m_entries += c.kind == ChangeKind::Added ? 1 : c.kind == ChangeKind::Deleted ? -1 : 0;
        m_lastSave = c;
        tally = true;
    }
    if (lost && m_source) {
        qint64 entries = -1;
        std::optional<Change> last;
        if (m_source->tally(entries, last).ok()) {
            m_entries = entries;
            m_lastSave = last;
            tally = true;
        }
    }
    m_checking = false;
    if (!changes.isEmpty())
        emit this->changed(changes);
    if (lost)
        emit this->lost();
    if (tally)
        emit tallyChanged();
}

} // namespace notivar::store
