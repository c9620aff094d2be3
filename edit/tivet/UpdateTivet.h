#pragma once

namespace notivar::store {
class Context;
}

namespace notivar::edit {

// The entry form procedure: serves PASSEDREQUEST (REQ_INSERT, REQ_CHANGE,
// REQ_DELETE, REQ_VIEW) on the context's Tivet buffer, which the caller has
// primed or read (and for a change, the Category and OpSys buffers hold the
// entry's category and operating system). Returns when the window has closed
// (a delete is served without opening it); the answer is in PASSEDRESPONSE,
// and after RESP_COMPLETED the Tivet buffer holds the record as stored.
void UpdateTivet(store::Context& context);

// Registers UpdateTivet with Procedures under its name.
void registerUpdateTivet();

} // namespace notivar::edit
