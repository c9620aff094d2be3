#pragma once

#include "store/core/Tables.h"

#include <QString>

#include <cstdint>

namespace notivar::forms {

// Request codes: what a caller asks a form to do with the record in the buffer.
inline constexpr uint8_t REQ_NONE = 0; // window started directly
inline constexpr uint8_t REQ_INSERT = 1;
inline constexpr uint8_t REQ_CHANGE = 2;
inline constexpr uint8_t REQ_DELETE = 3;
inline constexpr uint8_t REQ_VIEW = 6;

// Response codes: what came of it. A form never answers 0.
inline constexpr uint8_t RESP_NONE = 0;
inline constexpr uint8_t RESP_COMPLETED = 1;
inline constexpr uint8_t RESP_CANCELLED = 2;

// Ctrl (0x200) plus the apostrophe key's virtual-key code (0xDE): Ctrl+'.
inline constexpr int kRecallKeyCode = 734;

// The title a form's window takes when it opens: "View Record",
// "Adding a Tivet Record", "Changing a OpSys Record"... Empty for a request
// that opens no window.
QString formTitle(store::TableId table, uint8_t request);

} // namespace notivar::forms
