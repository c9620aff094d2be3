/*
 * Builds the help window and ties its parts together by signals. The constructor makes a window
 * that can already show notes; attachEngine later adds the contents tree and index list, which
 * exist only once there is an engine. Topics chosen in the tree, the index or by the owner go
 * through showUrl to the browser, whose sourceChanged signal then brings the tree selection and
 * the caption into line. Until an engine is attached, the methods that need one do nothing.
 */
#include "platform/help/HelpWindow.h"

#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpNotes.h"
#include "platform/widgets/WindowMemory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace notivar::help {

namespace {

// The contents' titles come from the compiled topics, in English; they are
// shown in the user's language.
class TranslatedTitles : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Translates while an item is being drawn, so the model keeps the English titles. A title
    // without a translation comes back unchanged.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = QCoreApplication::translate("Help", option->text.toUtf8().constData());
    }
};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(helpWindowTitle());
    rememberPlace(this, QStringLiteral("Help"));
    setWindowModality(Qt::NonModal);

    m_back = new QPushButton(tr("&Back"), this);
    m_back->setObjectName(QStringLiteral("?BACK"));
    m_forward = new QPushButton(tr("&Forward"), this);
    m_forward->setObjectName(QStringLiteral("?FORWARD"));
    m_home = new QPushButton(tr("&Contents"), this);
    m_home->setObjectName(QStringLiteral("?HOME"));
    // There is no history yet; the browser's backwardAvailable and forwardAvailable signals switch
    // these buttons from here on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_home);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();

    // Widgets made without a parent from here on get one when a layout, the tabs or the splitter
    // takes them, and are deleted with the window.
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("?TABS"));
    m_contentsPage = new QWidget;
    m_contentsPage->setObjectName(QStringLiteral("?CONTENTS"));
    // The layout stays empty until attachEngine puts the contents tree in it.
    m_contentsPage->setLayout(new QVBoxLayout);
    m_contentsPage->layout()->setContentsMargins(2, 2, 2, 2);
    m_indexPage = new QWidget;
    m_indexPage->setObjectName(QStringLiteral("?INDEX"));
    auto* indexLayout = new QVBoxLayout(m_indexPage);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    auto* searchLabel =
        new QLabel(tr("&Type the first few letters of the word you're looking for:"));
    searchLabel->setWordWrap(true);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("?SEARCH"));
    m_search->setClearButtonEnabled(true);
    // The label's mnemonic moves the focus to the search field.
    searchLabel->setBuddy(m_search);
    indexLayout->addWidget(searchLabel);
    indexLayout->addWidget(m_search);
    m_tabs->addTab(m_contentsPage, tr("C&ontents"));
    m_tabs->addTab(m_indexPage, tr("&Index"));

    m_browser = new HelpBrowser;
    m_browser->setObjectName(QStringLiteral("?TOPIC"));

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the topic pane; the tabs keep theirs when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 560});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(820, 560);

    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QPushButton::clicked, this, &HelpWindow::contentsRequested);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // Links, Back, Forward and showUrl all end in this signal. It comes after the page is loaded,
    // so updateTitle reads the new document's title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        syncContents(url);
        updateTitle();
    });
    // This also fires when showIndexTab sets the text, which is how a key given by the program
    // reaches the list.
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    m_search->installEventFilter(this);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_browser, &QTextBrowser::backward);
    auto* forward = new QShortcut(QKeySequence::Forward, this);
    connect(forward, &QShortcut::activated, m_browser, &QTextBrowser::forward);
}

// Takes the first engine and ignores null or any later one; a second pass would connect the
// signals twice.
void HelpWindow::attachEngine(QHelpEngine* engine) {
    if (m_engine || !engine) {
        return;
    }
    m_engine = engine;
    m_browser->setHelpEngine(engine);

    QHelpContentWidget* contents = engine->contentWidget();
    // A view does not own its delegate, so the tree is made its parent to have it deleted.
    contents->setItemDelegate(new TranslatedTitles(contents));
    contents->setObjectName(QStringLiteral("?CONTENTSTREE"));
    contents->setHeaderHidden(true);
    m_contentsPage->layout()->addWidget(contents);
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showUrl);
    // The contents are read in the background. A topic shown before they were ready found no entry
    // to select, so the selection is made again here.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [this, contents] {
                contents->expandAll();
                syncContents(m_browser->source());
            });

    QHelpIndexWidget* index = engine->indexWidget();
    index->setObjectName(QStringLiteral("?INDEXLIST"));
    m_indexPage->layout()->addWidget(index);
    // An entry with one topic opens it directly; one with several arrives by documentsActivated
    // and is offered as a list.
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& topic, const QString&) { showUrl(topic.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this, &HelpWindow::showTopics);
    // Return in the search field acts as if the current entry had been activated in the list, so
    // it ends in the same two signals.
    connect(m_search, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // The index is read in the background; a key typed before it was ready
    // still finds its place once it is.
    connect(engine->indexModel(), &QHelpIndexModel::indexCreated, this, &HelpWindow::filterIndex);
}

void HelpWindow::showUrl(const QUrl& url) {
    m_browser->setSource(url);
}

void HelpWindow::showNote(const QString& text) {
    m_browser->showPage(notePage(text));
}

void HelpWindow::showTopics(const QList<QHelpLink>& topics, const QString& keyword) {
    if (topics.isEmpty()) {
        showNote(noTopicText(keyword));
    } else if (topics.size() == 1) {
        showUrl(topics.first().url);
    } else {
        m_browser->showPage(topicsFoundPage(keyword, topics));
    }
}

void HelpWindow::showContentsTab() {
    m_tabs->setCurrentWidget(m_contentsPage);
}

void HelpWindow::showIndexTab(const QString& key) {
    m_tabs->setCurrentWidget(m_indexPage);
    // Setting the same text again emits no textChanged. If "print" is asked for twice and the
    // arrow keys moved the list in between, only this direct call brings it back to the entry.
    if (m_search->text() == key) {
        filterIndex();
    } else {
        m_search->setText(key);
    }
    // With the old key selected, the first letter typed replaces it.
    m_search->selectAll();
    m_search->setFocus();
}

void HelpWindow::present() {
    show();
    // show() leaves a minimized window minimized, so it has to be restored as well.
    if (isMinimized()) {
        showNormal();
    }
    // raise() changes only the stacking order; activateWindow() asks for the keyboard focus.
    raise();
    activateWindow();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Up, Down and the page keys in the search field move through the list,
    // so the user can type and choose without leaving the field.
    if (watched == m_search && event->type() == QEvent::KeyPress && m_engine) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // sendEvent delivers at once and leaves the event with its owner; postEvent would take
            // it over and delete it later.
            QApplication::sendEvent(m_engine->indexWidget(), event);
            // True keeps the key from the search field, which has the focus throughout. Other keys
            // go on to the field as usual.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Without an engine the typed text just stays in the field, and the indexCreated signal applies it
// later.
void HelpWindow::filterIndex() {
    if (m_engine) {
        m_engine->indexWidget()->filterIndices(m_search->text());
    }
}

// Only qthelp pages can have an entry in the tree. For a page that is not in the contents, the old
// selection stays.
void HelpWindow::syncContents(const QUrl& url) {
    if (!m_engine || url.scheme() != QLatin1String("qthelp")) {
        return;
    }
    QHelpContentWidget* contents = m_engine->contentWidget();
    const QModelIndex at = contents->indexOf(url);
    if (at.isValid()) {
        // Making an entry current does not activate it, so linkActivated is not emitted and the
        // page is not loaded a second time.
        contents->setCurrentIndex(at);
    }
}

void HelpWindow::updateTitle() {
    // Topic titles are the contents' titles (context "Help").
    const QString topic =
        QCoreApplication::translate("Help", m_browser->documentTitle().toUtf8().constData());
    // Note pages carry the window's own title, so the comparison avoids "Notivar Help - Notivar
    // Help". A topic titled "Printing" gives "Notivar Help - Printing".
    setWindowTitle(topic.isEmpty() || topic == helpWindowTitle()
                       ? helpWindowTitle()
                       : helpWindowTitle() + QStringLiteral(" - ") + topic);
}

} // namespace notivar::help
