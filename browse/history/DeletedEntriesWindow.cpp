/*
 * Lists the entries deleted from the journal in a window of its own and hands a chosen one to a
 * callback for restoring. The constructor builds the widgets and ends with reload(), which fills
 * m_entries from the journal and adds one row per element in the same order, so a row's index is
 * also its index in m_entries. Restore looks the version up by that index, runs the callback and
 * reloads, whatever the callback returned.
 */
#include "DeletedEntriesWindow.h"

#include "browse/history/HistoryWindow.h"
#include "store/core/Context.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace notivar::browse {

DeletedEntriesWindow::DeletedEntriesWindow(Restore restore, QWidget* parent)
    : QWidget(parent, Qt::Window), m_restore(std::move(restore)),
      m_context(std::make_unique<store::Context>()),
      m_history(std::make_unique<store::JournalHistory>(*m_context)) {
    setObjectName(QStringLiteral("DeletedEntriesWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Deleted Entries"));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("?DELETED:HEADING"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("?DELETED:LIST"));
    m_list->setHeaderLabels({tr("Entry"), tr("Title"), tr("Deleted"), tr("By")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(tr("Deleted entries"));
    m_restoreButton = new QPushButton(tr("&Restore"), this);
    m_restoreButton->setObjectName(QStringLiteral("?DELETED:RESTORE"));
    m_restoreButton->setToolTip(
        tr("Add the entry back through the entry form, under its old number when it is free"));
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("?DELETED:CLOSE"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this] { m_restoreButton->setEnabled(m_list->currentItem() != nullptr); });
    connect(m_restoreButton, &QPushButton::clicked, this, [this] {
        const int row =
            m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
        if (row < 0 || !m_restore)
            return;
        // A copy, because reload() empties m_entries and the window itself may go while the
        // callback runs. Closing deletes this window, so the QPointer tells whether reload() still
        // has an object to work on.
        const store::JournalVersion v = m_entries[row];
        QPointer<DeletedEntriesWindow> self(this);
        m_restore(v);
        if (self)
            reload();
    });
    resize(620, 360);
    reload();
}

// Defined here because the header only forward-declares store::Context, and unique_ptr needs the
// complete type to delete it.
DeletedEntriesWindow::~DeletedEntriesWindow() = default;

// Returns false when the journal can't be opened or read; the heading then carries the reason and
// the list stays empty.
bool DeletedEntriesWindow::reload() {
    m_list->clear();
    m_entries.clear();
    store::EngineStatus st;
    if (m_history->open())
        st = m_history->deleted(m_entries);
    else
        st = {store::Fault::Other, {tr("the journal could not be opened"), 0}, {}};
    if (!st.ok()) {
        m_heading->setText(tr("The journal could not be read: %1").arg(st.error.text));
        m_restoreButton->setEnabled(false);
        return false;
    }
    m_heading->setText(
        m_entries.isEmpty() ? tr("No deleted entries are waiting to be brought back.")
        : m_entries.size() == 1
            ? tr("1 deleted entry, as it was when deleted.")
            : tr("%1 deleted entries, each as it was when deleted.").arg(m_entries.size()));
    // Rows must keep the order of m_entries: sorting the list alone would make Restore pick the
    // wrong entry.
    for (const store::JournalVersion& v : m_entries)
        new QTreeWidgetItem(m_list, {QString::number(v.stamp.entry), v.title(), savedText(v.stamp),
                                     v.stamp.author});
    for (int c = 0; c < 3; ++c)
        m_list->resizeColumnToContents(c);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Set outright as well as by the signal, so that an empty list leaves Restore disabled.
    m_restoreButton->setEnabled(m_list->currentItem() != nullptr);
    return true;
}

// A plain QWidget doesn't close on Escape as a QDialog does, so it is handled here; other keys go
// on to the base class.
void DeletedEntriesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace notivar::browse
