#include "FormBehaviour.h"

#include "HistoryCopies.h"

#include "platform/core/ErrorManager.h"
#include "store/core/Context.h"
#include "store/core/RelationManager.h"
#include "store/core/TableManager.h"

namespace notivar::forms {

namespace {

WindowSettings windowSettings(const FormSettings& form) {
    return WindowSettings{form.procedureName, form.firstField, form.relations};
}

// The wait cursor for as long as a save or delete runs.
class Busy {
public:
    explicit Busy(WindowHost& host) : m_host(host) { m_host.setBusy(true); }
    ~Busy() { release(); }
    void release() {
        if (m_on)
            m_host.setBusy(false);
        m_on = false;
    }

private:
    WindowHost& m_host;
    bool m_on = true;
};

// Set while OK runs, so a close event that arrives meanwhile (a message box
// runs its own event loop) waits for the save to end.
class Flag {
public:
    explicit Flag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Flag() { m_flag = false; }

private:
    bool& m_flag;
};

struct Offer {
    const store::Context* context;
    store::TableId table;
    store::RecordSnapshot values;
};
QList<Offer>& offers() {
    static QList<Offer> list;
    return list;
}

} // namespace

void FormBehaviour::offerValues(store::Context& context, store::TableId table,
                                const store::RecordSnapshot& values) {
    offers().append({&context, table, values});
}

FormBehaviour::FormBehaviour(store::Context& context, FormSettings settings, WindowHost& host)
    : WindowProcedure(context, windowSettings(settings), host), m_form(std::move(settings)) {
    if (!m_settings.relations.contains(m_form.table))
        m_settings.relations.append(m_form.table);
}

store::RecordBuffer& FormBehaviour::record() {
    return m_context.buffer(m_form.table);
}

store::TableManager& FormBehaviour::table() {
    return m_context.table(m_form.table);
}

bool FormBehaviour::recordChanged() const {
    return m_context.buffer(m_form.table).differsFrom(m_state.saved);
}

void FormBehaviour::setUpForm() {
    m_state.historyKey = kRecallKeyCode;
    m_state.historyFields = m_form.historyFields;
    m_state.buttonResponses = {ButtonResponse{m_form.cancelControl, RESP_CANCELLED}};
    m_state.history = &HistoryCopies::of(m_form.procedureName, m_form.table);
    m_state.primary = &m_context.relation(m_form.table);
}

bool FormBehaviour::prime() {
    bool open = true;
    if (m_state.request == REQ_VIEW) {
        m_state.okControl.clear();
        m_state.cancelAction = 0;
    } else {
        m_state.okControl = m_form.okControl;
        switch (m_state.request) {
        case REQ_INSERT:
            // The answer if the user leaves without saving; the caller primed the record.
            m_state.response = RESP_CANCELLED;
            break;
        case REQ_DELETE:
            if (ErrorManager::instance().show(Msg::ConfirmDelete) == Yes) {
                m_host.deleting();
                m_state.response = deleteLoop() ? RESP_COMPLETED : RESP_CANCELLED;
            } else
                m_state.response = RESP_CANCELLED;
            open = false;
            break;
        default:
            break;
        }
    }
    m_state.saved = record().snapshot();
    // Offered values show over the record read, which stays SAVED, so OK
    // writes them as changes and the stored version is still watched.
    QList<Offer>& pending = offers();
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (pending[i].context != &m_context || pending[i].table != m_form.table)
            continue;
        if (m_state.request == REQ_CHANGE && open)
            record().restore(pending[i].values);
        pending.removeAt(i);
        break;
    }
    return open;
}

QString FormBehaviour::title() const {
    return formTitle(m_form.table, m_state.request);
}

bool FormBehaviour::deleteLoop() {
    for (;;) {
        Busy busy(m_host);
        const store::DeleteResult result = m_state.primary->deleteRecord();
        busy.release();
        if (result == store::DeleteResult::Ok)
            return true;
        if (result == store::DeleteResult::TransactionFailed)
            return false;
        // "Record was not deleted" has been shown by the relation manager.
        if (ErrorManager::instance().show(Msg::RecordDeleteError) != Yes)
            return false;
    }
}

void FormBehaviour::closeNow() {
    m_closeApproved = true;
    m_host.closeWindow();
}

void FormBehaviour::focusFirstField() {
    m_host.focusControl(m_state.firstField);
}

void FormBehaviour::ok() {
    if (m_saving || m_closeApproved)
        return;
    if (m_state.okControl.isEmpty()) {
        // View mode: OK only closes.
        closeNow();
        return;
    }
    if (m_state.request != REQ_INSERT && m_state.request != REQ_CHANGE)
        return;
    Flag saving(m_saving);
    if (!m_host.acceptFields())
        return;
    *m_state.history = record().snapshot();

    if (m_state.request == REQ_INSERT) {
        Busy busy(m_host);
        if (table().insert()) {
            m_state.response = RESP_COMPLETED;
            busy.release();
            m_saving = false;
            closeNow();
        } else {
            focusFirstField();
        }
        return;
    }

    for (;;) {
        m_state.response = RESP_CANCELLED;
        Busy busy(m_host);
        if (!recordChanged()) {
            m_state.response = RESP_COMPLETED;
            break;
        }
        const store::UpdateResult result = m_state.primary->update(true);
        busy.release();
        if (result == store::UpdateResult::Ok) {
            m_state.response = RESP_COMPLETED;
            break;
        }
        if (result == store::UpdateResult::ChangedByOther) {
            // The buffer now holds the stored version; the user's values are
            // in the history copy, for the recall key.
            m_host.redisplay();
            focusFirstField();
            return;
        }
        if (result == store::UpdateResult::DeletedByOther) {
            // Nothing is left to change: the user's values are kept as a
            // record of their own, or the form is left.
            if (ErrorManager::instance().show(Msg::RecordDeletedByOther, table().name()) != Yes) {
                m_state.response = RESP_CANCELLED;
                break;
            }
            Busy again(m_host);
            if (table().primeRecord(true) && table().insert()) {
                m_state.request = REQ_INSERT;
                m_state.response = RESP_COMPLETED;
                break;
            }
            again.release();
            focusFirstField();
            return;
        }
        if (result == store::UpdateResult::TransactionFailed) {
            focusFirstField();
            return;
        }
        // Failed: "Record was not updated" has been shown.
        const MessageButton answer = ErrorManager::instance().show(Msg::RecordUpdateError);
        if (answer == Yes)
            continue;
        if (answer == No) {
            m_state.response = RESP_CANCELLED;
            break;
        }
        focusFirstField();
        return;
    }
    m_saving = false;
    closeNow();
}

bool FormBehaviour::buttonPressed(const QString& label) {
    if (label == m_form.okControl) {
        ok();
        return true;
    }
    for (const ButtonResponse& button : m_state.buttonResponses)
        if (button.control == label) {
            m_state.response = button.response;
            requestClose();
            return true;
        }
    return false;
}

void FormBehaviour::requestClose() {
    if (closeCheck())
        m_host.closeWindow();
}

bool FormBehaviour::closeCheck() {
    if (m_closeApproved)
        return true;
    if (m_saving)
        return false;
    m_host.takeFields();
    // 1.
    if (m_state.response == RESP_COMPLETED) {
        m_closeApproved = true;
        return true;
    }
    // 2.
    if (m_state.cancelAction != 0 &&
        (m_state.request == REQ_INSERT || m_state.request == REQ_CHANGE) && recordChanged()) {
        switch (ErrorManager::instance().show(Msg::SaveRecord)) {
        case Yes:
            // As if OK were pressed: a successful save closes the window.
            ok();
            return m_closeApproved;
        case No:
            break;
        default:
            focusFirstField();
            return false;
        }
    }
    // 3. Give back the number the caller reserved. Only a held record is
    // removed: one the caller did not reserve is somebody's stored record.
    if (m_state.originalRequest == REQ_INSERT && m_state.response == RESP_CANCELLED &&
        table().isHeld()) {
        if (!deleteLoop()) {
            focusFirstField();
            return false;
        }
    }
    // 4.
    m_closeApproved = true;
    return true;
}

void FormBehaviour::abandon() {
    if (m_closeApproved || !started() || ended())
        return;
    m_closeApproved = true;
    if (m_state.originalRequest == REQ_INSERT && m_state.response != RESP_COMPLETED) {
        m_state.response = RESP_CANCELLED;
        // Gives the held number back; the manager shows any failure itself.
        if (table().isHeld())
            std::ignore = m_state.primary->deleteRecord();
    }
}

bool FormBehaviour::isHistoryField(const QString& label) const {
    for (const HistoryField& field : m_state.historyFields)
        if (field.control == label)
            return true;
    return false;
}

bool FormBehaviour::recall(const QString& label) {
    for (const HistoryField& field : m_state.historyFields)
        if (field.control == label) {
            record().restoreField(field.field, *m_state.history);
            m_host.redisplay(label);
            return true;
        }
    return false;
}

} // namespace notivar::forms
