#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QRectF>

#include <functional>

namespace notivar::inoutwindows {

// The pages of a print preview, one below the other, painted only while in
// view: a page is drawn when it scrolls in and forgotten when it leaves, so
// memory stays the same whatever the number of pages.
class PreviewPages : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Paints page `page` (from 1) with a painter set to the printer's device
    // pixels, the origin at the corner of the printable area.
    using PagePainter = std::function<bool(int page, QPainter& painter)>;

    explicit PreviewPages(QWidget* parent = nullptr);

    // `sheet` is the whole sheet and `printable` the printable area on it,
    // both in the printer's device pixels at `printerDpi`.
    void setPages(int count, const QRectF& sheet, const QRectF& printable, qreal printerDpi,
                  PagePainter painter);
    int pageCount() const { return m_count; }

    // The page at the top of the view (from 1), or the one last gone to.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    // 1 shows the sheet at its size on paper.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    void fitWidth();
    void fitPage();
    static constexpr qreal kMinZoom = 0.1;
    static constexpr qreal kMaxZoom = 5;

    // Page `page` as the view shows it, `width` pixels wide.
    QImage renderPage(int page, int width) const;
    // The pages painted since they were set, for seeing that only those in
    // view are.
    int pagesPainted() const { return m_painted; }

signals:
    void currentPageChanged(int page);
    void zoomChanged(qreal zoom);
    // A page could not be painted (its entries could not be read).
    void pageFailed(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    qreal scale() const; // screen pixels per printer pixel
    QSize pageSize() const;
    int pageTop(int page) const; // in the content, from 1
    void updateScrollBars();
    void applyZoom(qreal zoom, Fit fit);
    void followScroll();
    QImage render(int page, const QSize& size) const;

    int m_count = 0;
    QRectF m_sheet;
    QRectF m_printable;
    qreal m_printerDpi = 72;
    PagePainter m_painter;
    qreal m_zoom = 1;
    Fit m_fit = Fit::Width;
    int m_current = 1;
    bool m_going = false;       // scrolled by setCurrentPage, not by the user
    QHash<int, QImage> m_shown; // the pages in view at the current zoom
    mutable int m_painted = 0;
};

} // namespace notivar::inoutwindows
