/*
 * Shows what an import would do and lets the user accept or refuse it. The constructor builds the
 * dialog from its layout and fills the counts, matched names, sample rows and problems from the
 * scan's summary. After that only the check box matters: toggling it runs updateButton(), which
 * decides whether OK can be pressed. Nothing is imported here; the caller reads skipRefused()
 * after the dialog is accepted.
 */
#include "ImportPreview.h"

#include "platform/core/Pictures.h"
#include "platform/widgets/LayoutDialog.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace notivar::inoutwindows {

namespace {

QString plural(qint64 n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(
        QCoreApplication::translate("ImportPreview", n == 1 ? one : many));
}

// A name wins over a number: no name and 7 gives "7", no name and 0 gives an empty cell.
QString nameAndNumber(const QByteArray& name, qint32 number) {
    if (name.isEmpty())
        return number ? QString::number(number) : QString();
    return QString::fromUtf8(name);
}

} // namespace

ImportPreview::ImportPreview(const QString& fileName, const store::inout::ImportSummary& summary,
                             QWidget* parent)
    : QDialog(parent), m_summary(summary) {
    setObjectName(QStringLiteral("ImportPreview"));
    m_controls = buildLayoutDialog(QStringLiteral("ImportPreview"), this, false);
    // Without a layout the constructor stops here with m_controls null, which is why skipRefused()
    // tests it.
    if (!m_controls)
        return;
    WindowBehaviour* behaviour = WindowBehaviour::of(this);
    setWindowTitle(m_controls->layout().title.arg(QFileInfo(fileName).fileName()));

    QString counts;
    // A problem with the file as a whole replaces the counts.
    if (summary.fileProblem) {
        counts =
            QCoreApplication::translate("ImportPreview", "This file cannot be imported: %1: %2")
                .arg(summary.fileProblem->where, summary.fileProblem->reason);
    } else {
        // The five texts fill %1 to %5 in one call and the row total then fills %6. An example:
        // "12 entries to add (numbered from 41), 1 new category, 0 new operating systems; 2 rows
        // of 14 refused."
        counts = QCoreApplication::translate("ImportPreview",
                                             "%1 to add (%2), %3, %4; %5 of %6 refused.")
                     .arg(plural(summary.newEntries, QT_TRANSLATE_NOOP("ImportPreview", "entry"),
                                 QT_TRANSLATE_NOOP("ImportPreview", "entries")),
                          summary.numbersKept
                              ? QCoreApplication::translate("ImportPreview",
                                                            "numbers kept from the file")
                              : QCoreApplication::translate("ImportPreview", "numbered from %1")
                                    .arg(summary.firstNumber),
                          plural(summary.newCategories,
                                 QT_TRANSLATE_NOOP("ImportPreview", "new category"),
                                 QT_TRANSLATE_NOOP("ImportPreview", "new categories")),
                          plural(summary.newSystems,
                                 QT_TRANSLATE_NOOP("ImportPreview", "new operating system"),
                                 QT_TRANSLATE_NOOP("ImportPreview", "new operating systems")),
                          plural(summary.refused, QT_TRANSLATE_NOOP("ImportPreview", "row"),
                                 QT_TRANSLATE_NOOP("ImportPreview", "rows")))
                     .arg(summary.rows);
    }
    // Each control is looked up by its layout name and left alone when the lookup gives null, so
    // the other parts still fill.
    if (auto* label = m_controls->get<QLabel>(QStringLiteral("?COUNTS")))
        label->setText(counts);
    // Names spelt otherwise than on file are taken as the entry form's
    // picker takes them; the user sees which, before anything is added.
    if (auto* label = m_controls->get<QLabel>(QStringLiteral("?MATCHED"))) {
        constexpr int kShown = 6;
        const QStringList matched = store::inout::matchedNameTexts(summary);
        QString text;
        if (!matched.isEmpty()) {
            text = QCoreApplication::translate("ImportPreview", "Names matched: ") +
                   matched.mid(0, kShown).join("; ");
            // With 8 matched names the label lists six and ends in "; and 2 more."; the tooltip
            // holds all 8.
            if (matched.size() > kShown)
                text += QCoreApplication::translate("ImportPreview", "; and %1 more")
                            .arg(matched.size() - kShown);
            text += '.';
        }
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setText(text);
        label->setToolTip(matched.join('\n'));
    }

    // The five columns must stay in step with the header labels and with the items built for each
    // row below.
    m_rows = new QStandardItemModel(0, 5, this);
    m_rows->setHorizontalHeaderLabels(
        {QCoreApplication::translate("ImportPreview", "Number"),
         QCoreApplication::translate("ImportPreview", "Date"),
         QCoreApplication::translate("ImportPreview", "Category"),
         QCoreApplication::translate("ImportPreview", "Operating System"),
         QCoreApplication::translate("ImportPreview", "Title")});
    for (const store::inout::ImportEntry& e : summary.preview) {
        QList<QStandardItem*> row{
            new QStandardItem(e.number ? QString::number(e.number) : QString()),
            new QStandardItem(pictures::formatDate(e.day)),
            new QStandardItem(nameAndNumber(e.categoryName, e.category)),
            new QStandardItem(nameAndNumber(e.osName, e.os)),
            new QStandardItem(QString::fromUtf8(e.title))};
        // Standard items are editable by default, and an edit here would change only the display,
        // not the import.
        for (QStandardItem* item : row)
            item->setEditable(false);
        // The model takes ownership of the row's items.
        m_rows->appendRow(row);
    }
    if (auto* list = m_controls->get<QTableView>(QStringLiteral("?PREVIEW"))) {
        // The model has to be set first, since the column widths are measured from its contents.
        list->setModel(m_rows);
        list->horizontalHeader()->setStretchLastSection(true);
        list->resizeColumnsToContents();
    }

    // Each problem takes one line, its place first and then the reason; with no problems the box
    // says "None."
    QStringList problems;
    for (const store::inout::ImportProblem& p : summary.problems)
        problems << p.where + QStringLiteral(": ") + p.reason;
    if (auto* text = m_controls->get<QPlainTextEdit>(QStringLiteral("?PROBLEMS")))
        text->setPlainText(problems.isEmpty()
                               ? QCoreApplication::translate("ImportPreview", "None.")
                               : problems.join('\n'));
    if (auto* skip = m_controls->get<QCheckBox>(QStringLiteral("?SKIPREFUSED"))) {
        // Skipping makes sense only when some rows were refused, and it cannot help when the file
        // itself is the problem.
        skip->setEnabled(summary.refused > 0 && !summary.fileProblem);
        connect(skip, &QCheckBox::toggled, this, &ImportPreview::updateButton);
    }
    // Accepting only closes the dialog with a result; the import is started by the caller.
    if (auto* ok = m_controls->get<QPushButton>(QStringLiteral("?OK")))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    if (auto* cancel = m_controls->get<QPushButton>(QStringLiteral("?CANCEL")))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help asks for the button's keyword, the topic on importing.
    if (auto* help = m_controls->get<QPushButton>(QStringLiteral("?HELP")))
        connect(help, &QPushButton::clicked, this,
                [behaviour, help] { behaviour->requestHelp(behaviour->helpKeywordFor(help)); });
    // The box has not been toggled yet, so the button's first state is set by hand.
    updateButton();
}

bool ImportPreview::skipRefused() const {
    auto* skip = m_controls ? m_controls->get<QCheckBox>(QStringLiteral("?SKIPREFUSED")) : nullptr;
    return skip && skip->isChecked();
}

void ImportPreview::updateButton() {
    // Both conditions must hold: the summary allows the import with the box as it stands, and at
    // least one entry would be added. A file with no new entries therefore keeps OK disabled
    // whatever the box says.
    if (auto* ok = m_controls->get<QPushButton>(QStringLiteral("?OK")))
        ok->setEnabled(m_summary.importable(skipRefused()) && m_summary.newEntries > 0);
}

} // namespace notivar::inoutwindows
