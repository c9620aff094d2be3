/*
 * Supplies the operating-system settings for the shared name form and makes the procedure findable
 * by name.
 */
#include "OpSysForm.h"

#include "platform/core/Procedures.h"

namespace notivar::edit {

NameFormDef opSysFormDef() {
    NameFormDef def;
    def.layout = QStringLiteral("UpdateOpSys");
    // Must name a control in the layout above, since NameForm reads its picture from there.
    def.numberControl = QStringLiteral("?OPS:OS");
    def.nameControl = QStringLiteral("?OPS:NAME");
    forms::FormSettings& s = def.settings;
    s.procedureName = QStringLiteral("UpdateOpSys");
    s.table = store::TableId::OpSys;
    s.firstField = QStringLiteral("?OPS:OS:PROMPT");
    s.relations = {store::TableId::OpSys};
    s.historyFields = {{def.numberControl, 1}, {def.nameControl, 2}};
    return def;
}

void UpdateOpSys(store::Context& context) {
    runNameForm(context, opSysFormDef());
}

void registerUpdateOpSys() {
    // Has to run before the entry form adds a name: without this entry its RunForm gives back the
    // held number and answers RESP_CANCELLED.
    Procedures::setForm(QStringLiteral("UpdateOpSys"), UpdateOpSys);
}

} // namespace notivar::edit
