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
// on two threads at once (the dialog's and the suggestion worker's) could
// leak the table or free it twice. One lock around both keeps the count true.
QMutex& handleLifetime() {
    static QMutex mutex;
    return mutex;
}

std::unique_ptr<Hunspell> makeHandle(const DictionaryInfo& dictionary) {
    QMutexLocker lock(&handleLifetime());
    return std::make_unique<Hunspell>(QFile::encodeName(dictionary.affPath).constData(),
                                      QFile::encodeName(dictionary.dicPath).constData());
}

} // namespace

HunspellChecker::HunspellChecker(const DictionaryInfo& dictionary, PersonalWordList personal)
    : m_hunspell(makeHandle(dictionary)), m_personal(std::move(personal)),
      m_dictionary(dictionary) {
    const std::string& encoding = m_hunspell->get_dict_encoding();
    m_latin1 = encoding == "ISO8859-1" || encoding == "ISO-8859-1";
    for (const QString& word : m_personal.load())
        m_hunspell->add(encode(word));
}

HunspellChecker::~HunspellChecker() {
    QMutexLocker lock(&handleLifetime());
    m_hunspell.reset();
}

std::unique_ptr<HunspellChecker> HunspellChecker::create() {
    const auto dictionary = findDictionary();
    if (!dictionary)
        return nullptr;
    return std::make_unique<HunspellChecker>(*dictionary,
                                             PersonalWordList::forLanguage(dictionary->language));
}

std::string HunspellChecker::encode(const QString& word) const {
    return m_latin1 ? word.toLatin1().toStdString() : word.toUtf8().toStdString();
}

QString HunspellChecker::decode(const std::string& word) const {
    return m_latin1 ? QString::fromLatin1(word.data(), qsizetype(word.size()))
                    : QString::fromUtf8(word.data(), qsizetype(word.size()));
}

bool HunspellChecker::isCorrect(const QString& word) {
    const auto it = m_known.constFind(word);
    if (it != m_known.constEnd())
        return *it;
    const bool correct = m_hunspell->spell(encode(word));
    m_known.insert(word, correct);
    return correct;
}

QStringList HunspellChecker::suggestions(const QString& word, int max) {
    QStringList out;
    for (const std::string& s : m_hunspell->suggest(encode(word)))
        out << decode(s);
    // Hunspell's own order puts "Hiss" before "This" for "Thiss": the
    // slips a typist makes come first.
    rankSuggestions(word, out);
    if (out.size() > max)
        out.resize(max);
    return out;
}

void HunspellChecker::accept(const QString& word) {
    m_hunspell->add(encode(word));
    m_known.insert(word, true);
}

bool HunspellChecker::addToPersonal(const QString& word) {
    accept(word);
    return m_personal.add(word);
}

} // namespace notivar::spell
