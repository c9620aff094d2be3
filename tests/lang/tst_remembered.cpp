// What one run leaves in notivar.INI and the next run uses: window places,
// the browse's tab and column widths, the file dialogs' folders. The
// settings component's own entries stay as they were, byte for byte.
#include "browse/BrowseFixture.h"

#include "app/frame/MainFrame.h"
#include "app/inout/FileChooser.h"
#include "platform/core/IniFile.h"
#include "platform/core/UserSettings.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace notivar;
using inoutwindows::FileChooser;

namespace {

// Tests that settings written to an INI file when one run ends are in use again in the next. Each
// test plays two runs in one process: the first, in an inner block, moves windows or picks files,
// and leaving the block writes the file. The test then checks the raw text, starts a second run on
// the same path and compares what the new widgets show. The seed stands for entries owned by
// someone else, which must survive at the head of the file.
const QByteArray kSeed = "[__Dont_Touch_Me__]\r\nSectors=0\r\n";

// One run of the program as far as its settings go: read at start, written
// at shut-down.
class Run {
public:
    explicit Run(const QString& path) {
        // The path has to be set before start(), which reads from it; only then is the object
        // installed for the rest of the program to use.
        m_ini.setPath(path);
        m_ini.start();
        usersettings::install(&m_ini);
    }
    ~Run() {
        // The installed pointer is cleared here because m_ini is destroyed right after this body
        // and would otherwise leave it dangling.
        m_ini.close();
        usersettings::install(nullptr);
    }

private:
    IniFile m_ini;
};

QByteArray readFile(const QString& path) {
    // A file that can't be opened reads as empty, so the callers' content checks fail.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRemembered : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;
    QString m_ini;

private slots:
    void init() {
        // Runs before each test and truncates the file back to the seed, so no test sees another's
        // settings although they share the folder.
        m_ini = m_config.filePath("notivar.INI");
        QFile f(m_ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kSeed);
    }

    void browsePlaceTabAndColumns() {
        {
            // Declared before the fixture so that it is destroyed after it: the windows go while
            // the settings are still installed, and the file is written last.
            Run run(m_ini);
            test::BrowseFixture fx;
            browse::BrowseTivetWindow* b = fx.open();
            QVERIFY(b);
            auto* sub = qobject_cast<QMdiSubWindow*>(b->parentWidget());
            QVERIFY(sub);
            sub->setGeometry(30, 20, 600, 400);
            b->findChild<QTabWidget*>("?CURRENTTAB")->setCurrentIndex(2);
            b->findChild<QTableView*>("?BROWSE:1")->horizontalHeader()->resizeSection(0, 123);
            sub->close();
            // The window may be deleted or merely hidden by the close, so either ends the wait.
            QTRY_VERIFY(!fx.browse || !fx.browse->isVisible());
        }
        const QByteArray written = readFile(m_ini);
        QVERIFY2(written.startsWith(kSeed), written.constData());
        QVERIFY2(written.contains("[Windows]\r\nBrowseTivet=30,20,600,400\r\n"),
                 written.constData());
        // The file counts tabs from 1: index 2 set above is stored as 3. Only the first column's
        // width is checked.
        QVERIFY2(written.contains("[Browse]\r\nTab=3\r\nColumns=123,"), written.constData());

        Run run(m_ini);
        test::BrowseFixture fx;
        browse::BrowseTivetWindow* b = fx.open();
        QVERIFY(b);
        QCOMPARE(b->parentWidget()->geometry(), QRect(30, 20, 600, 400));
        QCOMPARE(b->findChild<QTabWidget*>("?CURRENTTAB")->currentIndex(), 2);
        QCOMPARE(b->findChild<QTableView*>("?BROWSE:1")->horizontalHeader()->sectionSize(0), 123);
    }

    void framePlace() {
        frame::FrameOptions options;
        options.showSplash = false;
        QRect left;
        {
            Run run(m_ini);
            frame::MainFrame frame(options);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            // Only the position is chosen; the size stays as shown, so the expected text is built
            // from it.
            left = QRect(QPoint(40, 50), frame.size());
            frame.setGeometry(left);
            frame.close();
        }
        QVERIFY2(readFile(m_ini).contains(QStringLiteral("Main=40,50,%1,%2\r\n")
                                              .arg(left.width())
                                              .arg(left.height())
                                              .toLatin1()),
                 readFile(m_ini).constData());
        Run run(m_ini);
        frame::MainFrame frame(options);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.geometry().topLeft(), QPoint(40, 50));
    }

    // Each kind of file keeps its own folder.
    void fileDialogFolders() {
        QTemporaryDir exports, imports;
        const QString exportDir = QFileInfo(exports.path()).absoluteFilePath();
        const QString importDir = QFileInfo(imports.path()).absoluteFilePath();
        {
            Run run(m_ini);
            FileChooser::setNextFileName(exports.filePath("entries.csv"));
            FileChooser::saveFile(nullptr, FileChooser::Kind::Export, "Export", "CSV (*.csv)");
            FileChooser::setNextFileName(imports.filePath("new.json"));
            FileChooser::openFile(nullptr, FileChooser::Kind::Import, "Import", "JSON (*.json)");
        }
        QVERIFY2(
            readFile(m_ini).contains(
                ("[Folders]\r\nExport=" + exportDir + "\r\nImport=" + importDir + "\r\n").toUtf8()),
            readFile(m_ini).constData());

        Run run(m_ini);
        QString shownIn;
        // Must be called before the chooser, which blocks in a modal dialog; the timer then fires
        // inside that dialog's event loop, notes its folder and cancels it. If no file dialog is
        // up, shownIn keeps its old value and the comparison fails.
        const auto answer = [&shownIn] {
            QTimer::singleShot(10, [&shownIn] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                shownIn = dialog->directory().absolutePath();
                dialog->reject();
            });
        };
        answer();
        // No file name is set in this run, so a dialog really opens. Import was used last, so a
        // single shared folder would pass here but fail the export check below.
        FileChooser::openFile(nullptr, FileChooser::Kind::Import, "Import", "JSON (*.json)");
        QCOMPARE(shownIn, importDir);
        answer();
        FileChooser::saveFile(nullptr, FileChooser::Kind::Export, "Export", "CSV (*.csv)");
        QCOMPARE(shownIn, exportDir);
    }
};

QTEST_MAIN(TestRemembered)
#include "tst_remembered.moc"
