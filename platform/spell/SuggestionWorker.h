#pragma once

#include "platform/core/WordVersion.h"
#include "platform/spell/PersonalWordList.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace notivar::spell {

class HunspellChecker;

// Replacements for misspelt words, found on a thread of its own: one costs
// Hunspell tens of milliseconds, which the dialog must not wait for. The
// thread's engine is made, used and destroyed there. Answers are kept for
// the life of the worker, so a word is looked up once.
class SuggestionWorker : public QObject {
    Q_OBJECT
public:
    class Engine {
    public:
        virtual ~Engine() = default;
        virtual QStringList suggestions(const QString& word) = 0;
        // The word is in the dictionary from now on.
        virtual void accept(const QString& word) = 0;
    };
    using EngineMaker = std::function<std::unique_ptr<Engine>()>;

    // Starts the thread, which makes its engine at once.
    explicit SuggestionWorker(EngineMaker makeEngine, QObject* parent = nullptr);
    // The suggestions of `checker`, from its Hunspell handle: the
    // dictionary is not loaded a second time. Words the checker accepts
    // reach the handle; accept() here only forgets the answers found.
    static std::unique_ptr<SuggestionWorker> sharing(const HunspellChecker& checker);
    // The engine of sharing(), to be made on the worker's thread.
    static std::unique_ptr<Engine> engineSharing(const HunspellChecker& checker);
    // Drops what is queued and waits for the word in hand.
    ~SuggestionWorker() override;

    // The replacements for `word`, best first, once they are known.
    std::optional<QStringList> suggestions(const QString& word) const;
    // Looks for `word` next, then for `later` in order, instead of whatever
    // was queued before. ready(word) follows on this object's thread, also
    // when the answer was known already.
    void request(const QString& word, const QStringList& later = {});
    // Drops every request not started yet.
    void cancel();
    // `word` is in the dictionary from now on. Answers found before are
    // forgotten, and the one in hand is thrown away: `word` may belong in
    // them.
    void accept(const QString& word);

signals:
    void ready(const QString& word);

private:
    void run(EngineMaker makeEngine);
    void announce(const QString& word);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QList<QString> m_queue;
    QStringList m_accepted; // for the engine, before its next word
    QString m_inHand;       // being looked for, outside the lock
    quint64 m_inHandGeneration = 0;
    QHash<QString, QStringList> m_found;
    quint64 m_generation = 0; // counts accept()
    bool m_stop = false;
    std::thread m_thread; // last: started when the rest is ready
};

} // namespace notivar::spell
