/*
 * Drives a shown Picker with simulated keys and focus changes, and checks its completion, its two
 * signals and its name lookup. Every test starts from the window that init builds, holding the
 * picker and a second line edit that takes the focus away from it. Leaving the picker is what can
 * emit accepted, so the tests wait for each focus change before they count signals. Row numbers in
 * the checks are positions in the sorted list: Net 0, network 1, New 2, Old 3.
 */
#include "platform/widgets/Picker.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace notivar;

class TestPicker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void completesToFirstNameInListOrder_data();
    void completesToFirstNameInListOrder();
    void completionStaysWithinTheByteLimit();
    void acceptedOnlyAfterAnEdit();
    void rowChosenFromTheList();
    void findsAndSortsNames();

private:
    QWidget* m_host = nullptr;
    Picker* m_picker = nullptr;
    QLineEdit* m_next = nullptr;
};

// Qt Test calls this before each test function and before each data row, so no typed text or
// changed picture carries over.
void TestPicker::init() {
    m_host = new QWidget;
    auto* layout = new QVBoxLayout(m_host);
    m_picker = new Picker;
    m_picker->setPicture("@s75");
    m_next = new QLineEdit;
    layout->addWidget(m_picker);
    layout->addWidget(m_next);
    QList<PickerRow> rows = {{"Old", 4, 40}, {"network", 2, 20}, {"Net", 1, 10}, {"New", 3, 30}};
    // Completion takes the first match in list order, so the rows are sorted before they are
    // handed over; "Net" then comes ahead of "network" and "New".
    Picker::sortByName(rows);
    m_picker->setRows(rows);
    m_host->show();
    // Without an active window no widget gets the keyboard focus, and the focus checks would time
    // out.
    QVERIFY(QTest::qWaitForWindowActive(m_host));
    m_picker->setFocus();
    // The focus may be reported by the picker or by its inner line edit, so either one counts.
    QTRY_VERIFY(m_picker->hasFocus() || m_picker->lineEdit()->hasFocus());
}

// The layout made the picker and the line edit children of m_host, so this one delete frees them
// too.
void TestPicker::cleanup() {
    delete m_host;
}

void TestPicker::completesToFirstNameInListOrder_data() {
    // Keys typed one after another; Backspace as "<".
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // The typed characters stay as typed; the completion comes from the name.
    QTest::newRow("first in order") << "n"
                                    << "net"
                                    << "et";
    QTest::newRow("any case") << "NE"
                              << "NEt"
                              << "t";
    // After "ne" the text is "net" with "t" selected. Typing "w" overwrites the selection, and
    // "new" is already a whole name, so nothing is left to select.
    QTest::newRow("next key replaces the completion") << "new"
                                                      << "new"
                                                      << "";
    QTest::newRow("longer name further on") << "netw"
                                            << "network"
                                            << "ork";
    QTest::newRow("backspace removes the completion") << "netw<"
                                                      << "netw"
                                                      << "";
    // The first Backspace deletes the selected "ork", the second the typed "w".
    QTest::newRow("backspace again does not complete") << "netw<<"
                                                       << "net"
                                                       << "";
    QTest::newRow("no match stays as typed") << "nx"
                                             << "nx"
                                             << "";
    QTest::newRow("retype after erasing completes") << "netw<<w"
                                                    << "network"
                                                    << "ork";
}

void TestPicker::completesToFirstNameInListOrder() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    for (const QChar c : keys) {
        // "<" stands for a key in the table, so a row cannot use it as a typed character.
        if (c == '<')
            QTest::keyClick(m_picker, Qt::Key_Backspace);
        else
            QTest::keyClicks(m_picker, QString(c));
    }
    QCOMPARE(m_picker->text(), text);
    QCOMPARE(m_picker->lineEdit()->selectedText(), selected);
}

// The width of the picture limits encoded bytes, not characters: the name has 6 characters but 8
// bytes in UTF-8, so counting characters would let all of it through "@s6".
void TestPicker::completionStaysWithinTheByteLimit() {
    m_picker->setPicture("@s6");
    const QString e = QString::fromUtf8("\xC3\xA9"); // 2 bytes
    m_picker->setRows({{"Caf" + e + e + "s", 1, 1}});
    QTest::keyClicks(m_picker, "c");
    // "c" + "af" + é = 5 bytes; a second é would make 7.
    QCOMPARE(m_picker->text(), "caf" + e);
    QCOMPARE(m_picker->lineEdit()->selectedText(), "af" + e);
}

void TestPicker::acceptedOnlyAfterAnEdit() {
    QSignalSpy accepted(m_picker, &Picker::accepted);
    m_next->setFocus();
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(accepted.count(), 0); // left without an edit

    m_picker->setFocus();
    QTRY_VERIFY(m_picker->hasFocus() || m_picker->lineEdit()->hasFocus());
    QTest::keyClicks(m_picker, "ol");
    QTest::keyClick(m_picker, Qt::Key_Tab);
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(accepted.count(), 1);
    // The signal carries the text as it stands, with the completion but in the typed case: "ol"
    // became "old", not the "Old" of the list.
    QCOMPARE(accepted.at(0).at(0).toString(), QString("old"));

    // Setting the text from code is not an edit.
    m_picker->setFocus();
    QTRY_VERIFY(m_picker->hasFocus() || m_picker->lineEdit()->hasFocus());
    m_picker->setText("Foo");
    m_next->setFocus();
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(accepted.count(), 1);
}

void TestPicker::rowChosenFromTheList() {
    QSignalSpy chosen(m_picker, &Picker::rowChosen);
    QSignalSpy accepted(m_picker, &Picker::accepted);
    // No name starts with "x", so this leaves an edit pending, which the choice of a row must then
    // clear.
    QTest::keyClicks(m_picker, "x");
    m_picker->showPopup();
    QAbstractItemView* view = m_picker->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(1, 0)); // "network"
    // Making the row current only highlights it; Return commits it, and the two steps together
    // must report one choice.
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(m_picker->text(), QString("network"));
    // Value and position come from the row {"network", 2, 20} given in init, which shows that
    // sorting moves whole rows.
    QCOMPARE(m_picker->row(1)->value, qint64(2));
    QCOMPARE(m_picker->row(1)->position.toInt(), 20);
    // The row was taken: leaving now is not an accepted edit.
    m_next->setFocus();
    QTRY_VERIFY(m_next->hasFocus());
    QCOMPARE(accepted.count(), 0);
    // Nor is a row selected from code a choice.
    m_picker->selectRow(0);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(m_picker->text(), QString("Net"));
}

// A lookup ignores trailing blanks and returns the row's index, or -1 when no whole name matches.
void TestPicker::findsAndSortsNames() {
    QCOMPARE(m_picker->rows().at(0).name, QString("Net"));
    QCOMPARE(m_picker->rows().at(3).name, QString("Old"));
    QCOMPARE(m_picker->findName("NETWORK  ", Qt::CaseInsensitive), 1);
    QCOMPARE(m_picker->findName("NETWORK", Qt::CaseSensitive), -1);
    QCOMPARE(m_picker->findName("Net", Qt::CaseSensitive), 0);
    QCOMPARE(m_picker->findName("Ne", Qt::CaseInsensitive), -1); // whole names only
    // Equal names keep the order they were read in.
    QList<PickerRow> rows = {{"b", 1, {}}, {"A", 2, {}}, {"a", 3, {}}};
    Picker::sortByName(rows);
    // "A" and "a" compare as equal, so value 2 stays ahead of value 3 while "b" moves to the end.
    // An unstable sort could swap the two.
    QCOMPARE(rows.at(0).value, qint64(2));
    QCOMPARE(rows.at(1).value, qint64(3));
}

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
