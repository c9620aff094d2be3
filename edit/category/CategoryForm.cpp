/*
 * Describes the category form as data and hands it to the shared runNameForm, which builds, runs
 * and deletes the window.
 */
#include "CategoryForm.h"

#include "platform/core/Procedures.h"

namespace notivar::edit {

NameFormDef categoryFormDef() {
    NameFormDef def;
    def.layout = QStringLiteral("UpdateCategory");
    def.numberControl = QStringLiteral("?CTGR:CATEGORY");
    def.nameControl = QStringLiteral("?CTGR:DESCRIPTION");
    forms::FormSettings& s = def.settings;
    s.procedureName = QStringLiteral("UpdateCategory");
    s.table = store::TableId::Category;
    s.firstField = QStringLiteral("?CTGR:CATEGORY:PROMPT");
    s.relations = {store::TableId::Category};
    // The numbers are the record fields NameForm binds to the same two controls, so both places
    // must agree.
    s.historyFields = {{def.numberControl, 1}, {def.nameControl, 2}};
    return def;
}

void UpdateCategory(store::Context& context) {
    runNameForm(context, categoryFormDef());
}

void registerUpdateCategory() {
    // The string must equal what procedureFor(1) returns in the entry form.
    Procedures::setForm(QStringLiteral("UpdateCategory"), UpdateCategory);
}

} // namespace notivar::edit
