#include "LayoutFont.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>

namespace notivar {

QString resolveFontFamily(const QString& name) {
    static QMutex mutex;
    static QHash<QString, QString> cache;
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(name); it != cache.constEnd())
        return *it;

    // The layouts name the fonts of the platform they were designed on. Where
    // fontconfig knows no alias for one, a font of close metrics stands in
    // when it is installed, so text keeps its proportion to the dialog units.
    static const QHash<QString, QString> standIns = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans")},
    };
    QString wanted = name;
    if (const auto standIn = standIns.constFind(name); standIn != standIns.constEnd())
        wanted = *standIn;

    QString family = name;
    if (FcInit()) {
        const QByteArray utf8 = wanted.toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* found = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found)
                family = QString::fromUtf8(reinterpret_cast<const char*>(found));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    cache.insert(name, family);
    return family;
}

double desktopPointSize() {
    // The desktop's font as the application started with it: the theme's
    // (GTK, KDE) or Qt's own default.
    const double size = QGuiApplication::font().pointSizeF();
    return size > 0 ? size : 9.0;
}

QFont layoutFont(const QString& name, int points, int weight, bool italic) {
    QFont font(resolveFontFamily(name.isEmpty() ? QStringLiteral("MS Sans Serif") : name));
    // The layouts were drawn at 8 points, the desktop size of their day: that
    // size becomes the desktop's, and every other size keeps its proportion.
    font.setPointSizeF((points > 0 ? points : 8) * desktopPointSize() / 8.0);
    font.setWeight(QFont::Weight(weight > 0 ? qBound(100, weight, 900) : 400));
    font.setItalic(italic);
    return font;
}

} // namespace notivar
