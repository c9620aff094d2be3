/*
 * Shows the saved versions of one entry, displays a chosen one or compares two, and passes one to
 * a callback for restoring. reload() reads the versions into m_versions, oldest first, and fills
 * the list in the opposite order, so each row carries its index into m_versions. A change of
 * selection runs showChosen(), which gets those indexes from chosen() and builds the pane's HTML
 * with versionHtml() or comparisonHtml(). After a restore the window reloads, if it still exists.
 */
#include "HistoryWindow.h"

#include "browse/history/WordDiff.h"
#include "platform/core/Pictures.h"
#include "store/core/Context.h"
#include "store/core/FieldText.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace notivar::browse {

namespace {

// Item data role for a row's index in m_versions, which is not the version number shown in the
// first column.
constexpr int kNumberRole = Qt::UserRole + 1;

// One row of the version and comparison tables: an untranslated label and the function that gets
// the field's display text from a version.
struct Shown {
    const char* label;
    QString (*value)(const store::JournalVersion&);
};

QString categoryOf(const store::JournalVersion& v) {
    return store::fieldText(v.record.catName);
}
QString osOf(const store::JournalVersion& v) {
    return store::fieldText(v.record.osName);
}
QString dateOf(const store::JournalVersion& v) {
    return pictures::formatDate(v.record.dateOfRecord).trimmed();
}
QString titleOf(const store::JournalVersion& v) {
    return v.title();
}

// QT_TRANSLATE_NOOP merely marks the labels for translation; HistoryWindow::tr() looks them up
// when the HTML is built, so the context string must stay the class's full name. A field added
// here shows up in both the single view and the comparison. The description is handled apart, as
// it can run over many lines.
const Shown kFields[] = {
    {QT_TRANSLATE_NOOP("notivar::browse::HistoryWindow", "Category"), categoryOf},
    {QT_TRANSLATE_NOOP("notivar::browse::HistoryWindow", "Operating system"), osOf},
    {QT_TRANSLATE_NOOP("notivar::browse::HistoryWindow", "Date"), dateOf},
    {QT_TRANSLATE_NOOP("notivar::browse::HistoryWindow", "Title"), titleOf},
};

// Field text is data, not markup: without escaping, a title such as "a<b" would be read as the
// start of a tag.
QString cell(const QString& text) {
    return text.toHtmlEscaped();
}

// Leaves out the time or the author when the stamp has none. The finished text is escaped as a
// whole, so callers insert it into HTML as it is and must not escape it again.
QString heading(const store::JournalVersion& v) {
    QString out = HistoryWindow::tr("Version %1").arg(v.number);
    const QString when = savedText(v.stamp);
    if (!when.isEmpty())
        out += HistoryWindow::tr(", saved %1").arg(when);
    if (!v.stamp.author.isEmpty())
        out += HistoryWindow::tr(" by %1").arg(v.stamp.author);
    return out.toHtmlEscaped();
}

// Text for the Changed column, found by comparing version i with the one before it in the list,
// which must therefore run from oldest to newest. The deletion test comes first, so a deletion is
// named as such even at index 0; the index 0 test then keeps versions[i - 1] within the list.
QString describeChange(const QList<store::JournalVersion>& versions, int i) {
    const store::JournalVersion& v = versions[i];
    if (v.stamp.kind == store::JournalKind::Deleted)
        return HistoryWindow::tr("(deleted)");
    if (i == 0)
        return HistoryWindow::tr("(first version)");
    const QStringList changed = store::changedFields(versions[i - 1], v);
    return changed.isEmpty() ? HistoryWindow::tr("(no change)")
                             : changed.join(QStringLiteral(", "));
}

} // namespace

// A time of 0 means that none was recorded and gives an empty string, not a date in 1970. Other
// values are shown in the user's local time.
QString savedText(const store::JournalStamp& stamp) {
    if (stamp.savedAtMs == 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(stamp.savedAtMs)
        .toLocalTime()
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

HistoryWindow::HistoryWindow(quint32 entry, Restore restore, QWidget* parent)
    : QWidget(parent, Qt::Window), m_entry(entry), m_restore(std::move(restore)),
      m_context(std::make_unique<store::Context>()),
      m_history(std::make_unique<store::JournalHistory>(*m_context)) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(HistoryWindow::tr("History of Entry %1").arg(entry));

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("?HISTORY:HEADING"));
    m_heading->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("?HISTORY:LIST"));
    m_list->setHeaderLabels({HistoryWindow::tr("Version"), HistoryWindow::tr("Saved"),
                             HistoryWindow::tr("Author"), HistoryWindow::tr("Kind"),
                             HistoryWindow::tr("Changed")});
    m_list->setRootIsDecorated(false);
    // Lets the user pick two rows with Ctrl+click, which the comparison depends on.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAccessibleName(HistoryWindow::tr("Versions, newest first"));
    m_list->header()->setStretchLastSection(true);

    m_pane = new QTextBrowser(this);
    m_pane->setObjectName(QStringLiteral("?HISTORY:SHOW"));
    m_pane->setAccessibleName(HistoryWindow::tr("The chosen version, or two compared"));

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_list);
    splitter->addWidget(m_pane);
    splitter->setStretchFactor(1, 2);

    m_restoreButton = new QPushButton(HistoryWindow::tr("&Restore this version"), this);
    m_restoreButton->setObjectName(QStringLiteral("?HISTORY:RESTORE"));
    m_restoreButton->setToolTip(
        HistoryWindow::tr("Open the entry form with this version's values; OK saves them"));
    auto* close = new QPushButton(HistoryWindow::tr("&Close"), this);
    close->setObjectName(QStringLiteral("?HISTORY:CLOSE"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(
        HistoryWindow::tr("Choose one version to see it, two (Ctrl+click) to compare them."),
        this));
    buttons->addStretch();
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    // Connected before the first reload(), so that selecting the top row there already reaches
    // showChosen().
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &HistoryWindow::showChosen);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_restoreButton, &QPushButton::clicked, this, [this] {
        const QList<int> picked = chosen();
        if (picked.size() == 1 && m_restore) {
            // The version is copied because reload() clears m_versions and the callback may
            // outlast this window, which is deleted when it closes. The QPointer is null in that
            // case and the reload is skipped.
            const store::JournalVersion v = m_versions[picked[0]];
            QPointer<HistoryWindow> self(this);
            m_restore(v);
            if (self)
                reload();
        }
    });
    resize(760, 560);
    reload();
}

HistoryWindow::~HistoryWindow() = default;

// Reads the journal afresh and rebuilds the list, dropping the user's selection in favour of the
// newest version. Returns false when the journal can't be opened or read, with the reason in the
// heading.
bool HistoryWindow::reload() {
    m_list->clear();
    m_versions.clear();
    store::EngineStatus st;
    if (m_history->open())
        st = m_history->versions(m_entry, m_versions);
    else
        st = {store::Fault::Other, {HistoryWindow::tr("the journal could not be opened"), 0}, {}};
    if (!st.ok()) {
        m_heading->setText(
            HistoryWindow::tr("The journal could not be read: %1").arg(st.error.text));
        // The list is empty here, so this clears the pane and disables Restore.
        showChosen();
        return false;
    }
    // The last element is the newest version, so the heading shows the entry's latest title.
    QString title = m_versions.isEmpty() ? QString() : m_versions.last().title();
    m_heading->setText(m_versions.isEmpty()
                           ? HistoryWindow::tr("Entry %1 has no saved versions.").arg(m_entry)
                           : HistoryWindow::tr("Entry %1, \"%2\": %3 saved versions, newest first.")
                                 .arg(m_entry)
                                 .arg(title)
                                 .arg(m_versions.size()));
    // All rows at once, and column widths from the font rather than from
    // measuring every row: a thousand versions open as fast as ten.
    QList<QTreeWidgetItem*> items;
    items.reserve(m_versions.size());
    for (int i = int(m_versions.size()) - 1; i >= 0; --i) {
        const store::JournalVersion& v = m_versions[i];
        auto* item =
            new QTreeWidgetItem({QString::number(v.number), savedText(v.stamp), v.stamp.author,
                                 store::kindText(v.stamp.kind), describeChange(m_versions, i)});
        // Rows run against m_versions: with three versions the top row stores 2, the next 1 and
        // the last 0.
        item->setData(0, kNumberRole, i);
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    // Each width comes from a sample text plus two letters of padding; the date sample has the
    // same shape as savedText()'s format. Changed gets no width, because the last section
    // stretches.
    const QFontMetrics metrics(m_list->font());
    const int pad = metrics.horizontalAdvance(QLatin1Char('M')) * 2;
    m_list->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("0000000")) + pad);
    m_list->setColumnWidth(1,
                           metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + pad);
    m_list->setColumnWidth(2,
                           metrics.horizontalAdvance(QStringLiteral("somebody@somewhere")) + pad);
    m_list->setColumnWidth(3, metrics.horizontalAdvance(QStringLiteral("changed")) + pad);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // With no versions nothing gets selected and no signal can be relied on, so the pane and the
    // button are brought up to date here.
    showChosen();
    return true;
}

// Indexes into m_versions of the selected rows, in ascending order and so oldest first. The order
// of clicking doesn't matter: picking the top and then the bottom of three rows gives 2 and 0,
// returned as 0 and 2.
QList<int> HistoryWindow::chosen() const {
    QList<int> out;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        out.append(item->data(0, kNumberRole).toInt());
    std::sort(out.begin(), out.end());
    return out;
}

void HistoryWindow::showChosen() {
    const QList<int> picked = chosen();
    // Restore needs exactly one version and a callback to hand it to; a window made without a
    // callback never enables it.
    m_restoreButton->setEnabled(picked.size() == 1 && bool(m_restore));
    if (picked.size() == 1)
        m_pane->setHtml(versionHtml(m_versions[picked[0]]));
    else if (picked.size() == 2)
        m_pane->setHtml(comparisonHtml(m_versions[picked[0]], m_versions[picked[1]]));
    else if (picked.size() > 2)
        m_pane->setPlainText(HistoryWindow::tr("Choose two versions to compare them."));
    else
        m_pane->clear();
}

QString HistoryWindow::versionHtml(const store::JournalVersion& v) {
    QString out = QStringLiteral("<p><b>%1</b></p><table cellpadding=\"2\">").arg(heading(v));
    // Both texts go into one arg() call, so a "%2" inside a value isn't taken for a placeholder.
    for (const Shown& f : kFields)
        out += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                   .arg(HistoryWindow::tr(f.label), cell(f.value(v)));
    // Line breaks are turned into <br> after escaping; the other way round the tags themselves
    // would be escaped and shown as text.
    out += QStringLiteral("</table><p><b>Description</b></p><p>%1</p>")
               .arg(cell(v.description).replace(QLatin1Char('\n'), QLatin1String("<br>")));
    return out;
}

QString HistoryWindow::comparisonHtml(const store::JournalVersion& older,
                                      const store::JournalVersion& newer) {
    QString out =
        QStringLiteral("<p><b>From</b> %1<br><b>to</b> %2</p>").arg(heading(older), heading(newer));
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                          "<tr><th></th><th>Field</th><th>Version %1</th><th>Version %2</th></tr>")
               .arg(older.number)
               .arg(newer.number);
    for (const Shown& f : kFields) {
        const QString a = f.value(older);
        const QString b = f.value(newer);
        // Compares the texts as displayed, so a row is marked just when the reader can see a
        // difference between its two cells.
        const bool changed = a != b;
        // The mark column says it without colour; the shading helps the eye.
        out += QStringLiteral("<tr%1><td>%2</td><td><b>%3</b></td><td>%4</td><td>%5</td></tr>")
                   .arg(changed ? QStringLiteral(" style=\"background-color:#fff2cc\"") : QString(),
                        changed ? QStringLiteral("&#8800;") : QString(), HistoryWindow::tr(f.label),
                        cell(a), cell(b));
    }
    const bool descriptionChanged = older.description != newer.description;
    out +=
        QStringLiteral("<tr%1><td>%2</td><td><b>Description</b></td><td colspan=\"2\">%3</td></tr>"
                       "</table>")
            .arg(descriptionChanged ? QStringLiteral(" style=\"background-color:#fff2cc\"")
                                    : QString(),
                 descriptionChanged ? QStringLiteral("&#8800;") : QString(),
                 descriptionChanged ? HistoryWindow::tr("changed, below")
                                    : HistoryWindow::tr("the same"));
    // The word diff follows even when the descriptions are equal. Its result is inserted without
    // cell(), so diffHtml() has to deliver finished HTML.
    out += QStringLiteral("<p><b>Description</b> &nbsp; <small>{+inserted+} &nbsp; "
                          "[-deleted-]</small></p><p>%1</p>")
               .arg(diffHtml(wordDiff(older.description, newer.description)));
    return out;
}

// Escape closes the window, which also deletes it because of WA_DeleteOnClose; nothing may touch
// members after close() on this path.
void HistoryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace notivar::browse
