/*
 * Opens the help collection on first need and directs help requests to a single window, created on
 * demand. The show functions first ensure the window, then try open(), and present the window even
 * on failure so that the reason can be read in it. Engine and window may come into being in either
 * order; whichever is second triggers the attachment.
 */
#include "platform/help/HelpEngine.h"

#include "platform/core/ProgramFolders.h"
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpNotes.h"
#include "platform/help/HelpWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QUrl>
#include <QVariant>
#include <QWidget>

// The help window's own page sits in this static library's resources, which
// the linker would otherwise leave out.
static void initHelpResources() {
    // Q_INIT_RESOURCE declares a function, so it must be used outside any namespace.
    Q_INIT_RESOURCE(help);
}

namespace notivar::help {

namespace {
constexpr auto kKeywordProperty = "notivarHelpKeyword";
const QString kContentsId = QStringLiteral("Contents");
const QUrl kHowToUseHelp(QStringLiteral("qrc:/notivar/help/howtousehelp.html"));
} // namespace

QString HelpEngine::defaultHelpFile() {
    return helpCollectionPath();
}

HelpEngine::HelpEngine(const QString& helpFile, QObject* parent)
    : QObject(parent), m_helpFile(helpFile) {
    initHelpResources();
    // A name without an extension gets one: "manual" becomes "manual.qhc", while "manual.qhc"
    // stays as it is.
    if (QFileInfo(m_helpFile).suffix().isEmpty()) {
        m_helpFile += QStringLiteral(".qhc");
    }
}

HelpEngine::~HelpEngine() {
    // The window holds the engine's contents and index widgets.
    m_window.reset();
    m_engine.reset();
}

bool HelpEngine::open() {
    // Only success is remembered; after a failure the next request tries again, so a help file
    // installed meanwhile is picked up.
    if (m_engine) {
        return true;
    }
    // Read-only: the engine would otherwise create an empty collection in
    // place of a missing one.
    if (!QFileInfo(m_helpFile).isFile()) {
        m_openError.clear();
        return false;
    }
    auto engine = std::make_unique<QHelpEngine>(m_helpFile);
    engine->setReadOnly(true);
    // A collection with no registered documentation counts as a failure too. The local engine is
    // destroyed on return and m_engine stays null.
    if (!engine->setupData() || engine->registeredDocumentations().isEmpty()) {
        m_openError = engine->error();
        return false;
    }
    // The collection only points at its topics; without them every page is empty.
    for (const QString& ns : engine->registeredDocumentations()) {
        const QString topics = engine->documentationFileName(ns);
        if (!QFileInfo(topics).isFile()) {
            m_openError =
                QCoreApplication::translate("HelpEngine", "Its topics file %1 is missing.")
                    .arg(topics);
            return false;
        }
    }
    m_openError.clear();
    m_engine = std::move(engine);
    // The window may already exist from an earlier failed attempt, and would otherwise never
    // receive the engine.
    if (m_window) {
        m_window->attachEngine(m_engine.get());
    }
    return true;
}

HelpWindow* HelpEngine::ensureWindow() {
    if (!m_window) {
        m_window = std::make_unique<HelpWindow>();
        connect(m_window.get(), &HelpWindow::contentsRequested, this, &HelpEngine::showContents);
        if (m_engine) {
            m_window->attachEngine(m_engine.get());
        }
    }
    return m_window.get();
}

// Uses m_window unchecked, so ensureWindow() must have run before.
void HelpEngine::showNotOpened() {
    m_window->showNote(fileNotOpenedText(m_helpFile, m_openError));
}

void HelpEngine::showKeyword(const QString& keyword) {
    // A leading "~" marks a topic identifier, not an index keyword: "~Contents" looks up
    // "Contents" but passes the full keyword on to the window.
    if (keyword.startsWith(QLatin1Char('~'))) {
        showTopic(keyword.mid(1), keyword);
        return;
    }
    HelpWindow* window = ensureWindow();
    if (!open()) {
        showNotOpened();
    } else {
        window->showIndexTab(keyword);
        window->showTopics(m_engine->documentsForKeyword(keyword), keyword);
    }
    window->present();
}

void HelpEngine::showTopic(const QString& id, const QString& keyword) {
    HelpWindow* window = ensureWindow();
    if (!open()) {
        showNotOpened();
    } else {
        // A keyword of just "~" leaves an empty identifier, which gives an empty topic list
        // without asking the engine.
        const QList<QHelpLink> topics =
            id.isEmpty() ? QList<QHelpLink>() : m_engine->documentsForIdentifier(id);
        window->showTopics(topics, keyword);
    }
    window->present();
}

void HelpEngine::showContents() {
    HelpWindow* window = ensureWindow();
    window->showContentsTab();
    showTopic(kContentsId, QLatin1Char('~') + kContentsId);
}

void HelpEngine::showSearch() {
    HelpWindow* window = ensureWindow();
    if (!open()) {
        showNotOpened();
    } else {
        // Only a browser that has shown nothing yet gets the contents topic; otherwise the page
        // being read stays.
        if (window->browser()->source().isEmpty()) {
            window->showTopics(m_engine->documentsForIdentifier(kContentsId),
                               QLatin1Char('~') + kContentsId);
        }
        window->showIndexTab(QString());
    }
    window->present();
}

void HelpEngine::showHowToUseHelp() {
    HelpWindow* window = ensureWindow();
    open(); // fills contents and index when the help file is there; the page is our own
    window->showUrl(kHowToUseHelp);
    window->present();
}

void HelpEngine::showHelpFor(const QWidget* widget) {
    const QString keyword = helpKeywordFor(widget);
    if (keyword.isEmpty()) {
        showContents();
    } else {
        showKeyword(keyword);
    }
}

void HelpEngine::setHelpKeyword(QWidget* widget, const QString& keyword) {
    widget->setProperty(kKeywordProperty, keyword);
}

QString HelpEngine::helpKeywordFor(const QWidget* widget) {
    // The nearest keyword wins, so a field without one takes that of its enclosing group or
    // window, and then of that window's parent. A null widget or a chain without keywords gives an
    // empty string, which showHelpFor() answers with the contents.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString keyword = w->property(kKeywordProperty).toString();
        if (!keyword.isEmpty()) {
            return keyword;
        }
    }
    return {};
}

} // namespace notivar::help
