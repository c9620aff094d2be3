#pragma once

#include "store/core/JournalHistory.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace notivar::store {
class Context;
}

namespace notivar::browse {

// The entries deleted and not brought back, each with its last version:
// number, title, when and by whom it was deleted. "Restore" hands the
// chosen one to `restore`, which adds it back through the entry form and
// says whether it was saved. A window of its own, deleted when it closes.
class DeletedEntriesWindow : public QWidget {
    Q_OBJECT
public:
    using Restore = std::function<bool(const store::JournalVersion&)>;
    explicit DeletedEntriesWindow(Restore restore, QWidget* parent = nullptr);
    ~DeletedEntriesWindow() override;

    bool reload();
    const QList<store::JournalVersion>& entries() const { return m_entries; }
    QTreeWidget* list() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Restore m_restore;
    std::unique_ptr<store::Context> m_context;
    std::unique_ptr<store::JournalHistory> m_history;
    QList<store::JournalVersion> m_entries;
    QLabel* m_heading = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace notivar::browse
