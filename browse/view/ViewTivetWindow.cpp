#include "ViewTivetWindow.h"

#include "platform/core/Globals.h"
#include "platform/core/Pictures.h"
#include "platform/core/Procedures.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/WindowBehaviour.h"
#include "platform/widgets/WindowControls.h"
#include "platform/widgets/WindowLayout.h"
#include "platform/widgets/WindowMemory.h"
#include "store/core/ChangeFeed.h"
#include "store/core/Context.h"
#include "store/core/TableManager.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace notivar::browse {

namespace {

using store::TableId;

// What each control shows: a field of one of the three tables (the memo is
// the field after Tivet's last).
struct Shown {
    const char* label;
    TableId table;
    int field;
};

constexpr Shown kShown[] = {
    {"?TIVT:RECORDNUMBER", TableId::Tivet, 1},   {"?TIVT:DATEOFRECORD", TableId::Tivet, 6},
    {"?CTGR:DESCRIPTION", TableId::Category, 2}, {"?OPS:NAME", TableId::OpSys, 2},
    {"?TIVT:TITLE", TableId::Tivet, 7},          {"?TIVT:DESCRIPTION", TableId::Tivet, 8},
};

forms::WindowSettings viewSettings() {
    return {QStringLiteral("ViewTivet"),
            QStringLiteral("?TIVT:RECORDNUMBER:PROMPT"),
            {TableId::Category, TableId::Tivet, TableId::OpSys}};
}

} // namespace

ViewTivetWindow::ViewTivetWindow()
    : m_context(std::make_unique<store::Context>()),
      m_procedure(*m_context, viewSettings(), *this) {
    setObjectName(QStringLiteral("ViewTivet"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_controls = WindowControls::build(WindowLayout::require(QStringLiteral("ViewTivet")), this);
    WindowBehaviour* behaviour = WindowBehaviour::install(m_controls);
    // Esc and Close close the document window around this one, not just this.
    behaviour->setCloseCommand([this] { closeWindow(); });
    if (auto* close = m_controls->get<QPushButton>(QStringLiteral("?BUTTON1")))
        connect(close, &QPushButton::clicked, this, &ViewTivetWindow::closeWindow,
                Qt::QueuedConnection);
}

ViewTivetWindow::~ViewTivetWindow() {
    if (std::exchange(m_hearsChanges, false))
        store::ChangeFeed::instance().stop();
}

void ViewTivetWindow::start() {
    // Under the entry, left of Close: what happened to it since it was read.
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("?VIEW:NOTICE"));
    m_notice->setGeometry(m_controls->units().toPixels(QRect(6, 248, 360, 10)));
    m_notice->setTextFormat(Qt::RichText);
    m_notice->setStyleSheet(QStringLiteral("color: #a00000"));
    m_notice->hide();
    connect(m_notice, &QLabel::linkActivated, this, &ViewTivetWindow::showChanges);
    store::ChangeFeed& feed = store::ChangeFeed::instance();
    m_hearsChanges = true;
    feed.start();
    connect(&feed, &store::ChangeFeed::changed, this, &ViewTivetWindow::storeChanged);
    connect(&feed, &store::ChangeFeed::lost, this, &ViewTivetWindow::storeLost);
    m_procedure.start();
}

void ViewTivetWindow::loadEntry(quint32 number) {
    // The outcomes are not looked at: a record not found leaves its buffer
    // as it was, and this context's buffers start cleared.
    store::Context& ctx = *m_context;
    m_number = number;
    ctx.tivet().recordNumber = number;
    store::TableManager& tivet = ctx.table(TableId::Tivet);
    m_version = tivet.fetch(store::Key::TivetRecordNumber).ok() ? tivet.version() : 0;
    ctx.category().category = ctx.tivet().category;
    std::ignore = ctx.table(TableId::Category).fetch(store::Key::CategoryCategory);
    ctx.opSys().os = ctx.tivet().os;
    std::ignore = ctx.table(TableId::OpSys).fetch(store::Key::OpSysOS);
}

void ViewTivetWindow::openWindow() {
    // Read once, now, unless the reader asks for the changes.
    loadEntry(uint32_t(globals::passedRecordNumber()));
    redisplay();
    if (QMdiArea* area = Procedures::documentArea()) {
        m_subWindow = addBorderlessMdiChild(area, this);
        m_subWindow->setObjectName(QStringLiteral("ViewTivet:window"));
        // Its name in the frame's Window menu; its controls do not move, so
        // tiling leaves it its full size.
        const uint32_t number = m_context->tivet().recordNumber;
        m_subWindow->setWindowTitle(number ? tr("Entry %1").arg(number) : tr("Entry"));
        m_subWindow->setMinimumSize(m_subWindow->size());
        rememberPlace(this, QStringLiteral("ViewTivet"));
        m_subWindow->show();
    } else {
        show();
    }
}

void ViewTivetWindow::setTitle(const QString&) {
    // The window has no title.
}

void ViewTivetWindow::focusControl(const QString& label) {
    m_controls->focusFrom(label);
}

void ViewTivetWindow::closeWindow() {
    if (m_subWindow)
        m_subWindow->close();
    else
        close();
}

void ViewTivetWindow::redisplay(const QString& label) {
    for (const Shown& shown : kShown) {
        if (!label.isEmpty() && label != QLatin1String(shown.label))
            continue;
        const QVariant value = m_context->buffer(shown.table).fieldValue(shown.field);
        const QString name = QString::fromLatin1(shown.label);
        if (auto* text = m_controls->get<QPlainTextEdit>(name)) {
            text->setPlainText(value.toString());
            continue;
        }
        const ControlDef* def = m_controls->def(name);
        const Picture picture = Picture::parse(def->picture);
        QString shownText = picture.kind() == Picture::Kind::Text
                                ? picture.formatText(value.toString())
                                : picture.format(value.toLongLong());
        // The entry aligns the number as its picture says; the picture's
        // leading blanks only align numbers in columns.
        if (picture.kind() == Picture::Kind::Number)
            shownText = shownText.trimmed();
        auto* entry = m_controls->get<QLineEdit>(name);
        entry->setText(shownText);
        entry->setCursorPosition(0);
    }
}

QString ViewTivetWindow::noticeText() const {
    if (!m_notice || m_notice->isHidden())
        return {};
    QTextDocument doc;
    doc.setHtml(m_notice->text());
    return doc.toPlainText();
}

void ViewTivetWindow::setNotice(const QString& text, const QString& link) {
    QString html = text.toHtmlEscaped();
    if (!link.isEmpty())
        html += QStringLiteral(" — <a href=\"show\">%1</a>").arg(link.toHtmlEscaped());
    m_notice->setText(html);
    m_notice->show();
}

void ViewTivetWindow::storeChanged(const QList<store::Change>& changes) {
    if (m_number == 0)
        return;
    for (const store::Change& c : changes) {
        if (c.table != TableId::Tivet || c.number != m_number)
            continue;
        const QString who = c.ours ? tr("at this station") : tr("by another station");
        if (c.kind == store::ChangeKind::Deleted)
            setNotice(tr("Deleted %1").arg(who));
        else
            setNotice(tr("Changed %1 at %2").arg(who, c.at.toLocalTime().toString("HH:mm")),
                      tr("Show"));
    }
}

void ViewTivetWindow::storeLost() {
    if (m_number == 0)
        return;
    // Read beside the shown entry, into a buffer of its own: the text
    // under the reader stays as it is.
    store::TableManager& tivet = m_context->table(TableId::Tivet);
    if (!tivet.ensureOpen())
        return;
    store::RecordBuffer scratch(TableId::Tivet);
    qint64 version = 0;
    const store::EngineStatus st =
        m_context->engine(store::FileId::Notivar).fetchPosition(m_number, scratch, version);
    if (st.fault == store::Fault::NoRow && m_version != 0)
        setNotice(tr("Deleted by another station"));
    else if (st.ok() && version != m_version)
        setNotice(tr("Changed by another station"), tr("Show"));
}

void ViewTivetWindow::showChanges() {
    loadEntry(m_number);
    redisplay();
    m_notice->hide();
}

void ViewTivetWindow::closeEvent(QCloseEvent* event) {
    // Closed by Close, Esc, or the frame closing its document windows.
    if (m_procedure.started())
        m_procedure.end();
    event->accept();
}

} // namespace notivar::browse
