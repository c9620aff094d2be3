/*
 * Checks the help in two layers. The first tests read the built collection directly through
 * QHelpEngineCore and make sure that its topics, keywords and links exist and that the window
 * layouts ask only for ids it holds. The others drive HelpEngine, which opens its window at the
 * first request, and look at the page title, the text of the pane and the current tab. A keyword
 * with a leading "~" names a topic id, and one without it is looked up in the index. Requests that
 * cannot be met must end as a note in the pane, never as a modal box.
 */
#include "platform/help/HelpBrowser.h"
#include "platform/help/HelpEngine.h"
#include "platform/help/HelpWindow.h"
#include "platform/widgets/WindowLayout.h"

#include <QApplication>
#include <QHelpContentWidget>
#include <QHelpEngineCore>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using notivar::ControlDef;
using notivar::MenuItemDef;
using notivar::WindowLayout;
using notivar::help::HelpEngine;
using notivar::help::HelpWindow;

namespace {

// Gives an empty title while no help window exists, so a comparison fails plainly instead of going
// through a null pointer.
QString topicTitle(const HelpEngine& help) {
    return help.window() ? help.window()->browser()->documentTitle() : QString();
}

QString paneText(const HelpEngine& help) {
    return help.window() ? help.window()->browser()->toPlainText() : QString();
}

// Unlike the two helpers above, this one needs the window to exist, so a request must come first.
QWidget* currentTab(const HelpEngine& help) {
    return help.window()->findChild<QTabWidget*>(QStringLiteral("?TABS"))->currentWidget();
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void collectionHoldsTopic_data();
    void collectionHoldsTopic();
    void collectionHoldsIndexKeywords();
    void topicLinksResolve();
    void layoutTopicsExist();
    void showKeyword_data();
    void showKeyword();
    void contentsAndSearch();
    void indexSearchOpensTopic();
    void keywordOfSeveralTopicsOffersThem();
    void backAndForward();
    void unknownTopicGivesNote_data();
    void unknownTopicGivesNote();
    void unusableHelpFileGivesNote_data();
    void unusableHelpFileGivesNote();
    void helpFileNameGetsExtension();
    void keywordForFocusedControl();
    void screenshot();
};

// The ids are written as the collection stores them, without the "~" that callers put in front.
void TestHelp::collectionHoldsTopic_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::newRow("frame") << "Contents"
                           << "Notivar Help Contents";
    QTest::newRow("browse") << "BrowseTivet"
                            << "The Entry List";
    QTest::newRow("view") << "ViewTivet"
                          << "The View Window";
    QTest::newRow("search") << "SearchTivet"
                            << "Searching the Entries";
    QTest::newRow("entry form") << "UpdateTivet"
                                << "The Entry Form";
    QTest::newRow("category form") << "UpdateCategory"
                                   << "The Category Form";
    QTest::newRow("os form") << "UpdateOpSys"
                             << "The Operating-System Form";
    QTest::newRow("print, export, import") << "PrintExportImport"
                                           << "Printing, Exporting and Importing";
    QTest::newRow("data files") << "DataFiles"
                                << "Data Files, Owner Password and Sharing";
    QTest::newRow("how to use help") << "HowToUseHelp"
                                     << "How to Use Help";
}

void TestHelp::collectionHoldsTopic() {
    QFETCH(QString, id);
    QFETCH(QString, title);
    // Opens the collection without HelpEngine, so a failure here points to the built file and not
    // to the window code.
    QHelpEngineCore core(HelpEngine::defaultHelpFile());
    // Set before setupData, so that opening the built collection, which other tests share, does
    // not write to it.
    core.setReadOnly(true);
    QVERIFY2(core.setupData(), qPrintable(core.error()));
    const QList<QHelpLink> topics = core.documentsForIdentifier(id);
    // None means the topic is missing and two mean that an id was given twice. The check also
    // guards first() below, which must not be called on an empty list.
    QCOMPARE(topics.size(), 1);
    const QString page = QString::fromUtf8(core.fileData(topics.first().url));
    QVERIFY(page.contains(QStringLiteral("<title>%1</title>").arg(title)));
}

void TestHelp::collectionHoldsIndexKeywords() {
    QHelpEngineCore core(HelpEngine::defaultHelpFile());
    core.setReadOnly(true);
    QVERIFY(core.setupData());
    const QList<QHelpLink> browse = core.documentsForKeyword(QStringLiteral("Browse"));
    QCOMPARE(browse.size(), 1);
    // The index keyword and the topic id have to lead to the same page, not merely to some page
    // each.
    QCOMPARE(browse.first().url,
             core.documentsForIdentifier(QStringLiteral("BrowseTivet")).first().url);
    const QList<QHelpLink> contents = core.documentsForKeyword(QStringLiteral("Contents"));
    QCOMPARE(contents.size(), 1);
    QCOMPARE(contents.first().url,
             core.documentsForIdentifier(QStringLiteral("Contents")).first().url);
}

// A link from one topic to a page that is not in the help file shows the
// reader a dead end; check every link of every page.
void TestHelp::topicLinksResolve() {
    QHelpEngineCore core(HelpEngine::defaultHelpFile());
    core.setReadOnly(true);
    QVERIFY(core.setupData());
    // With no documentation registered this is an empty name, and the count of pages below then
    // fails.
    const QString ns = core.registeredDocumentations().value(0);
    const QList<QUrl> pages = core.files(ns, QStringList(), QStringLiteral("html"));
    // Without a lower bound the loop would pass on a collection that has no pages.
    QVERIFY(pages.size() >= 8);
    // Captures the target up to a "#" or the closing quote: "a.html#part" gives "a.html", while a
    // bare "#part" does not match, since it stays on its own page.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
    for (const QUrl& page : pages) {
        const QString html = QString::fromUtf8(core.fileData(page));
        QVERIFY(!html.isEmpty());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            // Links are relative to the page they stand on. A target outside the collection has no
            // data in it, so a web address in a page would fail here as well.
            const QUrl target = page.resolved(QUrl(it.next().captured(1)));
            QVERIFY2(!core.fileData(target).isEmpty(),
                     qPrintable(page.toString() + QStringLiteral(" -> ") + target.toString()));
        }
    }
}

// A window, control or menu command asks for a topic by its id ("~Id"): an
// id the help file does not hold shows the reader a note instead of help.
void TestHelp::layoutTopicsExist() {
    QHelpEngineCore core(HelpEngine::defaultHelpFile());
    core.setReadOnly(true);
    QVERIFY(core.setupData());
    QStringList asked;
    // A std::function and not a plain lambda, because menus nest and the function has to call
    // itself by name.
    std::function<void(const QList<MenuItemDef>&)> menuTopics =
        [&](const QList<MenuItemDef>& items) {
            for (const MenuItemDef& item : items) {
                asked << item.help;
                menuTopics(item.items);
            }
        };
    const QStringList layouts = WindowLayout::embedded();
    // Makes sure that the layouts really are embedded in this program; an empty list would let
    // everything below pass unchecked.
    QVERIFY(layouts.contains(QStringLiteral("ImportPreview")));
    for (const QString& name : layouts) {
        const std::optional<WindowLayout> layout = WindowLayout::load(name);
        QVERIFY2(layout, qPrintable(name));
        asked << layout->help;
        for (const ControlDef& control : layout->controls)
            asked << control.help;
        menuTopics(layout->menus);
    }
    asked.removeDuplicates();
    // Shows that the walk did gather topics, before the loop relies on the list.
    QVERIFY(asked.contains(QStringLiteral("~PrintExportImport")));
    for (const QString& keyword : std::as_const(asked)) {
        // Index keywords and empty entries are passed over, as neither starts with "~". For the
        // rest the sign is cut off, so "~DataFiles" is looked up as "DataFiles".
        if (keyword.startsWith(QLatin1Char('~')))
            QVERIFY2(core.documentsForIdentifier(keyword.mid(1)).size() == 1, qPrintable(keyword));
    }
}

void TestHelp::showKeyword_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("title");
    // True where the keyword has no "~" and so must bring the index tab to the front with the
    // keyword in its search field.
    QTest::addColumn<bool>("index");
    QTest::newRow("~Contents") << "~Contents"
                               << "Notivar Help Contents" << false;
    QTest::newRow("~BrowseTivet") << "~BrowseTivet"
                                  << "The Entry List" << false;
    QTest::newRow("~ViewTivet") << "~ViewTivet"
                                << "The View Window" << false;
    QTest::newRow("~UpdateTivet") << "~UpdateTivet"
                                  << "The Entry Form" << false;
    QTest::newRow("~UpdateCategory") << "~UpdateCategory"
                                     << "The Category Form" << false;
    QTest::newRow("~UpdateOpSys") << "~UpdateOpSys"
                                  << "The Operating-System Form" << false;
    QTest::newRow("~PrintExportImport") << "~PrintExportImport"
                                        << "Printing, Exporting and Importing" << false;
    QTest::newRow("Import preview") << "Import preview"
                                    << "Printing, Exporting and Importing" << true;
    QTest::newRow("Browse") << "Browse"
                            << "The Entry List" << true;
    QTest::newRow("Contents") << "Contents"
                              << "Notivar Help Contents" << true;
}

void TestHelp::showKeyword() {
    QFETCH(QString, keyword);
    QFETCH(QString, title);
    QFETCH(bool, index);
    HelpEngine help;
    QVERIFY(!help.window()); // nothing is opened before help is asked for
    help.showKeyword(keyword);
    QVERIFY(help.window()->isVisible());
    QVERIFY(!help.window()->isModal());
    QCOMPARE(topicTitle(help), title);
    QVERIFY(help.window()->windowTitle().endsWith(title));
    if (index) {
        QCOMPARE(currentTab(help)->objectName(), QStringLiteral("?INDEX"));
        QCOMPARE(help.window()->searchField()->text(), keyword);
        auto* list = help.window()->findChild<QHelpIndexWidget*>(QStringLiteral("?INDEXLIST"));
        // Qt fills the index in the background, so the matching row may not be there when
        // showKeyword returns.
        QTRY_VERIFY(list->currentIndex().isValid());
        QCOMPARE(list->currentIndex().data().toString(), keyword);
    }
}

void TestHelp::contentsAndSearch() {
    HelpEngine help;
    help.showContents();
    QCOMPARE(topicTitle(help), QStringLiteral("Notivar Help Contents"));
    QCOMPARE(currentTab(help)->objectName(), QStringLiteral("?CONTENTS"));
    auto* tree = help.window()->findChild<QHelpContentWidget*>(QStringLiteral("?CONTENTSTREE"));
    QVERIFY(tree);
    // The contents tree is filled in the background too; its rows can be asked for only after this
    // wait.
    QTRY_VERIFY(tree->model()->rowCount() == 1);
    // Nine topics under the single root, as many as collectionHoldsTopic_data lists besides the
    // contents page.
    QCOMPARE(tree->model()->rowCount(tree->model()->index(0, 0)), 9);
    QTRY_COMPARE(tree->currentIndex().data().toString(), QStringLiteral("Notivar Help Contents"));

    // Choosing a topic in the contents shows it.
    const QModelIndex view = tree->model()->index(1, 0, tree->model()->index(0, 0));
    QCOMPARE(view.data().toString(), QStringLiteral("The View Window"));
    // Makes the row current and then presses Return, as a reader using the keyboard would.
    tree->setCurrentIndex(view);
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_COMPARE(topicTitle(help), QStringLiteral("The View Window"));

    help.showSearch();
    QCOMPARE(currentTab(help)->objectName(), QStringLiteral("?INDEX"));
    QVERIFY(help.window()->searchField()->text().isEmpty());
    QCOMPARE(topicTitle(help), QStringLiteral("The View Window")); // the pane keeps its topic
    auto* list = help.window()->findChild<QHelpIndexWidget*>(QStringLiteral("?INDEXLIST"));
    // Waits for the list to load and shows at the same time that it is not filtered by a leftover
    // search.
    QTRY_VERIFY(list->model()->rowCount() > 40);

    help.showHowToUseHelp();
    QCOMPARE(topicTitle(help), QStringLiteral("How to Use Help"));
    QVERIFY(paneText(help).contains(QStringLiteral("Back and Forward")));
}

void TestHelp::indexSearchOpensTopic() {
    HelpEngine help;
    help.showSearch();
    auto* list = help.window()->findChild<QHelpIndexWidget*>(QStringLiteral("?INDEXLIST"));
    // Typing before the index has loaded would search an empty list and leave no row to open.
    QTRY_VERIFY(list->model()->rowCount() > 0);
    QLineEdit* search = help.window()->searchField();
    QTest::keyClicks(search, QStringLiteral("owner"));
    // The search ignores case and needs only the beginning: "owner" lands on "Owner password".
    QTRY_COMPARE(list->currentIndex().data().toString(), QStringLiteral("Owner password"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(topicTitle(help), QStringLiteral("Data Files, Owner Password and Sharing"));
}

void TestHelp::keywordOfSeveralTopicsOffersThem() {
    HelpEngine help;
    // This keyword belongs to more than one topic, so instead of choosing one the pane shows a
    // generated page that offers them.
    help.showKeyword(QStringLiteral("Category"));
    QCOMPARE(topicTitle(help), QStringLiteral("Topics Found"));
    const QString html = help.window()->browser()->toHtml();
    QVERIFY(html.contains(QStringLiteral("The Entry Form")));
    QVERIFY(html.contains(QStringLiteral("The Category Form")));
    // Following one of the offered links shows that topic.
    QHelpEngineCore core(HelpEngine::defaultHelpFile());
    QVERIFY(core.setupData());
    // The expected address is taken from the collection itself, so the check does not depend on
    // how the pages are named.
    const QUrl form = core.documentsForIdentifier(QStringLiteral("UpdateCategory")).first().url;
    QVERIFY(html.contains(form.toString()));
    // Stands for a click on the link. Going back afterwards must bring up the generated page,
    // although it is not a page of the help file.
    help.window()->browser()->setSource(form);
    QCOMPARE(topicTitle(help), QStringLiteral("The Category Form"));
    help.window()->browser()->backward();
    QCOMPARE(topicTitle(help), QStringLiteral("Topics Found"));
}

void TestHelp::backAndForward() {
    HelpEngine help;
    help.showKeyword(QStringLiteral("~BrowseTivet"));
    // A note takes a place in the history like any topic. The three requests give list, note, view
    // with the view current, so two steps back reach the list and nothing lies before it.
    help.showKeyword(QStringLiteral("~NoSuchTopic"));
    help.showKeyword(QStringLiteral("~ViewTivet"));
    auto* back = help.window()->findChild<QPushButton*>(QStringLiteral("?BACK"));
    auto* forward = help.window()->findChild<QPushButton*>(QStringLiteral("?FORWARD"));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    back->click();
    QVERIFY(
        paneText(help).contains(QStringLiteral("No help topic for \"~NoSuchTopic\" was found.")));
    back->click();
    QCOMPARE(topicTitle(help), QStringLiteral("The Entry List"));
    QVERIFY(!back->isEnabled());
    // Two steps forward pass the note again and end on the last page, where the button goes grey.
    forward->click();
    forward->click();
    QCOMPARE(topicTitle(help), QStringLiteral("The View Window"));
    QVERIFY(!forward->isEnabled());
    // The Contents button goes to the contents page.
    help.window()->findChild<QPushButton*>(QStringLiteral("?HOME"))->click();
    QCOMPARE(topicTitle(help), QStringLiteral("Notivar Help Contents"));
}

void TestHelp::unknownTopicGivesNote_data() {
    QTest::addColumn<QString>("keyword");
    QTest::newRow("topic id") << "~NoSuchTopic";
    // An id of no characters after the sign; it must be reported like any unknown one.
    QTest::newRow("bare tilde") << "~";
    QTest::newRow("index keyword") << "Zebra crossing";
}

void TestHelp::unknownTopicGivesNote() {
    QFETCH(QString, keyword);
    HelpEngine help;
    help.showKeyword(keyword);
    QVERIFY(help.window()->isVisible());
    QVERIFY(paneText(help).contains(
        QStringLiteral("No help topic for \"%1\" was found.").arg(keyword)));
    // The note belongs in the pane; a message box would hold up the user's work.
    QVERIFY(!QApplication::activeModalWidget());
    help.showKeyword(QStringLiteral("~BrowseTivet")); // still works afterwards
    QCOMPARE(topicTitle(help), QStringLiteral("The Entry List"));
}

void TestHelp::unusableHelpFileGivesNote_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("detail");
    // An empty detail means that only the general note is expected.
    QTest::newRow("missing") << QByteArray() << QString();
    // 30 bytes repeated 200 times make a file of 6000 bytes that exists and can be read but is no
    // collection.
    QTest::newRow("not a collection")
        << QByteArray("this is not a help collection\n").repeated(200) << QString();
    // A good collection copied without the topics file beside it: the .qhc only registers the
    // .qch, which holds the pages.
    QFile built(HelpEngine::defaultHelpFile());
    QVERIFY(built.open(QIODevice::ReadOnly));
    QTest::newRow("collection without its topics")
        << built.readAll() << QStringLiteral("Its topics file %1 is missing.");
}

void TestHelp::unusableHelpFileGivesNote() {
    QFETCH(QByteArray, content);
    QFETCH(QString, detail);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Notivar.qhc"));
    // The folder is known only at run time, so the %1 from the row is filled in here. Rows without
    // a detail are left out, as arg() on a text without a place marker gives a warning.
    if (!detail.isEmpty()) {
        detail = detail.arg(dir.filePath(QStringLiteral("Notivar.qch")));
    }
    // No content means that the file is not created at all. The inner block closes the file, and
    // so writes it out, before HelpEngine opens it.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    HelpEngine help(path);
    QVERIFY(!help.window());
    const QString note = QStringLiteral("The help file %1 could not be opened.").arg(path);
    // All four requests go to the same engine, so a failed opening must be reported again each
    // time and not only at first. The std::function wrappers give the lambdas, each of its own
    // type, one common type for the list.
    for (const auto& ask :
         {std::function<void()>([&] { help.showKeyword(QStringLiteral("~BrowseTivet")); }),
          std::function<void()>([&] { help.showKeyword(QStringLiteral("Browse")); }),
          std::function<void()>([&] { help.showContents(); }),
          std::function<void()>([&] { help.showSearch(); })}) {
        ask();
        QVERIFY(help.window()->isVisible());
        QVERIFY2(paneText(help).contains(note), qPrintable(paneText(help)));
        // Holds of itself when detail is empty, since every text contains the empty one.
        QVERIFY(paneText(help).contains(detail));
        QVERIFY(!QApplication::activeModalWidget());
    }
    QVERIFY(!help.open());
    // SQLite, on which Qt's collections are built, creates a database when asked to open a path
    // that does not exist. The size of a missing file is 0, so the next line tells a missing file
    // from an empty one.
    QCOMPARE(QFile(path).size(), content.size()); // never replaced by an empty collection
    QVERIFY(content.isEmpty() == !QFile::exists(path));

    // The help window's own page does not need the help file.
    help.showHowToUseHelp();
    QCOMPARE(topicTitle(help), QStringLiteral("How to Use Help"));

    // Once the file is there, the next request finds it.
    QFile::remove(path);
    // QFile::copy does not overwrite, hence the removal before it. The result of that removal is
    // not checked, because in the "missing" row there is nothing to remove.
    QVERIFY(QFile::copy(HelpEngine::defaultHelpFile(), path));
    // The topics file has to come along, or this would be the third row's case again.
    QVERIFY(QFile::copy(
        QFileInfo(HelpEngine::defaultHelpFile()).dir().filePath(QStringLiteral("Notivar.qch")),
        dir.filePath(QStringLiteral("Notivar.qch"))));
    help.showKeyword(QStringLiteral("~BrowseTivet"));
    QCOMPARE(topicTitle(help), QStringLiteral("The Entry List"));
    QVERIFY(help.window()->findChild<QHelpIndexWidget*>(QStringLiteral("?INDEXLIST")));
}

void TestHelp::helpFileNameGetsExtension() {
    const QString built = HelpEngine::defaultHelpFile();
    QVERIFY(built.endsWith(QStringLiteral("/help/Notivar.qhc")));
    // Cuts off the four characters of ".qhc"; the engine has to put them back.
    HelpEngine bare(built.chopped(4));
    QCOMPARE(bare.helpFile(), built);
    QVERIFY(bare.open());
    // A name that has an extension is kept as given, even a different one and even if no such file
    // exists.
    HelpEngine other(QStringLiteral("/nowhere/Notivar.hlp"));
    QCOMPARE(other.helpFile(), QStringLiteral("/nowhere/Notivar.hlp"));
}

// A control without a keyword takes that of the nearest parent that has one. The line edit finds
// its window's through the sheet between them, while the button's own keyword wins over the
// window's.
void TestHelp::keywordForFocusedControl() {
    QWidget window;
    HelpEngine::setHelpKeyword(&window, QStringLiteral("~BrowseTivet"));
    auto* sheet = new QWidget(&window);
    auto* list = new QLineEdit(sheet);
    auto* helpButton = new QPushButton(QStringLiteral("Help"), sheet);
    HelpEngine::setHelpKeyword(helpButton, QStringLiteral("Browse"));
    QCOMPARE(HelpEngine::helpKeywordFor(list), QStringLiteral("~BrowseTivet"));
    QCOMPARE(HelpEngine::helpKeywordFor(helpButton), QStringLiteral("Browse"));
    QWidget bare;
    QCOMPARE(HelpEngine::helpKeywordFor(&bare), QString());
    // There may be no focused control at all, so null has to give an empty keyword.
    QCOMPARE(HelpEngine::helpKeywordFor(nullptr), QString());

    HelpEngine help;
    help.showHelpFor(list);
    QCOMPARE(topicTitle(help), QStringLiteral("The Entry List"));
    QCOMPARE(currentTab(help)->objectName(), QStringLiteral("?CONTENTS"));
    help.showHelpFor(helpButton);
    QCOMPARE(currentTab(help)->objectName(), QStringLiteral("?INDEX"));
    // With no keyword on the control or above it, help opens at the contents.
    help.showHelpFor(&bare);
    QCOMPARE(topicTitle(help), QStringLiteral("Notivar Help Contents"));
}

// Saves the window for a look when NOTIVAR_SCREENSHOT_DIR is set (run under xvfb-run).
void TestHelp::screenshot() {
    const QString dir = qEnvironmentVariable("NOTIVAR_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        // QSKIP leaves the function, so nothing below runs in an ordinary test run.
        QSKIP("NOTIVAR_SCREENSHOT_DIR not set");
    }
    HelpEngine help;
    help.showKeyword(QStringLiteral("~BrowseTivet"));
    auto* tree = help.window()->findChild<QHelpContentWidget*>(QStringLiteral("?CONTENTSTREE"));
    // Waits for the background loading, so that the picture does not show an empty tree.
    QTRY_VERIFY(tree->currentIndex().isValid());
    QVERIFY(QTest::qWaitForWindowExposed(help.window()));
    QVERIFY(help.window()->grab().save(dir + QStringLiteral("/help-browse.png")));
    help.showKeyword(QStringLiteral("~PrintExportImport"));
    QVERIFY(help.window()->grab().save(dir + QStringLiteral("/help-printexport.png")));
    help.showKeyword(QStringLiteral("Category"));
    auto* list = help.window()->findChild<QHelpIndexWidget*>(QStringLiteral("?INDEXLIST"));
    QTRY_VERIFY(list->currentIndex().isValid());
    QVERIFY(help.window()->grab().save(dir + QStringLiteral("/help-index.png")));
    // A path without a file, to picture the note that the pane shows instead of a topic.
    HelpEngine missing(QStringLiteral("/nowhere/Notivar.qhc"));
    missing.showContents();
    QVERIFY(QTest::qWaitForWindowExposed(missing.window()));
    QVERIFY(missing.window()->grab().save(dir + QStringLiteral("/help-missing.png")));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
