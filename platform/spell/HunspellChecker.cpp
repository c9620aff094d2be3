#include "HunspellChecker.h"

#include "SuggestionRank.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <hunspell/hunspell.hxx>

namespace notivar::spell {

namespace {

// Hunspell counts its handles in a global without a lock and frees its
// shared UTF table when the count drops to zero: handles made or dropped
// on two threads at once (a dictionary loaded on the suggester's thread
// while another is dropped on the dialog's) could
// leak the table or free it twice. One lock around both keeps the count true.
QMutex& handleLifetime() {
    static QMutex mutex;
    return mutex;
}

} // namespace

// The handle and the words accepted for it while another thread had it in
// hand. Every call on the handle holds `inUse` and first adds those words.
struct HunspellChecker::Handle {
    explicit Handle(const DictionaryInfo& dictionary) {
        QMutexLocker lock(&handleLifetime());
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary.affPath).constData(),
                                              QFile::encodeName(dictionary.dicPath).constData());
        const std::string& encoding = hunspell->get_dict_encoding();
        latin1 = encoding == "ISO8859-1" || encoding == "ISO-8859-1";
    }
    ~Handle() {
        QMutexLocker lock(&handleLifetime());
        hunspell.reset();
    }

    std::string encode(const QString& word) const {
        return latin1 ? word.toLatin1().toStdString() : word.toUtf8().toStdString();
    }
    QString decode(const std::string& word) const {
        return latin1 ? QString::fromLatin1(word.data(), qsizetype(word.size()))
                      : QString::fromUtf8(word.data(), qsizetype(word.size()));
    }

    // With `inUse` held.
    void addWaiting() {
        QStringList words;
        {
            QMutexLocker lock(&waitingLock);
            words = std::exchange(waiting, {});
        }
        for (const QString& w : words)
            hunspell->add(encode(w));
    }

    QMutex inUse;
    std::unique_ptr<Hunspell> hunspell;
    bool latin1 = false;
    QMutex waitingLock;
    QStringList waiting;
};

HunspellChecker::HunspellChecker(const DictionaryInfo& dictionary, PersonalWordList personal)
    : m_handle(std::make_shared<Handle>(dictionary)), m_personal(std::move(personal)),
      m_dictionary(dictionary) {
    for (const QString& word : m_personal.load()) {
        m_handle->hunspell->add(m_handle->encode(word));
        m_personalRead.insert(word);
    }
}

HunspellChecker::HunspellChecker(std::shared_ptr<Handle> handle, PersonalWordList personal,
                                 DictionaryInfo dictionary)
    : m_handle(std::move(handle)), m_personal(std::move(personal)),
      m_dictionary(std::move(dictionary)) {}

// The last checker of a handle frees it, under the lifetime lock.
HunspellChecker::~HunspellChecker() = default;

std::unique_ptr<HunspellChecker> HunspellChecker::sharingHandle() const {
    return std::unique_ptr<HunspellChecker>(
        new HunspellChecker(m_handle, m_personal, m_dictionary));
}

std::unique_ptr<HunspellChecker> HunspellChecker::create() {
    const auto dictionary = findDictionary();
    if (!dictionary)
        return nullptr;
    return std::make_unique<HunspellChecker>(*dictionary,
                                             PersonalWordList::forLanguage(dictionary->language));
}

bool HunspellChecker::isCorrect(const QString& word) {
    const auto it = m_known.constFind(word);
    if (it != m_known.constEnd())
        return *it;
    QMutexLocker lock(&m_handle->inUse);
    m_handle->addWaiting();
    const bool correct = m_handle->hunspell->spell(m_handle->encode(word));
    lock.unlock();
    m_known.insert(word, correct);
    return correct;
}

QStringList HunspellChecker::suggestions(const QString& word, int max) {
    QStringList out;
    {
        QMutexLocker lock(&m_handle->inUse);
        m_handle->addWaiting();
        for (const std::string& s : m_handle->hunspell->suggest(m_handle->encode(word)))
            out << m_handle->decode(s);
    }
    // Hunspell's own order puts "Hiss" before "This" for "Thiss": the
    // slips a typist makes come first.
    rankSuggestions(word, out);
    if (out.size() > max)
        out.resize(max);
    return out;
}

void HunspellChecker::accept(const QString& word) {
    m_known.insert(word, true);
    {
        QMutexLocker lock(&m_handle->waitingLock);
        m_handle->waiting << word;
    }
    // A suggestion in hand on the other thread takes tens of milliseconds:
    // the word waits for it rather than the caller.
    if (m_handle->inUse.tryLock()) {
        m_handle->addWaiting();
        m_handle->inUse.unlock();
    }
}

QStringList HunspellChecker::readPersonalAgain() {
    QStringList added;
    for (const QString& word : m_personal.load()) {
        if (!m_personalRead.contains(word)) {
            accept(word);
            m_personalRead.insert(word);
            added << word;
        }
    }
    return added;
}

bool HunspellChecker::addToPersonal(const QString& word) {
    accept(word);
    m_personalRead.insert(word);
    return m_personal.add(word);
}

} // namespace notivar::spell
