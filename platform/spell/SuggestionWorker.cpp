/*
 * Looks up replacements on one background thread and reports them through queued ready() signals.
 * request() fills the queue, run() takes one word at a time, stores its answer and announces it,
 * and suggestions() reads the store. One mutex guards the state both sides share; run() releases
 * it around each engine call, so callers are not held up by a look-up. accept() raises a
 * generation count, by which run() recognises an answer that was begun too early.
 */
#include "SuggestionWorker.h"

#include "platform/spell/HunspellChecker.h"

namespace notivar::spell {

namespace {

class SharedHandleEngine : public SuggestionWorker::Engine {
public:
    explicit SharedHandleEngine(std::unique_ptr<HunspellChecker> checker)
        : m_checker(std::move(checker)) {}
    QStringList suggestions(const QString& word) override { return m_checker->suggestions(word); }
    // The checker that shares the handle gave it the word.
    void accept(const QString&) override {}

private:
    std::unique_ptr<HunspellChecker> m_checker; // this thread's alone
};

} // namespace

SuggestionWorker::SuggestionWorker(EngineMaker makeEngine, QObject* parent)
    : QObject(parent), m_thread([this, make = std::move(makeEngine)] { run(make); }) {}

// The handle is shared here, on the caller's thread, so the maker that runs later holds no
// reference to `checker`.
std::unique_ptr<SuggestionWorker> SuggestionWorker::sharing(const HunspellChecker& checker) {
    std::shared_ptr<HunspellChecker> view = checker.sharingHandle();
    return std::make_unique<SuggestionWorker>([view] { return engineSharing(*view); });
}

std::unique_ptr<SuggestionWorker::Engine>
SuggestionWorker::engineSharing(const HunspellChecker& checker) {
    return std::make_unique<SharedHandleEngine>(checker.sharingHandle());
}

SuggestionWorker::~SuggestionWorker() {
    {
        // The flag is set under the lock; otherwise the thread could test it, miss the wake-up and
        // then sleep for good.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    // Before QObject's destructor, which drops the announcements still
    // queued: none is posted after this.
    m_thread.join();
}

// No value means not known yet; an empty list means the word was looked up and nothing was found.
std::optional<QStringList> SuggestionWorker::suggestions(const QString& word) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_found.constFind(word);
    if (it == m_found.constEnd())
        return std::nullopt;
    return *it;
}

void SuggestionWorker::request(const QString& word, const QStringList& later) {
    bool known = false;
    {
        const std::lock_guard lock(m_mutex);
        m_queue.clear();
        for (const QString& w : QStringList{word} + later) {
            if (m_found.contains(w)) {
                known = known || w == word;
                continue;
            }
            // The word in hand is looked for again when an accept() came
            // after it started: that answer is thrown away.
            const bool inHand = w == m_inHand && m_inHandGeneration == m_generation;
            if (!inHand && !m_queue.contains(w))
                m_queue << w;
        }
    }
    m_wake.notify_one();
    if (known)
        announce(word);
}

// A word already in hand carries on, and its answer is still stored and announced.
void SuggestionWorker::cancel() {
    const std::lock_guard lock(m_mutex);
    m_queue.clear();
}

void SuggestionWorker::accept(const QString& word) {
    {
        const std::lock_guard lock(m_mutex);
        m_accepted << word;
        m_found.clear();
        ++m_generation;
    }
    m_wake.notify_one();
}

// Queued even on this object's own thread, so a slot does not run inside request() or while run()
// holds the mutex. Words requested for later are announced too, so a receiver has to compare the
// word.
void SuggestionWorker::announce(const QString& word) {
    QMetaObject::invokeMethod(
        this, [this, word] { emit ready(word); }, Qt::QueuedConnection);
}

void SuggestionWorker::run(EngineMaker makeEngine) {
    std::unique_ptr<Engine> engine = makeEngine();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_accepted.isEmpty() || !m_queue.isEmpty(); });
        if (m_stop)
            break;
        if (!m_accepted.isEmpty()) {
            const QStringList words = std::exchange(m_accepted, {});
            lock.unlock();
            for (const QString& w : words)
                engine->accept(w);
            lock.lock();
            // Back to the wait, since a stop or further accepted words may have arrived while the
            // lock was released.
            continue;
        }
        const QString word = m_queue.takeFirst();
        m_inHand = word;
        m_inHandGeneration = m_generation;
        lock.unlock();
        QStringList found = engine->suggestions(word);
        lock.lock();
        m_inHand.clear();
        // A look-up begun at generation 3 is dropped if accept() has raised the count to 4. The
        // word is not queued again here; that takes a new request().
        if (m_stop || m_inHandGeneration != m_generation)
            continue;
        m_found.insert(word, std::move(found));
        announce(word);
    }
    lock.unlock();
    engine.reset(); // on the thread that made it
}

} // namespace notivar::spell
