#pragma once

#include "store/inout/Importer.h"

#include <QDialog>

class QStandardItemModel;

namespace notivar {
class WindowControls;
}

namespace notivar::inoutwindows {

// What an import would add, before anything is written: the counts, the
// names taken for records spelt otherwise, the first entries, every refused
// row with its place and reason, the choice to skip refused rows, and the
// note that other stations wait while it runs.
// Import is offered only when the file can be imported as chosen.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    ImportPreview(const QString& fileName, const store::inout::ImportSummary& summary,
                  QWidget* parent = nullptr);

    bool skipRefused() const;
    WindowControls* controls() const { return m_controls; }
    QStandardItemModel* rows() const { return m_rows; }

private:
    void updateButton();

    const store::inout::ImportSummary& m_summary;
    WindowControls* m_controls = nullptr;
    QStandardItemModel* m_rows = nullptr;
};

} // namespace notivar::inoutwindows
