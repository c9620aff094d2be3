#pragma once

#include "MessagePresenter.h"

#include <QCoreApplication>
#include <QString>

namespace notivar {

// Every message the error manager can show. Texts and titles live in one
// table (Messages.cpp); code refers to them only by these ids.
enum class Msg {
    FileUsageError,
    FileCreationError,
    InvalidKey,
    KeyNotBuilt,
    AccessDenied,
    FileAccessError,
    RecordRetrievalError,
    AutoIncrementError,
    DuplicateKeyError,
    RecordInsertError,
    TransactionCancelled,
    RecordChangedByOther,      // wording for forms with a recall key
    RecordChangedByOtherPlain, // wording for windows without one
    RecordDeletedByOther,      // a change to a record gone meanwhile
    RecordNotUpdated,
    RecordNotDeleted,
    ConfirmDelete,
    SaveRecord,
    RecordUpdateError,
    RecordDeleteError,
    ViewOpenError,
    OwnerPasswordUnsafe,
    OwnerPasswordUnreadable,
    OwnerPasswordNotAFile,
    OwnerPasswordNotNamed, // NOTIVAR_OWNER_PASSWORD_FILE set but empty
    OwnerPasswordTooLong,
    EngineMislinked,
    InvalidDate, // a date entry holds a date that does not exist
    DataFolderUnusable,
    // A new owner password that cannot be taken, and one that was not stored.
    NewPasswordBlank,
    NewPasswordMismatch,
    NewPasswordTooLong,
    NewPasswordLineBreak,
    NewPasswordTrailingBlank,
    OwnerPasswordNotStored,
    OwnerPasswordSetMeanwhile, // another copy answered the first start's question first
    PrintWhichEntries,         // every entry of the list, or the highlighted one
    NothingToPrint,
    PrintError,
    ExportError,
    ImportError,
    ImportComplete,
    ConnectionLost,       // the server went away during the work; %Message: libpq's reason
    ServerUnreachable,    // the server could not be reached; %Message: libpq's reason
    ServerRefused,        // the server refuses this role %File; %ErrorText: its words
    AccessDeniedByServer, // read-only after the server refused writing; %Message: its words
    EntryBeingChanged, // another station has the entry open in its form; %Message: who, since when
    Count
};

struct MessageDef {
    Msg id;
    const char* title;
    const char* text; // "|" breaks the line; %File, %ErrorText, %Message are filled in
    MessageIcon icon;
    int buttons;
    MessageButton defaultButton;
    bool fatal; // ends the program once dismissed
};

const MessageDef& messageDef(Msg id);

// The line appended to the text of every fatal message.
inline constexpr const char* kFatalSuffix =
    QT_TRANSLATE_NOOP("Messages", "  Press OK to end this application");

// The table's texts in the user's language (context "Messages").
QString messageTitle(const MessageDef& def);
QString messageText(const MessageDef& def);
QString fatalSuffix();

// Fills in the placeholders and turns "|" into line breaks.
QString expandMessage(const QString& text, const QString& file, const QString& errorText,
                      const QString& message);

} // namespace notivar
