/*
 * Shows the flags of a check session one at a time and turns each answer into a call on that
 * session, after which the next flag is shown or the dialog closes. A grammar flag carries its own
 * replacement; those for a misspelt word come from the suggester, at once if it has them or later
 * through its ready signal. Until they are in, m_waiting keeps the change buttons off. The rest of
 * the text is checked from the event loop once the first replacements are on show.
 */
#include "SpellCheckDialog.h"

#include "platform/core/ErrorManager.h"
#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/SuggestionWorker.h"
#include "platform/widgets/WindowMemory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace notivar::spell {

namespace {

// There is no default case, so a compiler that warns about unhandled enumerators points here when
// a Flag is added without a title.
QString issueTitle(Flag flag) {
    switch (flag) {
    case Flag::Spelling:
        return QCoreApplication::translate("SpellCheckDialog", "Not in Dictionary:");
    case Flag::RepeatedWord:
        return QCoreApplication::translate("SpellCheckDialog", "Repeated Word:");
    case Flag::LowerCaseStart:
        return QCoreApplication::translate("SpellCheckDialog", "Capitalization:");
    case Flag::Article:
        return QCoreApplication::translate("SpellCheckDialog", "Use of \"a\" or \"an\":");
    case Flag::DoubledSpace:
        return QCoreApplication::translate("SpellCheckDialog", "Spacing:");
    case Flag::Agreement:
        return QCoreApplication::translate("SpellCheckDialog", "Subject-Verb Agreement:");
    }
    return {};
}

// Where a message names a word, it is the suggested replacement and not the flagged text. A
// misspelling gives an empty string, which clears what an earlier grammar flag left in the label.
QString explanation(const FlaggedPassage& p) {
    switch (p.flag) {
    case Flag::Spelling:
        return {};
    case Flag::RepeatedWord:
        return QCoreApplication::translate("SpellCheckDialog", "The word \"%1\" is written twice.")
            .arg(p.suggestion);
    case Flag::LowerCaseStart:
        return QCoreApplication::translate("SpellCheckDialog",
                                           "A sentence begins with a capital letter.");
    case Flag::Article:
        return QCoreApplication::translate(
            "SpellCheckDialog",
            "Use \"an\" before a vowel sound and \"a\" before a consonant sound.");
    case Flag::DoubledSpace:
        return QCoreApplication::translate("SpellCheckDialog",
                                           "There are two blanks between these words.");
    case Flag::Agreement:
        return QCoreApplication::translate("SpellCheckDialog",
                                           "The verb does not agree with its subject: \"%1\".")
            .arg(p.suggestion);
    }
    return {};
}

QString languageName(const QString& code) {
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not know; the bare code then says more
    // than that name would. A known one such as "de_DE" becomes "German (Germany)".
    if (locale.language() == QLocale::C)
        return code;
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                         QLocale::territoryToString(locale.territory()));
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise: the one with the focus
    // would take over as default, and Enter would no longer mean Change.
    b->setAutoDefault(false);
    return b;
}

// Suggestions looked for ahead of the current flag, while the user reads it.
constexpr int kLookAhead = 2;

} // namespace

// The session and the suggester are held by reference and must outlive the dialog; the destructor
// still calls the suggester.
SpellCheckDialog::SpellCheckDialog(SpellCheckSession& session, SuggestionWorker& suggester,
                                   const QString& language, QWidget* parent)
    : QDialog(parent), m_session(session), m_suggester(suggester) {
    // The first word's suggestions are looked for while the dialog is built.
    if (!m_session.atEnd() && !m_session.current().isGrammar())
        m_suggester.request(m_session.current().text);
    setWindowTitle(tr("Spelling and Grammar: %1").arg(languageName(language)));
    setObjectName(QStringLiteral("SpellCheckDialog"));
    rememberPlace(this, QStringLiteral("SpellCheck"));

    m_issue = new QLabel(this);
    m_issue->setObjectName(QStringLiteral("?ISSUE"));
    m_sentence = new QTextEdit(this);
    m_sentence->setObjectName(QStringLiteral("?SENTENCE"));
    m_sentence->setReadOnly(true);
    m_sentence->setAcceptRichText(false);
    m_sentence->setTabChangesFocus(true);
    m_sentence->setMinimumWidth(400);
    m_sentence->setFixedHeight(m_sentence->fontMetrics().lineSpacing() * 5 + 12);
    m_issue->setBuddy(m_sentence);
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("?EXPLANATION"));
    m_explanation->setWordWrap(true);
    // Room for two lines whatever the fault: the buttons below never move
    // between spelling and grammar faults.
    m_explanation->setFixedHeight(m_explanation->fontMetrics().lineSpacing() * 2 + 4);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* suggestionsLabel = new QLabel(tr("Suggestio&ns:"), this);
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("?SUGGESTIONS"));
    m_suggestions->setFixedHeight(m_suggestions->fontMetrics().lineSpacing() * 6 + 8);
    suggestionsLabel->setBuddy(m_suggestions);
    auto* changeToLabel = new QLabel(tr("Change &to:"), this);
    m_changeTo = new QLineEdit(this);
    m_changeTo->setObjectName(QStringLiteral("?CHANGETO"));
    changeToLabel->setBuddy(m_changeTo);

    // The shortcut letters differ throughout the dialog: N, T, I, G, A, C, L and D, with R in
    // place of G while the button reads "Ignore Rule". A new label needs another letter, or Alt
    // with that letter no longer leads straight to one widget.
    m_ignoreOnce = button(tr("&Ignore Once"), "?IGNOREONCE", this);
    m_ignoreAll = button(tr("I&gnore All"), "?IGNOREALL", this);
    m_add = button(tr("&Add to Dictionary"), "?ADDTODICTIONARY", this);
    m_change = button(tr("&Change"), "?CHANGE", this);
    m_changeAll = button(tr("Change A&ll"), "?CHANGEALL", this);
    m_cancel = button(tr("Cancel"), "?CANCEL", this);
    m_change->setDefault(true);
    // "Ignore All" reads "Ignore Rule" for grammar: wide enough for both.
    m_ignoreAll->setText(tr("Ignore &Rule"));
    const int ignoreWidth = m_ignoreAll->sizeHint().width();
    m_ignoreAll->setText(tr("I&gnore All"));
    m_ignoreAll->setMinimumWidth(qMax(ignoreWidth, m_ignoreAll->sizeHint().width()));

    // Left: the passage and the replacements; right: the answers, each group
    // beside what it acts on.
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_issue, 0, 0);
    grid->addWidget(m_sentence, 1, 0);
    auto* passageAnswers = new QVBoxLayout;
    passageAnswers->addWidget(m_ignoreOnce);
    passageAnswers->addWidget(m_ignoreAll);
    passageAnswers->addWidget(m_add);
    passageAnswers->addStretch();
    grid->addLayout(passageAnswers, 1, 1);
    grid->addWidget(m_explanation, 2, 0);
    grid->addWidget(suggestionsLabel, 3, 0);
    grid->addWidget(m_suggestions, 4, 0);
    auto* changeAnswers = new QVBoxLayout;
    changeAnswers->addWidget(m_change);
    changeAnswers->addWidget(m_changeAll);
    changeAnswers->addStretch();
    grid->addLayout(changeAnswers, 4, 1);
    auto* changeToRow = new QHBoxLayout;
    changeToRow->addWidget(changeToLabel);
    changeToRow->addWidget(m_changeTo, 1);
    grid->addLayout(changeToRow, 5, 0);
    grid->addWidget(m_cancel, 5, 1);
    auto* dictionaryLabel = new QLabel(tr("&Dictionary:"), this);
    m_dictionary = new QComboBox(this);
    m_dictionary->setObjectName(QStringLiteral("?DICTIONARY"));
    dictionaryLabel->setBuddy(m_dictionary);
    const QList<DictionaryInfo> installed = installedDictionaries();
    for (const DictionaryInfo& d : installed)
        m_dictionary->addItem(languageName(d.language), d.language);
    // The dictionary in use may not be among the installed ones. Without an entry of its own
    // findData would give -1 below, and the box would show no choice at all.
    if (m_dictionary->findData(language) < 0)
        m_dictionary->addItem(languageName(language), language); // named by path
    m_dictionary->setCurrentIndex(m_dictionary->findData(language));
    auto* dictionaryRow = new QHBoxLayout;
    dictionaryRow->addWidget(dictionaryLabel);
    dictionaryRow->addWidget(m_dictionary, 1);
    grid->addLayout(dictionaryRow, 6, 0);
    // Extra width goes to the passage and the lists; the column of buttons keeps its own.
    grid->setColumnStretch(0, 1);
    // The activated signal comes for the user's choices only, not for setCurrentIndex above, but
    // also when the same entry is picked again, hence the first test. The list and the language
    // are captured by copy because the constructor has returned by the time this runs.
    connect(m_dictionary, &QComboBox::activated, this, [this, installed, language](int index) {
        const QString chosen = m_dictionary->itemData(index).toString();
        if (chosen == language)
            return;
        for (const DictionaryInfo& d : installed) {
            if (d.language == chosen)
                m_chosen = d;
        }
        // No path means that no installed dictionary matched: nothing is stored and the dialog
        // stays open.
        if (m_chosen.affPath.isEmpty())
            return;
        // The choice is stored before the dialog closes. The result code lets the caller tell a
        // switch of dictionary from a finished or cancelled check.
        setChosenDictionary(chosen);
        done(DictionaryChanged);
    });

    // These connections form a chain: a selected suggestion is copied to the edit field, and the
    // change of its text sets the state of the buttons.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, &SpellCheckDialog::changeOne);
    connect(m_changeTo, &QLineEdit::textChanged, this, &SpellCheckDialog::updateChangeButtons);
    connect(m_changeTo, &QLineEdit::returnPressed, this, &SpellCheckDialog::changeOne);
    connect(m_ignoreOnce, &QPushButton::clicked, this, [this] {
        m_session.ignoreOnce();
        afterAnswer();
    });
    connect(m_ignoreAll, &QPushButton::clicked, this, [this] {
        m_session.ignoreAll();
        afterAnswer();
    });
    connect(m_add, &QPushButton::clicked, this, &SpellCheckDialog::addWord);
    connect(m_change, &QPushButton::clicked, this, &SpellCheckDialog::changeOne);
    connect(m_changeAll, &QPushButton::clicked, this, &SpellCheckDialog::changeEvery);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_suggester, &SuggestionWorker::ready, this, &SpellCheckDialog::suggestionsReady);

    // This comes last because it writes to the widgets made above and relies on their connections
    // to fill the edit field.
    showCurrent();
}

SpellCheckDialog::~SpellCheckDialog() {
    // What is still queued was for this dialog alone.
    m_suggester.cancel();
}

void SpellCheckDialog::showCurrent() {
    if (m_session.atEnd())
        return;
    const FlaggedPassage& p = m_session.current();
    m_issue->setText(issueTitle(p.flag));
    m_explanation->setText(explanation(p));

    const SpellCheckSession::Context context = m_session.context();
    // Plain text would take on the marked format left at its start.
    m_sentence->setCurrentCharFormat(QTextCharFormat());
    m_sentence->setPlainText(context.sentence);
    // The first setPosition moves cursor and anchor together, the second leaves the anchor behind,
    // which makes a selection. A start of 4 and a length of 5 mark the characters 4 to 8, counted
    // from 0.
    QTextCursor cursor(m_sentence->document());
    cursor.setPosition(context.highlightStart);
    cursor.setPosition(context.highlightStart + context.highlightLength, QTextCursor::KeepAnchor);
    QTextCharFormat marked;
    const QColor colour = p.isGrammar() ? QColor(0, 128, 0) : QColor(200, 0, 0);
    marked.setForeground(colour);
    marked.setBackground(p.isGrammar() ? QColor(220, 245, 220) : QColor(255, 228, 228));
    marked.setFontWeight(QFont::Bold);
    marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    marked.setUnderlineColor(colour);
    cursor.mergeCharFormat(marked);
    // The cursor used for marking is not the widget's own. A new one at position 0 puts the view
    // back at the start of the sentence, with nothing selected.
    m_sentence->setTextCursor(QTextCursor(m_sentence->document()));
    m_sentence->ensureCursorVisible();

    m_ignoreAll->setText(p.isGrammar() ? tr("Ignore &Rule") : tr("I&gnore All"));
    m_add->setEnabled(!p.isGrammar());
    // A grammar flag brings its one replacement along, so the suggester is not asked and there is
    // nothing to wait for.
    if (p.isGrammar()) {
        showSuggestions({p.suggestion});
        return;
    }
    if (const auto known = m_suggester.suggestions(p.text)) {
        showSuggestions(*known);
        lookAhead();
        return;
    }
    // Set before the request goes out, since suggestionsReady drops any answer that finds it
    // false. Meanwhile the edit field is empty and read-only: what was typed into it now would be
    // overwritten when the suggestions arrive.
    m_waiting = true;
    m_suggestions->clear();
    auto* looking = new QListWidgetItem(tr("(looking for suggestions…)"), m_suggestions);
    // Without flags the line cannot be selected, so its text never reaches the edit field as a
    // replacement.
    looking->setFlags(Qt::NoItemFlags);
    m_changeTo->clear();
    m_changeTo->setReadOnly(true);
    // Called outright because clear() sends no signal when the field was empty already, and the
    // buttons would then keep their old state.
    updateChangeButtons();
    lookAhead();
}

void SpellCheckDialog::lookAhead() {
    if (m_session.atEnd())
        return;
    // Later words wait until the whole text is checked: the suggester and
    // the finder take turns on one dictionary.
    QStringList words = m_session.allFound() ? m_session.nextMisspelt(kLookAhead) : QStringList();
    // The word on show goes first, as the one the user is waiting for. With "teh" on show and
    // "adn" and "wich" after it, "teh" is requested with the other two behind it; on a grammar
    // flag "adn" leads instead.
    if (!m_session.current().isGrammar())
        words.prepend(m_session.current().text);
    if (!words.isEmpty())
        m_suggester.request(words.first(), words.mid(1));
}

// Ends the wait for grammar and spelling flags alike. The flag is cleared first because
// updateChangeButtons, also reached through the text signal, keeps the buttons off while it is
// set.
void SpellCheckDialog::showSuggestions(const QStringList& suggestions) {
    m_waiting = false;
    m_changeTo->setReadOnly(false);
    m_suggestions->clear();
    if (suggestions.isEmpty()) {
        auto* none = new QListWidgetItem(tr("(no suggestions)"), m_suggestions);
        none->setFlags(Qt::NoItemFlags);
        // The misspelt word itself is put in the field, as a start for a correction by hand.
        m_changeTo->setText(m_session.current().text);
    } else {
        m_suggestions->addItems(suggestions);
        // Selecting the first row also fills the edit field, through currentTextChanged.
        m_suggestions->setCurrentRow(0);
    }
    updateChangeButtons();
    // Must follow updateChangeButtons: a button that is still disabled cannot take the focus.
    m_change->setFocus();
    if (!m_checkedOn) {
        // The first flag shows before the text after it is checked. That is
        // done once its suggestions are in, so that it takes no time from
        // them, and the suggestions to come are looked for then.
        m_checkedOn = true;
        // The first call can come from the constructor; the zero timer puts the long search off
        // until the event loop runs. With `this` as its context, the call is dropped if the dialog
        // is destroyed before then.
        QTimer::singleShot(0, this, [this] {
            m_session.findAll();
            lookAhead();
        });
    }
}

// Fills the list only while the current flag still waits for it. A word reported again after that
// would otherwise replace what the user has typed since.
void SpellCheckDialog::suggestionsReady(const QString& word) {
    // An answer for a flag already left behind stays with the suggester.
    if (!m_waiting || m_session.atEnd() || m_session.current().text != word)
        return;
    if (const auto found = m_suggester.suggestions(word))
        showSuggestions(*found);
}

// An empty field turns both buttons off, so a passage cannot be replaced by nothing. As this runs
// on every change of the text, atEnd is tested before the session is asked for its current flag.
void SpellCheckDialog::updateChangeButtons() {
    const bool ready = !m_waiting && !m_changeTo->text().isEmpty();
    m_change->setEnabled(ready);
    m_changeAll->setEnabled(ready && !m_session.atEnd() && !m_session.current().isGrammar());
}

// Each answer ends here once the session has taken it. Running out of flags closes the dialog as
// accepted, whereas Cancel rejects it.
void SpellCheckDialog::afterAnswer() {
    if (m_session.atEnd())
        accept();
    else
        showCurrent();
}

// The test repeats the one for the button because a double click on a suggestion and Return in the
// edit field come here without passing through it.
void SpellCheckDialog::changeOne() {
    if (m_waiting || m_changeTo->text().isEmpty())
        return;
    m_session.change(m_changeTo->text());
    afterAnswer();
}

void SpellCheckDialog::changeEvery() {
    if (m_waiting || m_changeTo->text().isEmpty())
        return;
    m_session.changeAll(m_changeTo->text());
    afterAnswer();
}

void SpellCheckDialog::addWord() {
    // Copied first: once the session has taken the answer, its current flag may be another one, or
    // there may be none.
    const QString word = m_session.current().text;
    const bool written = m_session.addToDictionary();
    // The suggester is told even when the word could not be written to the list, since the failure
    // concerns only later runs.
    m_suggester.accept(word);
    if (!written)
        ErrorManager::instance().notify(
            windowTitle(), tr("\"%1\" could not be added to the personal word list.").arg(word),
            MessageIcon::Exclamation);
    // A failed write is reported but does not hold up the check; the next flag follows as usual.
    afterAnswer();
}

} // namespace notivar::spell
