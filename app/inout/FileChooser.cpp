/*
 * Wraps the open and save dialogs so that each kind of file starts in its last used folder. Both
 * first look for a preset name, and either result passes through remember(), which stores the
 * folder for folder() to read next time.
 */
#include "FileChooser.h"

#include "platform/core/UserSettings.h"

#include <QFileDialog>
#include <QFileInfo>

#include <optional>

namespace notivar::inoutwindows {

namespace {

// The optional tells "no name set" from an empty name, which stands for a cancelled dialog.
std::optional<QString>& nextName() {
    static std::optional<QString> name;
    return name;
}

std::optional<QString> takeNext() {
    std::optional<QString> name = nextName();
    // Cleared on reading, so a preset name answers one dialog only.
    nextName().reset();
    return name;
}

// These strings are the stored setting names; changing one loses the folder remembered under it.
QString key(FileChooser::Kind kind) {
    switch (kind) {
    case FileChooser::Kind::Import:
        return QStringLiteral("Import");
    case FileChooser::Kind::Export:
        return QStringLiteral("Export");
    case FileChooser::Kind::Pdf:
        break;
    }
    return QStringLiteral("PDF");
}

QString remember(FileChooser::Kind kind, const QString& path) {
    // A cancelled dialog keeps the old folder; "/data/out/list.csv" stores "/data/out".
    if (!path.isEmpty())
        usersettings::setValue(QLatin1String(usersettings::kFolders), key(kind),
                               QFileInfo(path).absolutePath());
    return path;
}

} // namespace

QString FileChooser::folder(Kind kind) {
    const QString dir = usersettings::value(QLatin1String(usersettings::kFolders), key(kind));
    // A remembered folder that no longer exists is ignored.
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QString();
}

void FileChooser::setNextFileName(const QString& name) {
    nextName() = name;
}

QString FileChooser::saveFile(QWidget* parent, Kind kind, const QString& title,
                              const QString& filters, QString* chosenFilter) {
    if (std::optional<QString> name = takeNext())
        return remember(kind, *name);
    return remember(
        kind, QFileDialog::getSaveFileName(parent, title, folder(kind), filters, chosenFilter));
}

QString FileChooser::openFile(QWidget* parent, Kind kind, const QString& title,
                              const QString& filters) {
    if (std::optional<QString> name = takeNext())
        return remember(kind, *name);
    return remember(kind, QFileDialog::getOpenFileName(parent, title, folder(kind), filters));
}

} // namespace notivar::inoutwindows
