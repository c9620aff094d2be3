/*
 * Answers automation requests for names under "Application." from a small model in memory: one
 * document, one selection and a few stored window properties. A caller adds a document, sets
 * Application.Selection.Text, calls CheckGrammar and reads the same property back for the
 * corrected text. checkGrammar() runs the dialog over a session, and starts again when the user
 * picks another dictionary. Once Quit has been called, properties and calls are refused. The
 * factory registered at the end takes its checker and suggester from the kept engine.
 */
#include "WordApplication.h"

#include "platform/automation/AutomationRegistry.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/SuggestionWorker.h"

namespace notivar::spell {

using automation::AutomationReply;

namespace {

// Case does not matter, so "application.quit" matches as well.
bool is(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// "Application.Quit(0)" -> name "Application.Quit", arguments "0".
struct CallText {
    QString name;
    QStringList arguments;
    bool wellFormed = true;
};

// A name without brackets is a call without arguments. Once there is an opening bracket, the last
// character must be a closing one, or the call is marked as badly formed.
CallText parseCall(const QString& text) {
    CallText call;
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.indexOf(QLatin1Char('('));
    if (open < 0) {
        call.name = trimmed;
        return call;
    }
    call.name = trimmed.left(open).trimmed();
    if (!trimmed.endsWith(QLatin1Char(')'))) {
        call.wellFormed = false;
        return call;
    }
    // In "Application.Quit(0)" the bracket is at 16 and the size is 19, so this takes one
    // character from 17. Empty brackets give no arguments rather than one empty argument.
    const QString inside = trimmed.mid(open + 1, trimmed.size() - open - 2).trimmed();
    if (!inside.isEmpty())
        for (const QString& arg : inside.split(QLatin1Char(',')))
            call.arguments << arg.trimmed();
    return call;
}

QString asParagraphs(QString text) {
    // The pairs go first, or each would end up as two paragraph marks. "a\r\nb\nc" becomes
    // "a\rb\rc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

AutomationReply unknownName(const QString& name) {
    return AutomationReply::failure(QStringLiteral("Unknown name %1").arg(name));
}

AutomationReply noDocument() {
    return AutomationReply::failure(QStringLiteral("No document is open"));
}

} // namespace

namespace {

// Null when no dictionary is found. Making the engine only starts the load; the wait comes with
// the first use of its checker().
std::shared_ptr<SpellEngine> keptEngine() {
    const auto dictionary = findDictionary();
    if (!dictionary)
        return nullptr;
    return SpellEngine::kept(*dictionary, PersonalWordList::forLanguage(dictionary->language));
}

// The engine's personal list was read when it was made; another copy of the
// program may have added to it since.
void readPersonalAgain(const SpellEngine& engine) {
    // The suggester is told of each word too, because the answers it has kept may lack that word
    // and have to be found again.
    for (const QString& word : engine.checker()->readPersonalAgain())
        engine.suggester()->accept(word);
}

} // namespace

WordApplication::WordApplication(std::shared_ptr<HunspellChecker> checker, QWidget* host,
                                 std::shared_ptr<SuggestionWorker> suggester)
    : m_suggester(std::move(suggester)), m_checker(std::move(checker)), m_host(host) {
    // The fallback draws on the checker's own handle, so the checker must not be null here.
    if (!m_suggester)
        m_suggester = SuggestionWorker::sharing(*m_checker);
}

WordApplication::~WordApplication() = default;

AutomationReply WordApplication::activate(int) {
    // The application has no window of its own to open; only its check
    // dialog is ever seen.
    return m_quit ? AutomationReply::failure(QStringLiteral("The application has quit"))
                  : AutomationReply::success();
}

AutomationReply WordApplication::deactivate() {
    return AutomationReply::success();
}

AutomationReply WordApplication::setProperty(const QString& name, const QVariant& value) {
    if (m_quit)
        return AutomationReply::failure(QStringLiteral("The application has quit"));
    // The window properties are only stored, as given, for property() to return as text.
    if (is(name, "Application.Visible"))
        m_visible = value;
    else if (is(name, "Application.Assistant.Visible"))
        m_assistantVisible = value;
    else if (is(name, "Application.WindowState"))
        m_windowState = value;
    else if (is(name, "Application.ActiveWindow.WindowState")) {
        if (!m_hasDocument)
            return noDocument();
        m_documentWindowState = value;
    } else if (is(name, "Application.Selection.Text")) {
        if (!m_hasDocument)
            return noDocument();
        const QString inserted = asParagraphs(value.toString());
        // The new text replaces the selection and becomes the selection. With nothing selected at
        // 0, setting "teh cat" leaves 7 characters selected, so setting the property again
        // overwrites them instead of adding more. The length is that of the converted text, which
        // is shorter when line-end pairs were reduced.
        m_document.replace(m_selectionStart, m_selectionLength, inserted);
        m_selectionLength = int(inserted.size());
    } else
        return unknownName(name);
    return AutomationReply::success();
}

AutomationReply WordApplication::property(const QString& name) {
    if (m_quit)
        return AutomationReply::failure(QStringLiteral("The application has quit"));
    if (is(name, "Application.Visible"))
        return AutomationReply::success(m_visible.toString());
    if (is(name, "Application.Assistant.Visible"))
        return AutomationReply::success(m_assistantVisible.toString());
    if (is(name, "Application.WindowState"))
        return AutomationReply::success(m_windowState.toString());
    if (is(name, "Application.ActiveWindow.WindowState"))
        return m_hasDocument ? AutomationReply::success(m_documentWindowState.toString())
                             : noDocument();
    if (is(name, "Application.Selection.Text"))
        return m_hasDocument
                   ? AutomationReply::success(m_document.mid(m_selectionStart, m_selectionLength))
                   : noDocument();
    return unknownName(name);
}

AutomationReply WordApplication::call(const QString& callText) {
    if (m_quit)
        return AutomationReply::failure(QStringLiteral("The application has quit"));
    const CallText call = parseCall(callText);
    if (!call.wellFormed)
        return AutomationReply::failure(QStringLiteral("Badly formed call %1").arg(callText));

    if (is(call.name, "Application.Documents.Add")) {
        // One document at a time is all the check needs: a new one replaces it.
        m_document.clear();
        // An empty selection at the start, where the first text set will be inserted.
        m_selectionStart = m_selectionLength = 0;
        m_hasDocument = true;
        return AutomationReply::success();
    }
    if (is(call.name, "Application.ActiveDocument.CheckGrammar"))
        return m_hasDocument ? checkGrammar() : noDocument();
    if (is(call.name, "Application.ActiveDocument.Close")) {
        // Nothing is ever saved, whatever the argument.
        if (!m_hasDocument)
            return noDocument();
        m_hasDocument = false;
        m_document.clear();
        m_selectionStart = m_selectionLength = 0;
        return AutomationReply::success();
    }
    if (is(call.name, "Application.Quit")) {
        m_hasDocument = false;
        m_document.clear();
        m_quit = true;
        return AutomationReply::success();
    }
    return unknownName(call.name);
}

AutomationReply WordApplication::checkGrammar() {
    for (;;) {
        // Each round has a new session, so words and rules ignored under the previous dictionary
        // can be flagged again, while the changes made so far are kept through m_document.
        SpellCheckSession session(*m_checker, m_document);
        int result = QDialog::Accepted;
        DictionaryInfo chosen;
        // When nothing is flagged no dialog appears, and the result stays Accepted, which ends the
        // loop.
        if (!session.atEnd()) {
            // The dialog runs its own event loop: other windows keep painting
            // while the user answers it.
            SpellCheckDialog dialog(session, *m_suggester, m_checker->language(), m_host);
            result = dialog.exec();
            chosen = dialog.chosenDictionary();
        }
        // Cancel keeps the changes made before it, as the user saw them made.
        m_document = session.text();
        // Finishing and cancelling both leave here and report success, so the reply does not tell
        // the caller which it was.
        if (result != SpellCheckDialog::DictionaryChanged)
            break;
        // The same text again, from its start, in the language just chosen.
        const auto engine =
            SpellEngine::kept(chosen, PersonalWordList::forLanguage(chosen.language));
        readPersonalAgain(*engine);
        m_suggester = engine->suggester();
        m_checker = engine->checker();
    }
    // Selects the whole document, so that reading Application.Selection.Text next returns all the
    // checked text, whatever was selected before.
    m_selectionStart = 0;
    m_selectionLength = int(m_document.size());
    return AutomationReply::success();
}

void registerWordApplication() {
    // The first function makes an object for a host and waits for the dictionary, or gives null
    // when there is none. The second only starts the load ahead of time; it can drop the engine it
    // gets because kept() holds a reference of its own.
    automation::AutomationRegistry::instance().registerFactory(
        QString::fromLatin1(WordApplication::kProgramId),
        [](QWidget* host) -> std::unique_ptr<automation::AutomationObject> {
            const auto engine = keptEngine();
            if (!engine)
                return nullptr;
            readPersonalAgain(*engine);
            return std::make_unique<WordApplication>(engine->checker(), host, engine->suggester());
        },
        [] { keptEngine(); });
}

} // namespace notivar::spell
