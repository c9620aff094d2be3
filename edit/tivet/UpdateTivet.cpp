#include "UpdateTivet.h"

#include "TivetForm.h"

#include "platform/core/Procedures.h"

#include <QMdiArea>
#include <QPointer>

namespace notivar::edit {

void UpdateTivet(store::Context& context) {
    // A top-level window over the frame; on the heap, as the frame may be
    // torn down while the form runs.
    QMdiArea* area = Procedures::documentArea();
    QPointer<TivetForm> form = new TivetForm(context, area ? area->window() : nullptr);
    form->run();
    delete form.data();
}

void registerUpdateTivet() {
    Procedures::setForm(QStringLiteral("UpdateTivet"), &UpdateTivet);
}

} // namespace notivar::edit
