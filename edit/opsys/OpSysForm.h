#pragma once

#include "edit/category/NameForm.h"

namespace notivar::store {
class Context;
}

namespace notivar::edit {

// The operating-system form's layout and settings.
NameFormDef opSysFormDef();

// The operating-system form procedure: serves PASSEDREQUEST on the context's
// OpSys buffer (for REQ_INSERT the picker has primed it with the reserved
// number and the typed name) and leaves the answer in PASSEDRESPONSE.
void UpdateOpSys(store::Context& context);

// Registers UpdateOpSys with Procedures under its name.
void registerUpdateOpSys();

} // namespace notivar::edit
