#include "FileChooser.h"

#include <QFileDialog>

#include <optional>

namespace notivar::inoutwindows {

namespace {

std::optional<QString>& nextName() {
    static std::optional<QString> name;
    return name;
}

std::optional<QString> takeNext() {
    std::optional<QString> name = nextName();
    nextName().reset();
    return name;
}

} // namespace

void FileChooser::setNextFileName(const QString& name) {
    nextName() = name;
}

QString FileChooser::saveFile(QWidget* parent, const QString& title, const QString& filters,
                              QString* chosenFilter) {
    if (std::optional<QString> name = takeNext())
        return *name;
    return QFileDialog::getSaveFileName(parent, title, QString(), filters, chosenFilter);
}

QString FileChooser::openFile(QWidget* parent, const QString& title, const QString& filters) {
    if (std::optional<QString> name = takeNext())
        return *name;
    return QFileDialog::getOpenFileName(parent, title, QString(), filters);
}

} // namespace notivar::inoutwindows
