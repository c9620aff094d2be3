#pragma once

#include "FormRequest.h"

#include "store/core/RecordBuffer.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace notivar::store {
class RelationManager;
}

namespace notivar::forms {

// A control whose value the recall key restores from the history copy:
// its label and the field number in the record (the memo counts as the
// field after the image's last).
struct HistoryField {
    QString control;
    int field = 0;
};

// Pressing `control` sets RESPONSE to `response` and closes the window.
struct ButtonResponse {
    QString control;
    uint8_t response = RESP_CANCELLED;
};

// One set per running window. Controls are named by their labels ("?OK").
struct WindowState {
    uint8_t request = REQ_NONE;         // REQUEST
    uint8_t originalRequest = REQ_NONE; // ORIGINALREQUEST
    uint8_t response = RESP_NONE;       // RESPONSE
    QString firstField;                 // FIRSTFIELD
    bool filesOpened = false;           // FILESOPENED
    bool opened = false;                // OPENED
    // Forms only from here on.
    store::RelationManager* primary = nullptr; // PRIMARY
    store::RecordSnapshot saved;               // SAVED
    QString okControl;                         // OKCONTROL, empty when OK does not save
    uint8_t insertAction = 2;                  // INSERTACTION: close with RESP_COMPLETED
    uint8_t deleteAction = 2;                  // DELETEACTION: confirm, delete, never open
    uint8_t cancelAction = 3;                  // CANCELACTION: bit 1 offers to save, bit 2 asks
    int historyKey = 0;                        // HISTORYKEY
    store::RecordSnapshot* history = nullptr;  // the form's history copy
    QList<HistoryField> historyFields;
    QList<ButtonResponse> buttonResponses;
};

} // namespace notivar::forms
