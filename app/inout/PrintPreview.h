#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace notivar::print {
class EntryPrintJob;
}

namespace notivar::inoutwindows {

class PreviewPages;

// File ▸ Print Preview: the printed pages of a print job as they will
// come out of `printer`, with page navigation, zoom and Print. The pages
// are laid out once to count them and keep where each begins; a page is
// painted, its entries read again, only when it scrolls into view.
class PrintPreview : public QDialog {
    Q_OBJECT
public:
    PrintPreview(print::EntryPrintJob& job, QPrinter& printer, QWidget* parent = nullptr);

    // Counts the pages (with a progress window); false when cancelled or
    // failed, the job tells which.
    bool layOut();

    PreviewPages* pages() const { return m_pages; }

signals:
    // Print was chosen; the preview closes once it has been handled.
    void printRequested();

private:
    void showPage(int page);
    void showZoom(qreal zoom);
    void zoomChosen();

    print::EntryPrintJob& m_job;
    QPrinter& m_printer;
    QToolBar* m_tools = nullptr;
    PreviewPages* m_pages = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_of = nullptr;
    QComboBox* m_zoom = nullptr;
    bool m_failShown = false;
};

} // namespace notivar::inoutwindows
