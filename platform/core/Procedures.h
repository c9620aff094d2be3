#pragma once

#include <QString>

#include <functional>

class QMdiArea;

namespace notivar {

namespace store {
class Context;
}

// A form procedure serves the request in its context's PASSEDREQUEST and
// leaves the answer in PASSEDRESPONSE; it returns when its window has closed.
using FormProcedure = std::function<void(store::Context&)>;
// Starts a window procedure that runs in a context of its own (the browse, a
// view window) and returns at once.
using WindowStarter = std::function<void()>;

// The program's window procedures by name ("UpdateTivet", "UpdateCategory",
// "UpdateOpSys", "ViewTivet", "BrowseTivet"), registered by the program entry,
// so that a window calls another without linking it and a test can put a
// window of its own in its place.
class Procedures {
public:
    static void setForm(const QString& name, FormProcedure procedure);
    static FormProcedure form(const QString& name); // empty when none
    static void setStarter(const QString& name, WindowStarter starter);
    static WindowStarter starter(const QString& name); // empty when none

    // Where document windows open: the frame's client area (a test's own area).
    static void setDocumentArea(QMdiArea* area);
    static QMdiArea* documentArea();

    static void clear();
};

} // namespace notivar
