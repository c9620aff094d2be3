#pragma once

#include <QString>

class QWidget;

namespace notivar::inoutwindows {

// The file dialogs of the entry commands, with a seam for tests: a name
// set with setNextFileName() answers the next dialog without showing it
// (an empty one cancels it).
//
// Each kind of file opens in the folder the user last chose one in,
// remembered in notivar.INI ([Folders] Import=, Export=, PDF=).
class FileChooser {
public:
    enum class Kind { Import, Export, Pdf };

    // `filters` as QFileDialog takes them; `chosenFilter` gets the one chosen.
    static QString saveFile(QWidget* parent, Kind kind, const QString& title,
                            const QString& filters, QString* chosenFilter = nullptr);
    static QString openFile(QWidget* parent, Kind kind, const QString& title,
                            const QString& filters);
    // The folder a dialog of this kind opens in; empty: the current one.
    static QString folder(Kind kind);

    static void setNextFileName(const QString& name);
};

} // namespace notivar::inoutwindows
