#include "ProgramFolders.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace notivar {

namespace {

const QString kCollection = QStringLiteral("Notivar.qhc");

// A build folder is the nearest folder above a program that holds CMake's
// cache; programs lie at most a few levels below it (app/, tests/<area>/).
constexpr int kBuildDepth = 4;

QString buildTreeCollection(const QString& programDir) {
    QDir dir(programDir);
    for (int level = 0; level <= kBuildDepth; ++level) {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
            const QString help = dir.filePath(QStringLiteral("help/") + kCollection);
            return QFileInfo(help).isFile() ? help : QString();
        }
        if (!dir.cdUp())
            break;
    }
    return {};
}

} // namespace

QString helpCollectionFor(const QString& programDir) {
    // NOTIVAR_BIN_TO_DATA: the installed data folder relative to the installed
    // program folder ("../share"), so the tree may be moved as a whole.
    const QString installed = QDir::cleanPath(
        QDir(programDir).filePath(QStringLiteral(NOTIVAR_BIN_TO_DATA "/notivar/") + kCollection));
    if (QFileInfo(installed).isFile())
        return installed;
    const QString built = buildTreeCollection(programDir);
    return built.isEmpty() ? installed : built;
}

QString translationsFolderFor(const QString& programDir) {
    const QString installed = QDir::cleanPath(
        QDir(programDir).filePath(QStringLiteral(NOTIVAR_BIN_TO_DATA "/notivar/translations")));
    if (QFileInfo(installed).isDir())
        return installed;
    QDir dir(programDir);
    for (int level = 0; level <= kBuildDepth; ++level) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.filePath(QStringLiteral("translations"));
        if (!dir.cdUp())
            break;
    }
    return installed;
}

QString helpCollectionPath() {
    return helpCollectionFor(QCoreApplication::applicationDirPath());
}

QString userDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("notivar"));
}

bool enterDataFolder(const QString& folder, QString* errorText, int* errorCode) {
    const auto fail = [&](int error) {
        if (errorText)
            *errorText = QString::fromLocal8Bit(std::strerror(error));
        if (errorCode)
            *errorCode = error;
        return false;
    };
    if (folder.isEmpty())
        return fail(ENOENT);
    const QByteArray native = QFile::encodeName(folder);
    if (!QFileInfo(folder).exists()) {
        // The parents as usual, the folder itself private: it holds the data files.
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(native.constData()).parent_path(),
                                            error);
        if (error)
            return fail(error.value());
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return fail(errno);
    }
    if (::chdir(native.constData()) != 0)
        return fail(errno);
    return true;
}

} // namespace notivar
