#pragma once

#include "store/inout/EntryListProvider.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace notivar::inoutwindows {

// File ▸ Print…, Print Preview…, Export as PDF…, Export… and Import…: what
// they print or export comes from the active window's entry list (the
// browse, or a search's results), the page from Print Setup. Failures are
// shown through the error manager's messages.
class EntryCommands : public QObject {
    Q_OBJECT
public:
    using ProviderLookup = std::function<store::inout::EntryListProvider*()>;
    EntryCommands(QWidget* frame, ProviderLookup provider, QPrinter& printer);
    ~EntryCommands() override;

    void print();
    void printPreview();
    void exportPdf();
    void exportEntries();
    void importEntries();

private:
    // The listed entries, or the highlighted one as the user chooses; null
    // when there is nothing to print or the choice was cancelled.
    std::unique_ptr<store::inout::EntrySource> chooseEntries();
    QString heading(const store::inout::EntrySource& source) const;
    // The print dialog, then the entries printed as it was set.
    void printEntries(store::inout::EntrySource& source);

    QPointer<QWidget> m_frame;
    ProviderLookup m_provider;
    QPrinter& m_printer;
};

} // namespace notivar::inoutwindows
