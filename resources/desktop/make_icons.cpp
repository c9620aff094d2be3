// make_icons ICO OUTDIR SIZE...: the program's icon in the hicolor theme,
// OUTDIR/<n>x<n>/apps/notivar.png for every size, drawn from the frame's
// icon file. A size the file holds is taken as it is (each is drawn for its
// size); any other is scaled down from the next larger one.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: make_icons ICO OUTDIR SIZE...\n");
        return 2;
    }
    QImageReader reader(args[1], "ico");
    QMap<int, QImage> drawn; // by width
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (!image.isNull() && image.width() == image.height())
            drawn.insert(image.width(), image.convertToFormat(QImage::Format_ARGB32));
    }
    if (drawn.isEmpty()) {
        std::fprintf(stderr, "make_icons: no square picture in %s: %s\n", qPrintable(args[1]),
                     qPrintable(reader.errorString()));
        return 1;
    }
    for (const QString& arg : args.mid(3)) {
        const int size = arg.toInt();
        auto source = drawn.lowerBound(size);
        if (source == drawn.end()) {
            std::fprintf(stderr, "make_icons: no picture of %d pixels or more\n", size);
            return 1;
        }
        const QImage icon = source.key() == size
                                ? source.value()
                                : source.value().scaled(size, size, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        if (!QDir().mkpath(dir) || !icon.save(dir + QStringLiteral("/notivar.png"), "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
