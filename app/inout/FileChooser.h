#pragma once

#include <QString>

class QWidget;

namespace notivar::inoutwindows {

// The file dialogs of the entry commands, with a seam for tests: a name
// set with setNextFileName() answers the next dialog without showing it
// (an empty one cancels it).
class FileChooser {
public:
    // `filters` as QFileDialog takes them; `chosenFilter` gets the one chosen.
    static QString saveFile(QWidget* parent, const QString& title, const QString& filters,
                            QString* chosenFilter = nullptr);
    static QString openFile(QWidget* parent, const QString& title, const QString& filters);

    static void setNextFileName(const QString& name);
};

} // namespace notivar::inoutwindows
