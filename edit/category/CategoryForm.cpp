#include "CategoryForm.h"

#include "platform/core/Procedures.h"

namespace notivar::edit {

NameFormSpec categoryFormSpec() {
    NameFormSpec spec;
    spec.layout = QStringLiteral("UpdateCategory");
    spec.numberControl = QStringLiteral("?CTGR:CATEGORY");
    spec.nameControl = QStringLiteral("?CTGR:DESCRIPTION");
    forms::FormSettings& s = spec.settings;
    s.procedureName = QStringLiteral("UpdateCategory");
    s.table = store::TableId::Category;
    s.firstField = QStringLiteral("?CTGR:CATEGORY:PROMPT");
    s.relations = {store::TableId::Category};
    s.historyFields = {{spec.numberControl, 1}, {spec.nameControl, 2}};
    return spec;
}

void UpdateCategory(store::Context& context) {
    runNameForm(context, categoryFormSpec());
}

void registerUpdateCategory() {
    Procedures::setForm(QStringLiteral("UpdateCategory"), UpdateCategory);
}

} // namespace notivar::edit
