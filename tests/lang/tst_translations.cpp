// The German translation in use: the frame's menus, a browse on a real store,
// a window built from a layout, the message table, the help window's title,
// and dates that keep their pictures.
#include "browse/BrowseFixture.h"

#include "app/frame/MainFrame.h"
#include "platform/core/ErrorManager.h"
#include "platform/core/Pictures.h"
#include "platform/core/ScriptedPresenter.h"
#include "platform/core/Translations.h"
#include "platform/help/HelpNotes.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "store/core/JournalHistory.h"
#include "store/core/LockWaits.h"
#include "store/core/SearchQuery.h"
#include "store/core/StoreErrors.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace notivar;

namespace {

// The one-line text a prompt, button or check box shows (no mnemonic mark).
QString shownText(const QWidget* w) {
    // A label that wraps or holds several lines or markup has no single line to measure, so it
    // comes back empty, as does any widget that is neither a label nor a button. The caller skips
    // empty texts.
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // A label left on automatic format does not report RichText even when it shows markup, so
        // the search for '<' catches that case.
        if (label->wordWrap() || label->textFormat() == Qt::RichText ||
            label->text().contains('<') || label->text().contains('\n'))
            return {};
        text = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // Other kinds of button, such as radio or tool buttons, are left out because padding()
        // only knows the frame of a push button and a check box.
        if (!qobject_cast<const QPushButton*>(w) && !qobject_cast<const QCheckBox*>(w))
            return {};
        text = button->text();
    }
    return text.remove('&');
}

// What a control needs around its text: a label's margins, a button's bevel
// and icon, a check box's indicator.
int padding(const QWidget* w) {
    // The contents rectangle already excludes frame and margins: a label 80 px wide with contents
    // of 76 px has a padding of 4.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->width() - label->contentsRect().width();
    // The unchecked cast holds only because the caller passes widgets for which shownText() gave a
    // text, and those are labels, push buttons or check boxes.
    auto* button = static_cast<const QAbstractButton*>(w);
    // The style is asked how wide a control would be around contents of 1000 px, and the 1000 is
    // taken off again: an answer of 1024 means 24 px of frame. With contents this wide, a minimum
    // width that a style gives to short buttons does not get counted as padding.
    const QSize wide(1000, w->fontMetrics().height());
    // An icon takes room beside the text, so its width plus 4 counts as padding: a 16 px icon adds
    // 20.
    int extra = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (auto* box = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        return extra +
               box->style()->sizeFromContents(QStyle::CT_CheckBox, &opt, wide, box).width() - 1000;
    }
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    return extra +
           button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, wide, button).width() -
           1000;
}

} // namespace

// The installed translation is shared by the whole program, so each test relies on init() to put
// German back after a test that switched the language. The error presenter is shared too, and
// tests that set one take it out again.
class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, and a failure here keeps that test function
    // from running.
    void init() { QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany))); }
    void cleanupTestCase() { installTranslations(QLocale::c()); }

    // LANGUAGE / LC_ALL as a German desktop sets them (CTest runs this
    // program so): the default locale finds the translation.
    void userLocaleChoosesGerman() {
        // init() names German itself and so cannot show that the choice from the user's settings
        // works; that is why the call below passes no locale.
        if (QLocale().language() != QLocale::German)
            QSKIP("run without a German locale");
        QVERIFY(installTranslations());
        QCOMPARE(QCoreApplication::translate("Layout", "&File"), QStringLiteral("&Datei"));
    }

    void frameMenusAreGerman() {
        frame::FrameOptions options;
        options.showSplash = false;
        frame::MainFrame frame(options);
        QStringList titles;
        for (QAction* a : frame.menuBar()->actions())
            titles << a->text();
        // The mnemonic marks are part of the compared texts, so a translation that moves an & to
        // another letter fails here too.
        QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Fenster", "&Hilfe"}));
        auto* file = frame.menuBar()->findChild<QMenu*>("?FILEMENU");
        QVERIFY(file);
        QStringList items;
        for (QAction* a : file->actions())
            if (!a->isSeparator())
                items << a->text();
        // Only these entries are looked for, so other items may be added to the menu freely; the
        // joined list is printed when one is absent.
        QVERIFY2(items.contains("&Beenden"), qPrintable(items.join('|')));
        QVERIFY(items.contains("Druck&vorschau..."));
    }

    void browseIsGerman() {
        test::BrowseFixture fx;
        {
            // The writer lives in its own block so that it is gone before the browse opens the
            // store.
            test::StoreWriter w;
            test::Entry e;
            e.title = "Drucker freigeben";
            // The entry carries both the number of the category and its name, and the same pair
            // for the operating system, so both must describe the same record.
            e.category = w.addCategory("Drucken");
            e.catName = "Drucken";
            e.os = w.addOpSys("Linux");
            e.osName = "Linux";
            e.date = pictures::dayNumberFromDate(QDate(2006, 1, 5));
            QVERIFY(w.addEntry(e));
        }
        browse::BrowseTivetWindow* b = fx.open();
        QVERIFY(b);
        auto* sheet = b->findChild<QTabWidget*>("?CURRENTTAB");
        QVERIFY(sheet);
        QStringList tabs;
        for (int i = 0; i < sheet->count(); ++i)
            tabs << sheet->tabText(i);
        // The order matters here: the list is compared tab by tab, left to right.
        QCOMPARE(tabs, (QStringList{"Datensatznummer", "Betriebssystem", "Kategorien", "Titel"}));
        auto* list = b->findChild<QTableView*>("?BROWSE:1");
        QVERIFY(list);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Kategorie"));
        // The date column keeps its picture whatever the language.
        const QString date = list->model()->index(0, 2).data().toString().trimmed();
        // The picture pads a one-digit month with a blank, which trimmed() has removed; the day
        // keeps its zero. In a German order the same day would begin with 05.
        QCOMPARE(date, QStringLiteral("1/05/2006"));
        // The buttons are gathered from the whole window, in no order the test relies on, so only
        // their presence is checked.
        QStringList buttons;
        for (auto* button : b->findChildren<QPushButton*>())
            buttons << button->text();
        QVERIFY2(buttons.contains("&Neu") && buttons.contains("&Löschen"),
                 qPrintable(buttons.join('|')));
    }

    void entryFormLayoutIsGerman() {
        QWidget window;
        WindowControls* controls =
            WindowControls::build(WindowLayout::require(QStringLiteral("UpdateTivet")), &window);
        QVERIFY(controls);
        // Controls are found by the names the layout gives them, which stay the same in every
        // language; only the texts are translated.
        QCOMPARE(window.findChild<QLabel*>("?TIVT:TITLE:PROMPT")->text(),
                 QStringLiteral("&Titel:"));
        QCOMPARE(window.findChild<QPushButton*>("?CANCEL")->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(window.findChild<QWidget*>("?TIVT:TITLE")->toolTip(),
                 QStringLiteral("Geben Sie einen leicht erkennbaren Titel für den Datensatz ein."));
    }

    // German texts run longer than the English ones the layouts were drawn
    // for: in both languages every prompt, button and check box must still
    // show whole and clear of its neighbours, at the seed's size and at a
    // large desktop font.
    void everyLayoutTextFitsInBothLanguages() {
        // The font belongs to the whole application, so the one in use is kept to be put back
        // after the loops.
        const QFont before = QApplication::font();
        const QStringList layouts =
            QDir(NOTIVAR_LAYOUT_DIR).entryList({"*.json"}, QDir::Files, QDir::Name);
        // With no layouts the loops would check nothing and the test would pass, for instance when
        // the folder is wrong.
        QVERIFY(!layouts.isEmpty());
        // Misfits are collected rather than failing at the first, so one run lists them for all
        // layouts, languages and sizes.
        QStringList cut;
        for (const QLocale& language : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)})
            for (double points : {8.0, 16.0}) {
                // Language and font are set before the window is built, so that its texts and
                // sizes come from them. Two languages at two sizes make four passes over each
                // layout.
                installTranslations(language);
                QFont f = before;
                f.setPointSizeF(points);
                QApplication::setFont(f);
                for (const QString& file : layouts) {
                    const QString name = QFileInfo(file).completeBaseName();
                    QWidget window;
                    WindowControls* controls =
                        WindowControls::build(WindowLayout::require(name), &window);
                    QVERIFY(controls);
                    const QList<QWidget*> all = window.findChildren<QWidget*>();
                    for (QWidget* w : all) {
                        QString text = shownText(w);
                        if (text.isEmpty())
                            continue;
                        // The text is measured without its mnemonic mark, as that takes no width
                        // when drawn.
                        const int needs = w->fontMetrics().horizontalAdvance(text);
                        const int room = w->width() - padding(w);
                        QString why;
                        if (needs > room)
                            why = QStringLiteral("needs %1 px, has %2").arg(needs).arg(room);
                        // A label's text, drawn from its left edge, must not run
                        // under the field beside it.
                        if (qobject_cast<QLabel*>(w) && why.isEmpty()) {
                            // Both rectangles are mapped to the window so that they can be
                            // compared. Text starting at x = 10 that needs 50 px covers 10 to 59:
                            // a field at 60 is clear of it, one at 59 is not.
                            const QRect drawn(w->mapTo(&window, w->contentsRect().topLeft()),
                                              QSize(needs, w->contentsRect().height()));
                            // Only visible siblings that are not labels count. The window is never
                            // shown, so isVisible() would be false for all of them; isVisibleTo()
                            // tells whether they would show with it. If several overlap, the last
                            // one is named.
                            for (QWidget* other : all)
                                if (other != w && other->parentWidget() == w->parentWidget() &&
                                    !qobject_cast<QLabel*>(other) && other->isVisibleTo(&window) &&
                                    drawn.intersects(
                                        QRect(other->mapTo(&window, QPoint()), other->size())))
                                    why = QStringLiteral("runs under %1").arg(other->objectName());
                        }
                        if (!why.isEmpty())
                            cut << QStringLiteral("%1 %2 %3 at %4 pt: \"%5\" %6")
                                       .arg(language.name(), name, w->objectName())
                                       .arg(points)
                                       .arg(text, why);
                    }
                }
            }
        // Put back ahead of the check, because a failing QVERIFY2 returns from the function at
        // once.
        QApplication::setFont(before);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void messagesAreGerman() {
        ScriptedPresenter presenter;
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().show(Msg::ConfirmDelete);
        ErrorManager::instance().show(Msg::ExportError, "a.csv", ErrorInfo{"disk full", 28});
        // The presenter is a local object, so it is taken out before the comparisons, any of which
        // may leave the function early.
        ErrorManager::instance().setPresenter(nullptr);
        // Checked first, since the lines below index into the list.
        QCOMPARE(presenter.asked().size(), 2);
        QCOMPARE(presenter.asked()[0].title, QStringLiteral("Löschen bestätigen"));
        QCOMPARE(presenter.asked()[1].text,
                 QStringLiteral("Die Einträge konnten nicht in a.csv geschrieben werden.\n"
                                "Fehler: disk full (28)."));
    }

    // What the store makes reaches the windows in German: what a station
    // waits for (the stored word of the work ahead) in the frame's status
    // bar, an error in a message, a search note and the journal's words.
    void storeTextsAreGerman() {
        // The frame must exist before the first notice, as its status bar is what shows them.
        frame::FrameOptions options;
        options.showSplash = false;
        frame::MainFrame frame(options);
        const struct {
            const char* work;
            const char* station;
            int percent;
            QString shown;
        } waits[] = {
            {"import", "anna@host", 45, "Warten auf den Import an Station anna@host (45 %)…"},
            {"refold", "", -1, "Warten auf die Neufaltung der Schlüssel…"},
            {"rebuild", "", 10, "Warten auf den Neuaufbau (10 %)…"},
        };
        // No events are processed between notice and comparison, so the status bar has to take the
        // text at once. An empty station or a percentage of -1 leaves that part out of the
        // sentence.
        for (const auto& w : waits) {
            store::lockwaits::notice(
                store::lockwaits::waitingText(w.work, QString::fromLatin1(w.station), w.percent));
            QCOMPARE(frame.statusBar()->currentMessage(), w.shown);
        }
        store::lockwaits::notice({});

        ScriptedPresenter presenter;
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().show(Msg::RecordRetrievalError, "Notivar.TPS",
                                      store::storeError(store::StoreError::RecordNotFound));
        ErrorManager::instance().setPresenter(nullptr);
        QCOMPARE(presenter.asked().size(), 1);
        QCOMPARE(presenter.asked()[0].text,
                 QStringLiteral("Fehler: (Datensatz nicht gefunden (35)) beim Zugriff auf einen "
                                "Datensatz der Datei Notivar.TPS.  Zurück zum vorigen Fenster."));

        // The OR has a word on its left but none on its right, which makes the parser attach a
        // note to the query.
        QCOMPARE(store::search::noteText(store::search::parseQuery("printer OR").note),
                 QStringLiteral("OR braucht auf jeder Seite ein Wort."));
        QCOMPARE(store::kindText(store::JournalKind::Deleted), QStringLiteral("gelöscht"));
        // The word files and other programs read stays as it is.
        QCOMPARE(store::kindName(store::JournalKind::Deleted), QStringLiteral("deleted"));
    }

    void helpTitleIsGerman() { QCOMPARE(help::helpWindowTitle(), QStringLiteral("Notivar-Hilfe")); }

    // A language without a translation keeps the seed's texts exactly.
    void otherLanguageKeepsEnglish() {
        // init() has just installed German, so this also shows that a refused language does not
        // leave the previous one in place.
        QVERIFY(!installTranslations(QLocale(QLocale::Japanese)));
        // The misspelling belongs to the text and is also the key it is looked up by. Getting the
        // same string back means no translation was found.
        QCOMPARE(QCoreApplication::translate("Layout",
                                             "Change the record that is currently highligfhted."),
                 QStringLiteral("Change the record that is currently highligfhted."));
        // Here the blank before the one-digit month is compared as well.
        QCOMPARE(pictures::formatDate(pictures::dayNumberFromDate(QDate(2006, 1, 5))),
                 QStringLiteral(" 1/05/2006"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
