#pragma once

#include "edit/category/NameForm.h"

namespace notivar::store {
class Context;
}

namespace notivar::edit {

// The Category form's layout and settings.
NameFormDef categoryFormDef();

// The Category form procedure: serves PASSEDREQUEST on the context's Category
// buffer (for REQ_INSERT the picker has primed it with the reserved number
// and the typed name) and leaves the answer in PASSEDRESPONSE.
void UpdateCategory(store::Context& context);

// Registers UpdateCategory with Procedures under its name.
void registerUpdateCategory();

} // namespace notivar::edit
