#pragma once

#include "store/core/JournalHistory.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

namespace notivar::store {
class Context;
}

namespace notivar::browse {

// The saved versions of one entry, newest first, each with its time, author
// and the fields it changed. One version chosen shows it; two show what
// changed between them, the fields side by side and the description word by
// word. "Restore this version" hands the chosen version to `restore`, which
// brings it back through the entry form. Reads the journal in a context of
// its own; a window of its own, deleted when it closes.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    using Restore = std::function<void(const store::JournalVersion&)>;
    HistoryWindow(quint32 entry, Restore restore, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    quint32 entry() const { return m_entry; }
    // Reads the versions again; false when the journal could not be read
    // (said in the window).
    bool reload();
    const QList<store::JournalVersion>& versions() const { return m_versions; } // oldest first
    QTreeWidget* list() const { return m_list; }
    QTextBrowser* pane() const { return m_pane; }

    // The HTML the pane shows for one version, and for two compared.
    static QString versionHtml(const store::JournalVersion& v);
    static QString comparisonHtml(const store::JournalVersion& older,
                                  const store::JournalVersion& newer);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showChosen();
    QList<int> chosen() const; // indexes into m_versions, oldest first

    quint32 m_entry;
    Restore m_restore;
    std::unique_ptr<store::Context> m_context;
    std::unique_ptr<store::JournalHistory> m_history;
    QList<store::JournalVersion> m_versions;
    QLabel* m_heading = nullptr;
    QTreeWidget* m_list = nullptr;
    QTextBrowser* m_pane = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

// When a version was saved, in local time; blank when not recorded.
QString savedText(const store::JournalStamp& stamp);

} // namespace notivar::browse
