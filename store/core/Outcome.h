#pragma once

#include "platform/core/ErrorManager.h"

#include <tuple> // std::ignore, for a status dropped on purpose

namespace notivar::store {

// What a read or write came to. Errors carry the engine's text and number
// so the caller can show the message that fits ("%ErrorText").
struct [[nodiscard]] Outcome {
    enum Code { Ok, NotFound, Error };
    Code code = Ok;
    ErrorInfo error;

    bool ok() const { return code == Ok; }
    bool notFound() const { return code == NotFound; }
    bool failed() const { return code == Error; }
    static Outcome success() { return {}; }
    static Outcome missing() { return {NotFound, {}}; }
    static Outcome failure(ErrorInfo e) { return {Error, std::move(e)}; }
};

// The position of a record in its table: its record number (the rowid).
using Position = qint64;

} // namespace notivar::store
