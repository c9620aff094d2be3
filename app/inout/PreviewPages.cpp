/*
 * Shows a document's sheets in one scrolling column and asks a PagePainter callback to draw a page
 * when it comes into view. The layout follows from m_zoom: scale() gives the page size, pageTop()
 * the place of a page and updateScrollBars() the ranges, so a new zoom goes through applyZoom(),
 * which recomputes them in order. m_current is set by going to a page or by followScroll() as the
 * view scrolls; m_going holds followScroll() back during a jump. Images in m_shown fit one zoom
 * only and are dropped when it changes.
 */
#include "PreviewPages.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace notivar::inoutwindows {

namespace {

constexpr int kGap = 12; // around and between the pages, screen pixels
// A page image larger than this (a high zoom) is painted straight into the
// view instead of being kept while it shows.
constexpr qint64 kMaxKeptBytes = qint64(32) << 20;

} // namespace

PreviewPages::PreviewPages(QWidget* parent) : QAbstractScrollArea(parent) {
    // A bar that is always there keeps the viewport width independent of the page height. With a
    // bar that came and went, fitting the width could show or hide it, and the resize would then
    // change the fit again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PreviewPages::setPages(int count, const QRectF& sheet, const QRectF& printable,
                            qreal printerDpi, PagePainter painter) {
    m_count = std::max(count, 0);
    m_sheet = sheet;
    m_printable = printable;
    m_printerDpi = printerDpi > 0 ? printerDpi : 72;
    m_painter = std::move(painter);
    m_shown.clear();
    m_painted = 0;
    m_current = 1;
    applyZoom(m_zoom, m_fit);
    // applyZoom() carries the old scroll place over, so the view is sent to the top here.
    // m_current is already 1, so this emits no currentPageChanged and the caller has to read the
    // page itself.
    setCurrentPage(1);
}

qreal PreviewPages::scale() const {
    // At zoom 1 on a 96 dpi screen, a 300 dpi printer gives 0.32, so a sheet 2480 printer pixels
    // wide takes 794 screen pixels.
    return m_zoom * logicalDpiX() / m_printerDpi;
}

QSize PreviewPages::pageSize() const {
    const qreal s = scale();
    return QSize(std::max(1, int(std::lround(m_sheet.width() * s))),
                 std::max(1, int(std::lround(m_sheet.height() * s))));
}

int PreviewPages::pageTop(int page) const {
    // With pages 800 pixels high, page 1 starts at 12 and page 2 at 12 + 812 = 824.
    return kGap + (page - 1) * (pageSize().height() + kGap);
}

void PreviewPages::updateScrollBars() {
    const QSize page = pageSize();
    const QSize view = viewport()->size();
    // Summed in 64 bits, since page count times height can pass the range of int before it is cut
    // down to the scroll range.
    const qint64 height = kGap + qint64(m_count) * (page.height() + kGap);
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, height - view.height())));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(std::max(20, page.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * kGap - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
}

void PreviewPages::applyZoom(qreal zoom, Fit fit) {
    const QSize view = viewport()->size();
    const qreal perZoom = logicalDpiX() / m_printerDpi; // screen pixels per printer pixel at 1
    if (fit != Fit::None && m_sheet.width() > 0 && m_sheet.height() > 0) {
        // A fit overrides the zoom passed in. With a view 824 wide, a sheet 2480 wide and perZoom
        // 0.32, it is 800 / 793.6, about 1.008.
        zoom = (view.width() - 2 * kGap) / (m_sheet.width() * perZoom);
        if (fit == Fit::Page)
            zoom = std::min(zoom, (view.height() - 2 * kGap) / (m_sheet.height() * perZoom));
    }
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The scroll range is an int: a very long document is kept within it.
    if (m_count > 0 && m_sheet.height() > 0) {
        // Half of INT_MAX is shared among the pages: a million pages may each be about 1061 pixels
        // high. This comes after the clamp, so it may go below kMinZoom.
        const qreal most = (qreal(INT_MAX) / 2 / m_count - kGap) / (m_sheet.height() * perZoom);
        zoom = std::min(zoom, most);
    }
    // The same place of the current page stays at the top of the view.
    const int before = pageSize().height() + kGap;
    // Taken while m_zoom is still the old one, as a fraction of page plus gap. With pages 800
    // high, page 2 current and the bar at 1218, it is (1218 + 12 - 824) / 812 = 0.5; at 1600 high
    // the bar then goes to 1612 + 806 = 2418.
    const qreal into =
        qreal(verticalScrollBar()->value() + kGap - pageTop(m_current)) / std::max(before, 1);
    const bool changed = !qFuzzyCompare(zoom, m_zoom);
    m_fit = fit;
    m_zoom = zoom;
    if (changed)
        m_shown.clear();
    // The ranges must be renewed before setValue(), which would otherwise cut the new position to
    // the old maximum.
    updateScrollBars();
    m_going = true;
    verticalScrollBar()->setValue(pageTop(m_current) - kGap +
                                  int(std::lround(into * (pageSize().height() + kGap))));
    m_going = false;
    viewport()->update();
    if (changed)
        emit zoomChanged(m_zoom);
}

void PreviewPages::setZoom(qreal zoom) {
    applyZoom(zoom, Fit::None);
}

void PreviewPages::fitWidth() {
    applyZoom(m_zoom, Fit::Width);
}

void PreviewPages::fitPage() {
    applyZoom(m_zoom, Fit::Page);
}

void PreviewPages::setCurrentPage(int page) {
    if (m_count == 0)
        return;
    page = std::clamp(page, 1, m_count);
    // Without the flag, followScroll() would pick the page at mid-view instead: with pages 200
    // high in a view 800 high, going to page 1 gives 400 / 212 + 1 = 2. Near the end the bar may
    // stop short of the page's top, yet m_current still takes the page asked for.
    m_going = true;
    verticalScrollBar()->setValue(pageTop(page) - kGap);
    m_going = false;
    const bool changed = page != m_current;
    m_current = page;
    viewport()->update();
    if (changed)
        emit currentPageChanged(page);
}

// Scrolled by the user: the page at the middle of the view is the current one.
void PreviewPages::followScroll() {
    if (m_count == 0)
        return;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    const int page = std::clamp(middle / (pageSize().height() + kGap) + 1, 1, m_count);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void PreviewPages::scrollContentsBy(int, int) {
    if (!m_going)
        followScroll();
    viewport()->update();
}

void PreviewPages::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A fit is worked out again for the new size; with Fit::None the zoom stays and the scroll
    // ranges are renewed.
    applyZoom(m_zoom, m_fit);
}

QImage PreviewPages::render(int page, const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size.width() / m_sheet.width(), size.height() / m_sheet.height());
    // Follows the scaling, so the offset is in printer pixels; it moves the origin from the
    // sheet's corner to that of the printable area, as the PagePainter expects.
    p.translate(m_printable.topLeft() - m_sheet.topLeft());
    ++m_painted;
    if (m_painter && !m_painter(page, p))
        return {};
    return image;
}

QImage PreviewPages::renderPage(int page, int width) const {
    if (page < 1 || page > m_count || m_sheet.width() <= 0)
        return {};
    // The height keeps the sheet's proportions: width 600 of a 2480 by 3508 sheet gives 849.
    // m_shown is left alone, but the page counts in m_painted.
    return render(page, QSize(width, int(std::lround(width * m_sheet.height() / m_sheet.width()))));
}

void PreviewPages::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    if (m_count == 0 || m_sheet.isEmpty())
        return;
    const QSize size = pageSize();
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int x =
        std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    const int step = size.height() + kGap;
    const int first = std::clamp((top - kGap) / step + 1, 1, m_count);
    const int last = std::clamp((bottom - kGap) / step + 1, 1, m_count);
    // Four bytes a pixel, as in Format_RGB32: 2000 by 3000 is 24,000,000 bytes and is kept, 3000
    // by 4000 is 48,000,000 and is not.
    const bool keep = qint64(size.width()) * size.height() * 4 <= kMaxKeptBytes;
    for (int page = first; page <= last; ++page) {
        const QRect rect(QPoint(x, pageTop(page) - top), size);
        if (!rect.intersects(event->rect()))
            continue;
        p.fillRect(rect.translated(3, 3), palette().shadow());
        if (keep) {
            auto shown = m_shown.find(page);
            if (shown == m_shown.end()) {
                QImage image = render(page, size);
                // A failed page is not put in m_shown, so the next paint tries it again and emits
                // pageFailed again.
                if (image.isNull()) {
                    emit pageFailed(page);
                    p.fillRect(rect, Qt::white);
                    continue;
                }
                shown = m_shown.insert(page, std::move(image));
            }
            p.drawImage(rect.topLeft(), *shown);
        } else {
            // Only the part in view, every time it is painted.
            p.save();
            // The callback draws the whole page, so the clip confines it to the area being
            // repainted; restore() removes clip and scaling before the next page.
            p.setClipRect(rect & event->rect());
            p.fillRect(rect, Qt::white);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.translate(rect.topLeft());
            p.scale(size.width() / m_sheet.width(), size.height() / m_sheet.height());
            p.translate(m_printable.topLeft() - m_sheet.topLeft());
            ++m_painted;
            const bool painted = !m_painter || m_painter(page, p);
            p.restore();
            if (!painted)
                emit pageFailed(page);
        }
    }
    // What scrolled out of view is not kept.
    for (auto it = m_shown.begin(); it != m_shown.end();)
        it = it.key() < first || it.key() > last ? m_shown.erase(it) : std::next(it);
}

void PreviewPages::keyPressEvent(QKeyEvent* event) {
    // Only the plain keys are taken here; combinations such as Ctrl+Home are passed on. Stepping
    // past either end is harmless, as setCurrentPage() clamps.
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_PageDown:
            setCurrentPage(m_current + 1);
            return;
        case Qt::Key_PageUp:
            setCurrentPage(m_current - 1);
            return;
        case Qt::Key_Home:
            setCurrentPage(1);
            return;
        case Qt::Key_End:
            setCurrentPage(m_count);
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PreviewPages::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A usual wheel notch is 120 units, so one notch multiplies the zoom by 1.25 and a half
        // notch by about 1.118. setZoom() also ends any fit, so later resizes keep this zoom.
        const qreal steps = event->angleDelta().y() / 120.0;
        setZoom(m_zoom * std::pow(1.25, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace notivar::inoutwindows
