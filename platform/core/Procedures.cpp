/*
 * Holds two name-keyed tables and one area pointer for the whole process; a later registration
 * under the same name replaces the earlier one.
 */
#include "Procedures.h"

#include <QHash>
#include <QPointer>

namespace notivar {

namespace {
QHash<QString, FormProcedure>& forms() {
    static QHash<QString, FormProcedure> table;
    return table;
}
QHash<QString, WindowStarter>& starters() {
    static QHash<QString, WindowStarter> table;
    return table;
}
QMdiArea* g_area = nullptr;
} // namespace

void Procedures::setForm(const QString& name, FormProcedure procedure) {
    forms().insert(name, std::move(procedure));
}

// An unknown name yields an empty std::function, and calling that throws std::bad_function_call,
// so callers have to test the result first.
FormProcedure Procedures::form(const QString& name) {
    return forms().value(name);
}

void Procedures::setStarter(const QString& name, WindowStarter starter) {
    starters().insert(name, std::move(starter));
}

WindowStarter Procedures::starter(const QString& name) {
    return starters().value(name);
}

void Procedures::setDocumentArea(QMdiArea* area) {
    g_area = area;
}

QMdiArea* Procedures::documentArea() {
    return g_area;
}

void Procedures::clear() {
    forms().clear();
    starters().clear();
    g_area = nullptr;
}

} // namespace notivar
