// Saves pictures of the check dialog for looking at under xvfb-run:
//   spell_screenshot <folder>
// writes spelling.png (a word not in the dictionary) and grammar.png (the
// next passage, an article before a vowel sound).

#include "platform/spell/HunspellChecker.h"
#include "platform/spell/SpellCheckDialog.h"
#include "platform/spell/SpellCheckSession.h"
#include "platform/spell/SuggestionWorker.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace notivar::spell;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    auto checker = HunspellChecker::create();
    if (!checker)
        return 1;
    SpellCheckSession session(
        *checker, QStringLiteral("Mount the share first. Ths command keeps a eye on the log "
                                 "file and restarts the service when it stops."));
    auto suggester = SuggestionWorker::sharing(*checker);
    SpellCheckDialog dialog(session, *suggester, checker->language(), nullptr);
    dialog.show();
    QTimer::singleShot(300, [&] {
        dialog.grab().save(out.filePath(QStringLiteral("spelling.png")));
        dialog.findChild<QPushButton*>(QStringLiteral("?IGNOREONCE"))->click();
        QTimer::singleShot(300, [&] {
            dialog.grab().save(out.filePath(QStringLiteral("grammar.png")));
            app.quit();
        });
    });
    return app.exec();
}
