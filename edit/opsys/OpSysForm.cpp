#include "OpSysForm.h"

#include "platform/core/Procedures.h"

namespace notivar::edit {

NameFormSpec opSysFormSpec() {
    NameFormSpec spec;
    spec.layout = QStringLiteral("UpdateOpSys");
    spec.numberControl = QStringLiteral("?OPS:OS");
    spec.nameControl = QStringLiteral("?OPS:NAME");
    forms::FormSettings& s = spec.settings;
    s.procedureName = QStringLiteral("UpdateOpSys");
    s.table = store::TableId::OpSys;
    s.firstField = QStringLiteral("?OPS:OS:PROMPT");
    s.relations = {store::TableId::OpSys};
    s.historyFields = {{spec.numberControl, 1}, {spec.nameControl, 2}};
    return spec;
}

void UpdateOpSys(store::Context& context) {
    runNameForm(context, opSysFormSpec());
}

void registerUpdateOpSys() {
    Procedures::setForm(QStringLiteral("UpdateOpSys"), UpdateOpSys);
}

} // namespace notivar::edit
