/*
 * Shows the splash window and holds the caller in a local event loop until it closes.
 */
#include "Copyright.h"

#include "SplashWindow.h"

#include "app/forms/WindowProcedure.h"

#include <QEventLoop>

namespace notivar::splash {

void Copyright(store::Context& context, const SplashOptions& options) {
    SplashWindow window;
    window.setLifetime(options.lifetime);
    forms::WindowProcedure procedure(
        context, {QStringLiteral("Copyright"), QStringLiteral("?STRING1"), {}}, window);
    // If the window closed during start, its finished signal has already gone and the loop could
    // wait forever.
    if (procedure.start() && window.isVisible()) {
        QEventLoop loop;
        QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    procedure.end();
}

} // namespace notivar::splash
