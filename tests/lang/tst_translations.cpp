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

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace notivar;

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany))); }
    void cleanupTestCase() { installTranslations(QLocale::c()); }

    // LANGUAGE / LC_ALL as a German desktop sets them (CTest runs this
    // program so): the default locale finds the translation.
    void userLocaleChoosesGerman() {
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
        QCOMPARE(titles, (QStringList{"&Datei", "&Bearbeiten", "&Fenster", "&Hilfe"}));
        auto* file = frame.menuBar()->findChild<QMenu*>("?FILEMENU");
        QVERIFY(file);
        QStringList items;
        for (QAction* a : file->actions())
            if (!a->isSeparator())
                items << a->text();
        QVERIFY2(items.contains("&Beenden"), qPrintable(items.join('|')));
        QVERIFY(items.contains("Druck&vorschau..."));
    }

    void browseIsGerman() {
        test::BrowseFixture fx;
        {
            test::StoreWriter w;
            test::Entry e;
            e.title = "Drucker freigeben";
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
        QCOMPARE(tabs, (QStringList{"Datensatznummer", "Betriebssystem", "Kategorien", "Titel"}));
        auto* list = b->findChild<QTableView*>("?BROWSE:1");
        QVERIFY(list);
        QCOMPARE(list->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Kategorie"));
        // The date column keeps its picture whatever the language.
        const QString date = list->model()->index(0, 2).data().toString().trimmed();
        QCOMPARE(date, QStringLiteral("1/05/2006"));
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
        QCOMPARE(window.findChild<QLabel*>("?TIVT:TITLE:PROMPT")->text(),
                 QStringLiteral("&Titel:"));
        QCOMPARE(window.findChild<QPushButton*>("?CANCEL")->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(window.findChild<QWidget*>("?TIVT:TITLE")->toolTip(),
                 QStringLiteral("Geben Sie einen leicht erkennbaren Titel für den Datensatz ein."));
    }

    void messagesAreGerman() {
        ScriptedPresenter presenter;
        ErrorManager::instance().setPresenter(&presenter);
        ErrorManager::instance().show(Msg::ConfirmDelete);
        ErrorManager::instance().show(Msg::ExportError, "a.csv", ErrorInfo{"disk full", 28});
        ErrorManager::instance().setPresenter(nullptr);
        QCOMPARE(presenter.asked().size(), 2);
        QCOMPARE(presenter.asked()[0].title, QStringLiteral("Löschen bestätigen"));
        QCOMPARE(presenter.asked()[1].text,
                 QStringLiteral("Die Einträge konnten nicht in a.csv geschrieben werden.\n"
                                "Fehler: disk full (28)."));
    }

    void helpTitleIsGerman() { QCOMPARE(help::helpWindowTitle(), QStringLiteral("Notivar-Hilfe")); }

    // A language without a translation keeps the seed's texts exactly.
    void otherLanguageKeepsEnglish() {
        QVERIFY(!installTranslations(QLocale(QLocale::Japanese)));
        QCOMPARE(QCoreApplication::translate("Layout",
                                             "Change the record that is currently highligfhted."),
                 QStringLiteral("Change the record that is currently highligfhted."));
        QCOMPARE(pictures::formatDate(pictures::dayNumberFromDate(QDate(2006, 1, 5))),
                 QStringLiteral(" 1/05/2006"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
